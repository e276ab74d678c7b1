#pragma once

#include "core/users/userobject.h"

#include <QList>
#include <QLocale>

// The order of the account lists: the collation of the user's locale, letter case ignored (in
// Czech Č follows C, Š follows S and Ch follows H). Equal names keep their store order.
void SortUserList(QList<TUserListItem> &list, const QLocale &locale = QLocale());
