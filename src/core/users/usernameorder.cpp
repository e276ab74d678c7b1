/*
 * Sorts by the locale's collation, ignoring case; the stable sort leaves names that compare equal,
 * such as "Anna" and "anna", in their incoming order.
 */
#include "core/users/usernameorder.h"

#include <QCollator>

#include <algorithm>

void SortUserList(QList<TUserListItem> &list, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(), [&collator](const auto &a, const auto &b) {
        return collator.compare(a.Name, b.Name) < 0;
    });
}
