/*
 * Holds the parsed lines of one day and serves them as a table, each cell having a text to show
 * and, under SortRole, a value to sort by. The two differ only for the time and the amount.
 * setLines replaces all rows within one reset, so views and the filter over the model start
 * afresh.
 */
#include "ui/eventlog/eventlogmodel.h"

#include "platform/core/regionalsettings.h"

void TEventLogModel::setLines(QList<TEventLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int TEventLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int TEventLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TEventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const TEvent &event = m_lines[index.row()].Event;
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    switch (index.column()) {
    case When:
        if (role == SortRole) // the line number keeps a clock set back in file order
            return qlonglong(m_lines[index.row()].Line);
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
        // A missing amount shows as blank and sorts far below ordinary amounts, so ascending order
        // puts it first; an amount of zero is not missing.
        if (!event.Amount)
            return role == SortRole ? QVariant(-1e300) : QVariant(QString());
        // Sorting uses the number, because as text 10 would come before 9.
        return role == SortRole ? QVariant(*event.Amount) : QVariant(FormatFixed(*event.Amount));
    case Details:
        return event.Details;
    }
    return {};
}

QVariant TEventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles are looked up by section, so they must stand in the order of the column numbers.
    static const QStringList titles = {QStringLiteral("Datum a čas"), QStringLiteral("Uživatel"),
                                       QStringLiteral("Událost"),     QStringLiteral("Místo"),
                                       QStringLiteral("Účet"),        QStringLiteral("Částka"),
                                       QStringLiteral("Podrobnosti")};
    return section >= 0 && section < titles.size() ? titles[section] : QVariant();
}
