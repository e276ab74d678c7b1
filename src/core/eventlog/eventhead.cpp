/*
 * Writes and reads the small file that records how many lines the log has and the check of the
 * last one. EventHeadBytes defines the one accepted form, and ReadEventHead refuses whatever
 * departs from it, telling a file that is absent, one that cannot be read and one with other
 * content apart by status.
 */
#include "core/eventlog/eventhead.h"

#include "platform/core/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int CheckDigits = 64;
// A head is one short line; a file far beyond that is no head.
constexpr qint64 MaxHeadBytes = 1024;

QByteArray headerLine()
{
    return ToCp1250(QStringLiteral("řádky;kontrola\r\n"));
}

bool isCheck(const QByteArray &text)
{
    return text.size() == CheckDigits && std::all_of(text.cbegin(), text.cend(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

QString TEventHead::Summary() const
{
    return QStringLiteral("%1 řádků, kontrola %2")
        .arg(Lines)
        .arg(QString::fromLatin1(Check.left(12)));
}

QString EventHeadPath(const QString &eventsPath)
{
    return QFileInfo(eventsPath).dir().filePath(EventsHeadFile);
}

QByteArray EventHeadBytes(const TEventHead &head)
{
    return headerLine() + QByteArray::number(qlonglong(head.Lines)) + ';' + head.Check + "\r\n";
}

TEventHeadRead ReadEventHead(const QString &eventsPath)
{
    TEventHeadRead read;
    const QString path = EventHeadPath(eventsPath);
    QFile file(path);
    if (!file.exists())
        return read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.status = TEventHeadRead::Unreadable;
        read.error = DescribeFileError(path, file.errorString());
        return read;
    }
    // One byte over the limit is asked for, so that a longer file shows: 1025 bytes read means too
    // large.
    const QByteArray bytes = file.read(MaxHeadBytes + 1);
    // Set ahead as the answer for the early returns below; a read error or a good head replaces
    // it.
    read.status = TEventHeadRead::Damaged;
    read.error = DescribeFileError(path, QStringLiteral("není to hlava logu událostí"));
    if (file.error() != QFileDevice::NoError) {
        read.status = TEventHeadRead::Unreadable;
        read.error = DescribeFileError(path, file.errorString());
        return read;
    }
    if (bytes.size() > MaxHeadBytes || !bytes.startsWith(headerLine()) || !bytes.endsWith("\r\n"))
        return read;
    const QByteArray line = bytes.mid(headerLine().size()).chopped(2);
    const qsizetype semicolon = line.indexOf(';');
    if (semicolon <= 0)
        return read;
    bool number = false;
    const QByteArray count = line.left(semicolon);
    const qlonglong lines = count.toLongLong(&number);
    const QByteArray check = line.mid(semicolon + 1);
    // Turning the number back to text refuses other spellings: "007" reads as 7, and "7" differs
    // from it. The check must fill the rest of the line exactly, so a further line is refused too.
    if (!number || lines < 0 || count != QByteArray::number(lines) || !isCheck(check))
        return read;
    read.status = TEventHeadRead::Read;
    read.error.clear();
    read.head = {int64_t(lines), check};
    return read;
}

FileResult WriteEventHead(const QString &eventsPath, const TEventHead &head)
{
    return WriteFileAtomically(EventHeadPath(eventsPath), EventHeadBytes(head));
}
