#include "core/recovery/settledbills.h"

#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
#include "platform/core/fileio.h"

#include <QHash>

namespace {

constexpr qsizetype BlockSize = 1 << 20;
// No bill line comes near this; what does is passed over to its end.
constexpr qsizetype LongestLine = 1 << 16;

struct Key
{
    QByteArray accountNo; // "#" and the number, as the file has it
    QByteArray place;
};

class Matcher
{
public:
    explicit Matcher(const std::vector<TSettledQuery> &queries)
        : m_queries(queries), m_settled(queries.size(), false)
    {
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
    QByteArray carried;
    bool skipping = false; // inside a line too long to be a bill
    ReadFileInChunks(billsPath, BlockSize, [&](const char *data, qsizetype size) {
        const QByteArrayView block(data, size);
        qsizetype start = 0;
        for (qsizetype end; (end = block.indexOf('\n', start)) >= 0; start = end + 1) {
            QByteArrayView text = block.sliced(start, end - start);
            if (!carried.isEmpty()) {
                carried.append(text);
                text = carried;
            }
            if (!skipping)
                matcher.line(text.endsWith('\r') ? text.chopped(1) : text);
            skipping = false;
            carried.clear();
        }
        if (!skipping) {
            carried.append(block.sliced(start));
            if (carried.size() > LongestLine) {
                skipping = true;
                carried.clear();
            }
        }
        return true;
    });
    if (!skipping && !carried.isEmpty())
        matcher.line(carried);
    return matcher.settled();
}
