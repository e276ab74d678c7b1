#include "core/users/usernameorder.h"

#include <algorithm>

UserNameOrder::UserNameOrder(const QLocale &locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

QList<TUserListItem> UserNameOrder::Sorted(const TUserObject &users, bool all) const
{
    QList<TUserListItem> list;
    users.ListUsers(list, all);
    std::stable_sort(list.begin(), list.end(),
                     [this](const TUserListItem &a, const TUserListItem &b) {
                         return m_collator(a.Name, b.Name);
                     });
    return list;
}

qsizetype UserNameOrder::InsertPosition(const QStringList &names, const QString &name) const
{
    return std::upper_bound(names.cbegin(), names.cend(), name, m_collator) - names.cbegin();
}
