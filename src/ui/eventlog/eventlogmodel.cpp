/*
 * Holds one day's events as small records and shows them as a filtered, sorted table. A day starts
 * with Reset, grows with each Append and takes its chosen order in Finish. m_rows keeps the events
 * in file order, while m_shown lists the indexes of those that pass the filter, so filtering and
 * sorting rebuild only m_shown. Texts are not held: data and RawLine go through Line, which reads
 * a row from the file when asked and keeps it in m_window.
 */
#include "ui/eventlog/eventlogmodel.h"

#include "platform/core/regionalsettings.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace {

// Gives each name its place in the locale's order, so that sorting rows compares two numbers
// instead of collating texts each time. For {"Petr", "Adam", "Jana"} the sorted order is {1, 2,
// 0}, and turned round it gives the ranks {2, 0, 1}: Petr comes last, Adam first.
QList<int> Ranks(const QStringList &names)
{
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return collator.compare(names[a], names[b]) < 0; });
    QList<int> rank(names.size());
    for (int i = 0; i < order.size(); ++i)
        rank[order[i]] = i;
    return rank;
}

} // namespace

TEventLogModel::TEventLogModel(QObject *parent) : QAbstractTableModel(parent) {}

// Empties the day's data but keeps the chosen kind, user and sort order, which then apply to the
// next day's rows. The window has to go too: its keys are indexes into m_rows and would name other
// events in the new day.
void TEventLogModel::Reset(const QString &path)
{
    beginResetModel();
    m_file.close();
    m_file.setFileName(path);
    m_rows.clear();
    // clear() alone may keep the allocated memory; squeeze() gives a big day's memory back.
    m_rows.squeeze();
    m_shown.clear();
    m_shown.squeeze();
    m_users.clear();
    m_kinds.clear();
    m_userRank.clear();
    m_kindRank.clear();
    m_window.clear();
    endResetModel();
}

// Each batch brings the full lists of names, not just the new ones, as they replace the old lists
// whole. The rows' User and Kind are indexes into these lists, so the names must be in place
// before Passes looks at the new rows.
void TEventLogModel::Append(TEventRowBatch &&batch)
{
    if (!m_file.isOpen())
        m_file.open(QIODevice::ReadOnly);
    // Compared before the move below replaces the lists. A list of unchanged length counts as
    // unchanged, which spares a collation for every batch.
    const bool newNames =
        batch.Users.size() != m_users.size() || batch.Kinds.size() != m_kinds.size();
    m_users = std::move(batch.Users);
    m_kinds = std::move(batch.Kinds);
    if (newNames) {
        m_userRank = Ranks(m_users);
        m_kindRank = Ranks(m_kinds);
    }
    QList<int> passing;
    const int first = int(m_rows.size());
    m_rows.append(batch.Rows);
    for (int i = first; i < m_rows.size(); ++i) {
        if (Passes(m_rows[i]))
            passing << i;
    }
    // While the day comes in, its rows are added at the end in file order; Finish sorts them.
    if (passing.isEmpty())
        return;
    // Qt wants the first and last new row, both included: 10 shown rows and 3 passing give 10 and
    // 12. With nothing passing, the last would lie before the first, hence the return above.
    beginInsertRows({}, int(m_shown.size()), int(m_shown.size() + passing.size() - 1));
    m_shown.append(passing);
    endInsertRows();
}

// Ascending time is the order in which Append left the rows, so that case needs no sort and no
// model reset.
void TEventLogModel::Finish()
{
    if (m_sortColumn != When || m_sortOrder != Qt::AscendingOrder)
        sort(m_sortColumn, m_sortOrder);
}

void TEventLogModel::SetKind(const QString &kind)
{
    m_kind = kind;
    Rebuild();
}

void TEventLogModel::SetUser(const QString &user)
{
    m_user = user;
    Rebuild();
}

bool TEventLogModel::Sortable(int column)
{
    return column == When || column == User || column == Kind || column == Amount;
}

