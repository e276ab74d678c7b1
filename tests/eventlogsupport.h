#pragma once

#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventline.h"
#include "platform/core/cp1250.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// The data lines of events.csv as their fields (quotes taken off); the header is left out.
inline QList<QStringList> EventRows(const QString &path)
{
    QFile file(path);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QStringList fields{QString()};
        bool quoted = false;
        const QString text = FromCp1250(line);
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c == u'"' && quoted && at + 1 < text.size() && text[at + 1] == u'"')
                fields.last() += c, ++at;
            else if (c == u'"')
                quoted = !quoted;
            else if (c == u';' && !quoted)
                fields << QString();
            else
                fields.last() += c;
        }
        rows << fields;
    }
    return rows;
}

// The rows of one kind (the third column).
inline QList<QStringList> EventRowsOf(const QString &path, const QString &kind)
{
    QList<QStringList> rows;
    for (const QStringList &row : EventRows(path))
        if (row.value(2) == kind)
            rows << row;
    return rows;
}

// The number of the first data line (1-based) whose check does not follow from the line before
// it, 0 when the header is right and the chain holds to the end.
inline int FirstBrokenEventLine(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() + '\n' != EventsHeader() || !bytes.endsWith("\r\n"))
        return -1;
    lines.removeLast(); // after the last line break
    QByteArray previous(FirstEventCheck.data(), FirstEventCheck.size());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r'))
            return int(i);
        line.chop(1);
        const qsizetype split = line.lastIndexOf(';') + 1;
        const QByteArray check = line.mid(split);
        if (check != EventCheck(previous, line.left(split)))
            return int(i);
        previous = check;
    }
    return 0;
}
