#pragma once

#include "core/users/userobject.h"

#include <QCollator>
#include <QList>
#include <QLocale>

// The order of the account lists: by name, locale-aware, ignoring case.
class UserNameOrder
{
public:
    explicit UserNameOrder(const QLocale &locale = QLocale());

    bool operator()(const QString &a, const QString &b) const { return m_collator(a, b); }

    // The accounts of ListUsers, sorted; equal names keep their store order.
    QList<TUserListItem> Sorted(const TUserObject &users, bool all) const;
    // Where a name goes among names already in this order: after its equals.
    qsizetype InsertPosition(const QStringList &names, const QString &name) const;

private:
    QCollator m_collator;
};
