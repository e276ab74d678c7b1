#pragma once

#include "core/users/userobject.h"

#include <QString>

// The hint of an account in the user list: when it was made, when it last logged on (if ever)
// and whether it lacks a password, one line each.
QString AccountHint(const TUserRecord &account, bool noPassword);
