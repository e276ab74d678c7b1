#include "platform/core/linecutter.h"

#include <cstring>

void TLineCutter::takePiece(const char *begin, const char *end)
{
    if (m_overlong)
        return;
    if (qsizetype(m_pending.size()) + (end - begin) > m_maxLineBytes) {
        m_overlong = true;
        m_pending = std::string();
        return;
    }
    m_pending.append(begin, size_t(end - begin));
}

bool TLineCutter::Add(const char *data, qsizetype size, const Line &line)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) {
            if (m_pending.empty() && !m_overlong)
                m_lineStart = m_consumed + (p - data);
            takePiece(p, end);
            break;
        }
        bool going;
        if (m_pending.empty() && !m_overlong) {
            const qint64 offset = m_consumed + (p - data);
            going = lineEnd - p > m_maxLineBytes ? line(nullptr, nullptr, offset, true)
                                                 : line(p, lineEnd, offset, false);
        } else {
            takePiece(p, lineEnd);
            going = m_overlong ? line(nullptr, nullptr, m_lineStart, true)
                               : line(m_pending.data(), m_pending.data() + m_pending.size(),
                                      m_lineStart, false);
            m_overlong = false;
            m_pending.clear();
        }
        if (!going) {
            m_consumed += size;
            return false;
        }
        p = lineEnd + 1;
    }
    m_consumed += size;
    return true;
}

bool TLineCutter::Finish(const Line &line)
{
    const bool torn = m_overlong || !m_pending.empty();
    if (m_overlong)
        line(nullptr, nullptr, m_lineStart, true);
    else if (!m_pending.empty())
        line(m_pending.data(), m_pending.data() + m_pending.size(), m_lineStart, false);
    m_overlong = false;
    m_pending.clear();
    return torn;
}

TLinesRead ReadFileLines(const QString &path, qsizetype maxLineBytes, const TLineCutter::Line &line)
{
    constexpr qsizetype ChunkBytes = 1024 * 1024;
    TLinesRead read;
    TLineCutter cutter(maxLineBytes);
    bool going = true;
    read.file = ReadFileInChunks(path, ChunkBytes, [&](const char *data, qsizetype size) {
        going = cutter.Add(data, size, line);
        return going;
    });
    if (read.file.status == ReadStatus::Ok && going)
        read.torn = cutter.Finish(line);
    return read;
}