// Compares names, not indexes, so a filter chosen before its name has turned up in the day works
// once it does. An index outside the list yields an empty name, which cannot match a filter that
// is set.
bool TEventLogModel::Passes(const TEventRow &row) const
{
    return (m_kind.isEmpty() || m_kinds.value(row.Kind) == m_kind) &&
           (m_user.isEmpty() || m_users.value(row.User) == m_user);
}

bool TEventLogModel::Less(const TEventRow &a, const TEventRow &b) const
{
    switch (m_sortColumn) {
    case User:
        return m_userRank.value(a.User) < m_userRank.value(b.User);
    case Kind:
        return m_kindRank.value(a.Kind) < m_kindRank.value(b.Kind);
    case Amount:
        return a.AmountCents < b.AmountCents;
    default: // the line number keeps a clock set back in file order
        return a.Line < b.Line;
    }
}

// Filters and sorts from scratch. As a model reset, it makes attached views drop their selection
// and current row.
void TEventLogModel::Rebuild()
{
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (Passes(m_rows[i]))
            m_shown << i;
    }
    // Equal keys keep the file's order in both directions.
    std::stable_sort(m_shown.begin(), m_shown.end(), [this](int a, int b) {
        // Descending swaps the arguments instead of negating the result: a negated Less would be
        // true for equal keys both ways round, which std::stable_sort does not allow.
        return m_sortOrder == Qt::AscendingOrder ? Less(m_rows[a], m_rows[b])
                                                 : Less(m_rows[b], m_rows[a]);
    });
    endResetModel();
}

void TEventLogModel::sort(int column, Qt::SortOrder order)
{
    if (!Sortable(column))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    Rebuild();
}

// The pointer leads into m_window and holds only until the next call, which may clear the hash or
// move its entries. Null means the row is out of range or its line could not be read.
const TEventLine *TEventLogModel::Line(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return nullptr;
    const int index = m_shown[row];
    const auto found = m_window.constFind(index);
    if (found != m_window.constEnd())
        return &*found;
    // A full window is dropped whole instead of tracking which lines are oldest; the rows still in
    // view are simply read again.
    if (m_window.size() >= WindowRows)
        m_window.clear();
    TEventLine line;
    // Reading moves the file's position, while data(), which ends up here, has to be const.
    auto &file = const_cast<QFile &>(m_file);
    if (!file.isOpen() || !ReadEventRow(file, m_rows[index], line))
        return nullptr;
    return &*m_window.insert(index, std::move(line));
}

QByteArray TEventLogModel::RawLine(int row) const
{
    const TEventLine *line = Line(row);
    return line ? line->Raw : QByteArray();
}

int TEventLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int TEventLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TEventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Answered before Line is called, so alignment costs no reading of the file.
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The whole text, where the column is too narrow for it.
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && index.column() == Details))
        return {};
    const TEventLine *line = Line(index.row());
    if (!line)
        return {};
    const TEvent &event = line->Event;
    switch (index.column()) {
    case When:
        return event.When.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case User:
        return event.User;
    case Kind:
        return event.Kind;
    case Place:
        return event.Place;
    case Account:
        return event.Account;
    case Amount:
        // An event without an amount shows an empty cell, distinct from an amount of zero.
        return event.Amount ? FormatFixed(*event.Amount) : QString();
    case Details:
        return event.Details;
    }
    return {};
}

QVariant TEventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles stand in the order of the Column enum; a new column needs its title at the same
    // place.
    static const QStringList titles = {QStringLiteral("Datum a čas"), QStringLiteral("Uživatel"),
                                       QStringLiteral("Událost"),     QStringLiteral("Místo"),
                                       QStringLiteral("Účet"),        QStringLiteral("Částka"),
                                       QStringLiteral("Podrobnosti")};
    return section >= 0 && section < titles.size() ? titles[section] : QVariant();
}
