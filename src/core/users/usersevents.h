#pragma once

#include "core/users/userobject.h"

#include <QList>

#include <vector>

// What an edit of the staff accounts records in events.csv: the accounts after it against those
// before it; `origin` gives for each account now its index in `before`, or -1 for a new one.
// Passwords are compared by digest, never shown.
void LogUserChanges(const QList<TUserRecord> &before, const QList<TUserRecord> &after,
                    const std::vector<int> &origin);
