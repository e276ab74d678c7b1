/*
 * Turns an edit of the staff accounts into event log entries by comparing the lists before and
 * after it. A first pass over the new list pairs accounts through `origin`, logs what changed and
 * marks the old accounts that survive; a second pass logs the unmarked ones as deleted.
 */
#include "core/users/usersevents.h"

#include "core/eventlog/eventlog.h"

namespace {

QString roleText(TUserRole role)
{
    return TUserObject::RoleName(role, false);
}

} // namespace

void LogUserChanges(const QList<TUserRecord> &before, const QList<TUserRecord> &after,
                    const std::vector<int> &origin)
{
    std::vector<bool> kept(size_t(before.size()), false);
    for (qsizetype i = 0; i < after.size(); ++i) {
        const TUserRecord &now = after[i];
        // An account past the end of `origin` counts as new, just like one marked -1.
        const int from = size_t(i) < origin.size() ? origin[size_t(i)] : -1;
        if (from < 0 || from >= before.size()) {
            EventLog.Write(EventKind::UserCreated, {}, {}, std::nullopt,
                           QStringLiteral("%1 (%2)").arg(now.UserName, roleText(now.Role)));
            continue;
        }
        kept[size_t(from)] = true;
        const TUserRecord &was = before[from];
        auto write = [&](const QString &kind, const QString &details) {
            EventLog.Write(kind, {}, {}, std::nullopt, details);
        };
        // The checks are independent: one account may give several events, and those after a
        // rename carry the new name.
        if (now.UserName != was.UserName)
            write(EventKind::UserRenamed, was.UserName + EventArrow + now.UserName);
        // Compared as on or off, so a change from 1 to 2 logs nothing.
        if ((now.Enabled != 0) != (was.Enabled != 0))
            write(now.Enabled ? EventKind::UserEnabled : EventKind::UserDisabled, now.UserName);
        if (now.Role != was.Role)
            write(EventKind::UserRoleChanged, now.UserName + QStringLiteral(": ") +
                                                  roleText(was.Role) + EventArrow +
                                                  roleText(now.Role));
        if (now.PasswordHash != was.PasswordHash)
            write(EventKind::UserPasswordChanged, now.UserName);
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!kept[size_t(i)])
            EventLog.Write(EventKind::UserDeleted, {}, {}, std::nullopt, before[i].UserName);
    }
}
