#pragma once

#include "core/eventlog/eventreader.h"

#include <QAbstractTableModel>
#include <QList>

// A day's events as a read-only table, the columns of events.csv without `kontrola`. SortRole
// gives the time and the amount as values, so that they sort as such.
class TEventLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        When,
        User,
        Kind,
        Place,
        Account,
        Amount,
        Details,
        ColumnCount
    };
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<TEventLine> lines);
    const TEventLine &line(int row) const { return m_lines[row]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<TEventLine> m_lines;
};
