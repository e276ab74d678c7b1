#pragma once

#include "core/eventlog/eventdayscan.h"
#include "core/eventlog/eventreader.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QHash>
#include <QList>

// A day's events as a read-only table, the columns of events.csv without `kontrola`, narrowed to
// one kind and one user and sorted by time, user, kind or amount. It holds each event's place in
// the file and its keys only, and reads the texts of the rows a view asks for, keeping a window
// of them: a day of a million events costs some 32 MB, not the texts of every row.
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

    explicit TEventLogModel(QObject *parent = nullptr);

    // Starts a new day from `path`; the rows come with Append.
    void Reset(const QString &path);
    void Append(TEventRowBatch &&batch);
    // After the last batch: the rows take the chosen order.
    void Finish();

    // An empty choice lets all through.
    void SetKind(const QString &kind);
    void SetUser(const QString &user);
    static bool Sortable(int column);

    int Total() const { return int(m_rows.size()); }
    const QStringList &Users() const { return m_users; }
    // The shown row's line as events.csv has it, without its line end; empty when gone.
    QByteArray RawLine(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool Passes(const TEventRow &row) const;
    void Rebuild();
    bool Less(const TEventRow &a, const TEventRow &b) const;
    const TEventLine *Line(int row) const;

    QFile m_file;
    QList<TEventRow> m_rows; // in file order
    QList<int> m_shown;      // indexes into m_rows, in the shown order
    QStringList m_users;
    QStringList m_kinds;
    QList<int> m_userRank; // the names' places in the locale's order
    QList<int> m_kindRank;
    QString m_kind;
    QString m_user;
    int m_sortColumn = When;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    static constexpr qsizetype WindowRows = 2000;
    mutable QHash<int, TEventLine> m_window; // by index into m_rows
};
