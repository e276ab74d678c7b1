#include "platform/core/cp1250.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The characters of bytes 80..FF. The five bytes the code page leaves undefined stand for the C1
// controls of the same number, as Qt's converter reads them. A constant, so that no converter
// (and with it no ICU) is loaded for the files.
constexpr std::array<char16_t, 128> Upper = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0083', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\u0088', u'\u2030', u'\u0160', u'\u2039', u'\u015A', u'\u0164', u'\u017D', u'\u0179', // 88
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    u'\u0098', u'\u2122', u'\u0161', u'\u203A', u'\u015B', u'\u0165', u'\u017E', u'\u017A', // 98
    u'\u00A0', u'\u02C7', u'\u02D8', u'\u0141', u'\u00A4', u'\u0104', u'\u00A6', u'\u00A7', // A0
    u'\u00A8', u'\u00A9', u'\u015E', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u017B', // A8
    u'\u00B0', u'\u00B1', u'\u02DB', u'\u0142', u'\u00B4', u'\u00B5', u'\u00B6', u'\u00B7', // B0
    u'\u00B8', u'\u0105', u'\u015F', u'\u00BB', u'\u013D', u'\u02DD', u'\u013E', u'\u017C', // B8
    u'\u0154', u'\u00C1', u'\u00C2', u'\u0102', u'\u00C4', u'\u0139', u'\u0106', u'\u00C7', // C0
    u'\u010C', u'\u00C9', u'\u0118', u'\u00CB', u'\u011A', u'\u00CD', u'\u00CE', u'\u010E', // C8
    u'\u0110', u'\u0143', u'\u0147', u'\u00D3', u'\u00D4', u'\u0150', u'\u00D6', u'\u00D7', // D0
    u'\u0158', u'\u016E', u'\u00DA', u'\u0170', u'\u00DC', u'\u00DD', u'\u0162', u'\u00DF', // D8
    u'\u0155', u'\u00E1', u'\u00E2', u'\u0103', u'\u00E4', u'\u013A', u'\u0107', u'\u00E7', // E0
    u'\u010D', u'\u00E9', u'\u0119', u'\u00EB', u'\u011B', u'\u00ED', u'\u00EE', u'\u010F', // E8
    u'\u0111', u'\u0144', u'\u0148', u'\u00F3', u'\u00F4', u'\u0151', u'\u00F6', u'\u00F7', // F0
    u'\u0159', u'\u016F', u'\u00FA', u'\u0171', u'\u00FC', u'\u00FD', u'\u0163', u'\u02D9', // F8
};

// The upper half by character, for writing.
constexpr auto ByCharacter = [] {
    std::array<std::pair<char16_t, unsigned char>, 128> pairs{};
    for (std::size_t i = 0; i < Upper.size(); ++i)
        pairs[i] = {Upper[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}();

bool encodeChar(QChar ch, char &out)
{
    const char16_t u = ch.unicode();
    if (u < 0x80) {
        out = char(u);
        return true;
    }
    const auto it = std::lower_bound(ByCharacter.begin(), ByCharacter.end(),
                                     std::pair<char16_t, unsigned char>{u, 0});
    if (it == ByCharacter.end() || it->first != u)
        return false;
    out = char(it->second);
    return true;
}

} // namespace

QByteArray ToCp1250(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        char c;
        if (encodeChar(ch, c)) {
            out.append(c);
        } else {
            out.append('?');
            // A surrogate pair is one character: one '?'.
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        }
    }
    return out;
}

QString FromCp1250(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes.at(i));
        dst[i] = QChar(byte < 0x80 ? char16_t(byte) : Upper[byte - 0x80]);
    }
    return out;
}

bool IsCp1250Text(const QString &text)
{
    char c;
    for (QChar ch : text) {
        if (!encodeChar(ch, c))
            return false;
    }
    return true;
}
