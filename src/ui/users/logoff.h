#pragma once

#include "ui/users/loggedonuser.h"

#include <functional>

class QWidget;

// "Odhlásit": another cashier takes over. The accounts stay open and their clocks run under the
// logon, which stays until someone logs on; only the end of the session gets past it.
class TLogoff
{
public:
    using PostStatusFn = std::function<void(const QString &)>;
    using ApplyUserFn = std::function<void(const TLoggedOnUser &)>;

    TLogoff(QWidget *window, ApplyUserFn applyUser, PostStatusFn postStatus);

    // `current` is the user who logs off.
    void Run(const QString &current);

private:
    QWidget *m_window;
    ApplyUserFn m_applyUser;
    PostStatusFn m_postStatus;
};
