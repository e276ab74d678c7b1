/*
 * Logs the current user off and holds the window at the logon until an account is accepted or the
 * system's session ends. A new form is made for each round, so the count of attempts starts again
 * after an abort.
 */
#include "ui/users/logoff.h"

#include "core/eventlog/eventlog.h"
#include "core/users/userobject.h"
#include "platform/ui/sessionend.h"
#include "ui/users/logonform.h"

TLogoff::TLogoff(QWidget *window, ApplyUserFn applyUser, PostStatusFn postStatus)
    : m_window(window), m_applyUser(std::move(applyUser)), m_postStatus(std::move(postStatus))
{}

void TLogoff::Run(const QString &current)
{
    EventLog.Write(EventKind::Logoff);
    m_postStatus(QStringLiteral("Uživatel %1 odhlášen.").arg(current));
    for (;;) {
        TLogonForm logon(UserObject, m_window);
        const int result = logon.exec();
        // Checked before the result: at the session's end no user is applied.
        if (SessionEnd::ending())
            return;
        if (result == QDialog::Accepted)
            break;
    }
    const TLoggedOnUser user{UserObject.CurrentUser(),
                             TUserObject::RoleName(UserObject.CurrentRole(), true),
                             UserObject.CurrentRole() == urAdmin};
    m_applyUser(user);
    m_postStatus(QStringLiteral("Přihlášen uživatel %1.").arg(user.name));
}
