#pragma once

#include <QString>

// Who is logged on, as the main window shows and gates it.
struct TLoggedOnUser
{
    QString name;
    QString roleName; // the role's short name
    bool administrator = false;
};
