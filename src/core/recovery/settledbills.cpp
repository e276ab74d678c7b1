/*
 * Finds which open accounts already have a settled bill. Matcher indexes the queries by account
 * number, the bill file is streamed through it once, and a query is marked when number, place and
 * time all agree. The answers keep the order of the queries.
 */
#include "core/recovery/settledbills.h"

#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"

#include <QHash>

namespace {

// No bill line comes near this; what does is passed over to its end.
constexpr qsizetype LongestLine = 1 << 16;

struct Key
{
    QByteArray accountNo; // "#" and the number, as the file has it
    QByteArray place;
};

// Keeps a reference to the queries, so the vector must outlive it and stay unchanged; the hash
// values are indexes into it.
class Matcher
{
public:
    explicit Matcher(const std::vector<TSettledQuery> &queries)
        : m_queries(queries), m_settled(queries.size(), false)
    {
        // Keys are in the file's own encoding with its leading "#", so lines need no decoding.
        // Several queries may share a number, hence the multi-hash.
        for (size_t i = 0; i < queries.size(); ++i)
            m_byNumber.insert('#' + ToCp1250(queries[i].accountNo), i);
    }

    // One line without its end.
    void line(QByteArrayView text)
    {
        if (text.isEmpty() || text.front() != '#')
            return;
        const qsizetype first = text.indexOf(';');
        if (first < 0)
            return;
        const auto candidates = m_byNumber.equal_range(text.first(first).toByteArray());
        if (candidates.first == candidates.second)
            return;
        // The place must be closed by a third semicolon, so a line cut off earlier matches
        // nothing.
        const qsizetype second = text.indexOf(';', first + 1);
        const qsizetype third = second < 0 ? -1 : text.indexOf(';', second + 1);
        if (third < 0)
            return;
        const QByteArrayView when = text.sliced(first + 1, second - first - 1);
        const QByteArrayView place = text.sliced(second + 1, third - second - 1);
        for (auto it = candidates.first; it != candidates.second; ++it) {
            const TSettledQuery &query = m_queries[it.value()];
            if (place != ToCp1250(BillPlace(query.stationNo)))
                continue;
            if (query.started.isValid()) {
                // secsTo is positive when the bill is older than the start. With a start of
                // 14:00:00 and 3600 seconds of slack, a bill of 13:00:00 gives 3600 and matches,
                // one of 12:59:59 gives 3601 and does not. An unreadable time matches no query
                // that has a start.
                const QDateTime settled =
                    QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate);
                if (!settled.isValid() || settled.secsTo(query.started) > query.slackSeconds)
                    continue;
            }
            m_settled[it.value()] = true;
        }
    }

    std::vector<bool> settled() const { return m_settled; }

private:
    const std::vector<TSettledQuery> &m_queries;
    std::vector<bool> m_settled;
    QMultiHash<QByteArray, size_t> m_byNumber;
};

} // namespace

std::vector<bool> SettledInBills(const QString &billsPath,
                                 const std::vector<TSettledQuery> &queries)
{
    Matcher matcher(queries);
    if (queries.empty())
        return matcher.settled();
    ReadFileLines(billsPath, LongestLine,
                  [&matcher](const char *begin, const char *end, qint64, bool overlong) {
                      if (!overlong)
                          matcher.line(QByteArrayView(begin, CsvLineEnd(begin, end) - begin));
                      return true;
                  });
    return matcher.settled();
}
