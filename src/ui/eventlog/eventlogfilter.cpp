/*
 * Lets a log row through when it fits both the chosen kind and the chosen user; each setter stores
 * its choice and has the rows filtered again.
 */
#include "ui/eventlog/eventlogfilter.h"

#include "ui/eventlog/eventlogmodel.h"

TEventLogFilter::TEventLogFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(TEventLogModel::SortRole);
    setSortLocaleAware(true);
}

void TEventLogFilter::setKind(const QString &kind)
{
    m_kind = kind;
    invalidateRowsFilter();
}

void TEventLogFilter::setUser(const QString &user)
{
    m_user = user;
    invalidateRowsFilter();
}

bool TEventLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The cast is unchecked, so the source model must be a TEventLogModel.
    const auto *events = static_cast<const TEventLogModel *>(sourceModel());
    const TEvent &event = events->line(sourceRow).Event;
    return (m_kind.isEmpty() || event.Kind == m_kind) && (m_user.isEmpty() || event.User == m_user);
}
