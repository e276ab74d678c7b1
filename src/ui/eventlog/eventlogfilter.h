#pragma once

#include <QSortFilterProxyModel>

// The rows of one event kind and one user; an empty choice lets all through.
class TEventLogFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TEventLogFilter(QObject *parent = nullptr);

    void setKind(const QString &kind);
    void setUser(const QString &user);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_kind;
    QString m_user;
};
