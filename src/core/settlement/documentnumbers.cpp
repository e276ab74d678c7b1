/*
 * Numbers settled bills by year and running number, and finds the last one used after a restart.
 * Load takes the later of the counter file and the numbers near the end of the bills file, Reserve
 * works out the next number without claiming it, and Commit moves the last number on and rewrites
 * the counter file. Load has to run before Reserve, or the counting starts from nothing.
 */
#include "core/settlement/documentnumbers.h"

#include "core/settlement/billrecord.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Some hundred bills: the last number is among them.
constexpr qint64 TailBytes = 64 * 1024;
constexpr int DocumentField = 18; // 0-based: after the 17 first columns and platba
constexpr int MaxNumber = 999999;

void TakeLater(TDocumentNo &last, const TDocumentNo &found)
{
    if (last < found)
        last = found;
}

} // namespace

QString TDocumentNo::Text() const
{
    return QStringLiteral("%1-%2").arg(Year, 4, 10, QChar(u'0')).arg(Number, 6, 10, QChar(u'0'));
}

// Takes four year digits, a dash and 6 to 9 digits, which still fit an int. `number` may be
// overwritten even when the result is false, as with 2025-000000.
bool TDocumentNo::Parse(QStringView text, TDocumentNo &number)
{
    if (text.size() < 11 || text.size() > 14 || text.at(4) != u'-')
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != 4 && (text.at(i) < u'0' || text.at(i) > u'9'))
            return false;
    }
    number.Year = text.first(4).toInt();
    number.Number = text.sliced(5).toInt();
    return number.Number >= 1;
}

TDocumentNumbers::TDocumentNumbers(const QString &folder)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    m_counterPath = dir.filePath(DocumentCounterFile);
    m_billsPath = dir.filePath(BillsFile);
}

void TDocumentNumbers::Load()
{
    m_last = TDocumentNo();
    const ReadResult counter = ReadWholeFile(m_counterPath, 64);
    TDocumentNo number;
    if (counter.status == ReadStatus::Ok &&
        TDocumentNo::Parse(QString::fromLatin1(counter.data.trimmed()), number))
        TakeLater(m_last, number);

    // The newest lines hold the last number: the file is read from its end, its last 64 KiB.
    const qint64 from = QFileInfo(m_billsPath).size() - TailBytes;
    ReadFileLinesFromEnd(
        m_billsPath, TailBytes,
        [&](const char *begin, const char *end, qint64 offset, bool overlong) {
            TCsvSpan fields[DocumentField + 3];
            int count = 0;
            if (!overlong &&
                SplitCsvLine(begin, CsvLineEnd(begin, end), fields, DocumentField + 3, count) &&
                count > DocumentField &&
                TDocumentNo::Parse(QString::fromLatin1(fields[DocumentField].view()), number))
                TakeLater(m_last, number);
            // Goes on only while lines start within the tail. For a file shorter than 64 KiB
            // `from` is negative, so even the line at offset 0 passes.
            return offset > from;
        });
}

QString TDocumentNumbers::Reserve(const QDate &day) const
{
    TDocumentNo next;
    next.Year = day.year();
    next.Number = 1;
    // After 2025-000041, a day in 2025 or 2024 gives 2025-000042, and a day in 2026 gives
    // 2026-000001.
    if (m_last.Year >= next.Year) {
        next.Year = m_last.Year;
        next.Number = m_last.Number + 1;
    }
    // A million bills a year is beyond any café; the number only grows wider.
    if (next.Number > MaxNumber)
        return QStringLiteral("%1-%2").arg(next.Year, 4, 10, QChar(u'0')).arg(next.Number);
    return next.Text();
}

FileResult TDocumentNumbers::Commit(const QString &number)
{
    TDocumentNo committed;
    if (!TDocumentNo::Parse(number, committed))
        return FileResult::success();
    // Moved on before the write, so that Reserve goes past this number even if the counter file
    // cannot be replaced.
    TakeLater(m_last, committed);
    return WriteFileAtomically(m_counterPath, m_last.Text().toLatin1() + "\r\n");
}
