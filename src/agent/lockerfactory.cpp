/*
 * Turns the agent's configuration into one locker object, which the caller then owns; no lock or
 * unlock is asked for here.
 */
#include "agent/lockerfactory.h"

#include "agent/login1locker.h"
#include "agent/x11locker.h"
#include "platform/core/inifile.h"

std::unique_ptr<TLocker> CreateLocker(const IniFile &config, const QString &configPath, int station,
                                      QString *error)
{
    const QString section = QStringLiteral("Agent");
    const QString kind =
        config.readString(section, QStringLiteral("Locker"), QStringLiteral("login1"));
    if (kind.compare(QStringLiteral("login1"), Qt::CaseInsensitive) == 0)
        return std::make_unique<TLogin1Locker>(
            QDBusConnection::systemBus(),
            config.readString(section, QStringLiteral("Session"), QString()));
    if (kind.compare(QStringLiteral("x11"), Qt::CaseInsensitive) == 0) {
        TX11Locker::TOptions options;
        // An empty Display= counts as a missing one, so the default :0 in TOptions stands instead
        // of an empty DISPLAY reaching the helper.
        const QString display = config.readString(section, QStringLiteral("Display"), QString());
        if (!display.isEmpty())
            options.display = display;
        // Empty has a meaning for both of these: without XAuthority= the helper gets no XAUTHORITY
        // at all, and without User= the desktop belongs to whoever holds seat0's active session.
        options.xauthority = config.readString(section, QStringLiteral("XAuthority"), QString());
        options.user = config.readString(section, QStringLiteral("User"), QString());
        return std::make_unique<TX11Locker>(station, options, QDBusConnection::systemBus());
    }
    *error = DescribeFileError(
        configPath,
        QStringLiteral("neznámý způsob zamykání Locker=%1 (login1 nebo x11)").arg(kind));
    return nullptr;
}
