#include "platform/core/cp1250.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace {

struct Cp1250Table
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Cp1250Table()
    {
        QStringDecoder decoder("windows-1250");
        Q_ASSERT(decoder.isValid());
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            const QString decoded = decoder.isValid() ? decoder.decode(QByteArrayView(&c, 1))
                                                      : QString(QChar(byte < 128 ? byte : 0xFFFD));
            const char16_t unicode = decoded.isEmpty() ? u'\uFFFD' : decoded.at(0).unicode();
            toUnicode[byte] = unicode;
            if (byte >= 0x80 && unicode != u'\uFFFD' && unicode != 0x1A)
                fromUnicode.insert(unicode, c);
        }
    }
};

const Cp1250Table &table()
{
    static const Cp1250Table instance;
    return instance;
}

bool encodeChar(const Cp1250Table &t, QChar ch, char &out)
{
    const char16_t u = ch.unicode();
    if (u < 0x80) {
        out = char(u);
        return true;
    }
    const auto it = t.fromUnicode.constFind(u);
    if (it == t.fromUnicode.constEnd())
        return false;
    out = it.value();
    return true;
}

} // namespace

QByteArray ToCp1250(const QString &text)
{
    const Cp1250Table &t = table();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        char c;
        if (encodeChar(t, ch, c)) {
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
    const Cp1250Table &t = table();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t.toUnicode[uchar(bytes.at(i))]);
    return out;
}

bool IsCp1250Text(const QString &text)
{
    const Cp1250Table &t = table();
    char c;
    for (QChar ch : text) {
        if (!encodeChar(t, ch, c))
            return false;
    }
    return true;
}
