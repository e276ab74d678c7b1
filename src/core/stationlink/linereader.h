#pragma once

#include <QByteArray>

#include <optional>

// Splits a byte stream into '\n'-ended lines, holding at most one line's worth of bytes: a line
// longer than the limit makes the stream bad for good (the connection is dropped).
class TLineReader
{
public:
    explicit TLineReader(qsizetype maxLine);

    void Append(const QByteArray &bytes);
    // The next whole line without its '\n'; nothing when none is whole yet or the stream is bad.
    std::optional<QByteArray> Next();
    bool Bad() const { return FBad; }
    // The bytes a reader may still take before it would be bad: what to read from a socket.
    qsizetype Room() const;

private:
    qsizetype FMaxLine;
    QByteArray FBuffer;
    qsizetype FStart = 0;
    bool FBad = false;
};
