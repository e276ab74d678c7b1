#include "core/stationlink/linereader.h"

TLineReader::TLineReader(qsizetype maxLine) : FMaxLine(maxLine) {}

void TLineReader::Append(const QByteArray &bytes)
{
    if (FBad)
        return;
    // Whole lines already taken are dropped before the buffer grows.
    if (FStart > 0) {
        FBuffer.remove(0, FStart);
        FStart = 0;
    }
    FBuffer.append(bytes);
    // Any part without a '\n' within the limit is an overlong line, whatever follows it.
    qsizetype from = 0;
    while (from < FBuffer.size()) {
        const qsizetype end = FBuffer.indexOf('\n', from);
        const qsizetype length = (end < 0 ? FBuffer.size() : end) - from;
        if (length > FMaxLine) {
            FBad = true;
            FBuffer.clear();
            return;
        }
        if (end < 0)
            break;
        from = end + 1;
    }
}

std::optional<QByteArray> TLineReader::Next()
{
    if (FBad)
        return std::nullopt;
    const qsizetype end = FBuffer.indexOf('\n', FStart);
    if (end < 0)
        return std::nullopt;
    QByteArray line = FBuffer.mid(FStart, end - FStart);
    FStart = end + 1;
    return line;
}

qsizetype TLineReader::Room() const
{
    if (FBad)
        return 0;
    const qsizetype tail = FBuffer.size() - qMax(FStart, FBuffer.lastIndexOf('\n') + 1);
    return FMaxLine + 1 - tail;
}
