/*
 * Finds the uid of the desktop's user, either from a configured name through the password database
 * or by asking login1 for the active session of seat0 and then for that session's user. Both ways
 * answer from the event loop after Find has returned, with nothing when no user is found.
 */
#include "agent/desktopuser.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <pwd.h>

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
// Applies to each call; a search makes two in a row, so it can take about 4 seconds.
constexpr int CallTimeoutMs = 2000;

QDBusMessage GetProperty(const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        Service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << name;
    return message;
}

// The object path of a (so) or (uo) property, with its first member in `first`.
template <typename First>
QString Pair(const QDBusMessage &reply, First *first)
{
    // An error reply, such as a timeout, ends here as an empty path, which callers take as not
    // found.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().at(0).value<QDBusVariant>().variant();
    if (!value.canConvert<QDBusArgument>())
        return {};
    QDBusObjectPath path;
    // Has to be const: on a non-const argument beginStructure opens a structure for writing
    // instead of reading.
    const QDBusArgument argument = value.value<QDBusArgument>();
    // The signature is checked before anything is extracted, so a reply of another shape leaves
    // `first` untouched.
    if (argument.currentSignature() != (std::is_same_v<First, uint> ? u"(uo)" : u"(so)"))
        return {};
    argument.beginStructure();
    argument >> *first >> path;
    argument.endStructure();
    return path.path();
}

} // namespace

TDesktopUser::TDesktopUser(const QDBusConnection &bus, const QString &userName, QObject *parent)
    : QObject(parent), FBus(bus), FUserName(userName)
{}

void TDesktopUser::Find(Answer then)
{
    if (!FUserName.isEmpty()) {
        std::optional<uid_t> uid;
        if (const passwd *entry = ::getpwnam(FUserName.toLocal8Bit().constData()))
            uid = entry->pw_uid;
        // Delayed so that `then` never runs inside Find, just as with the bus. An unknown name
        // answers with an empty uid.
        QTimer::singleShot(0, this, [then, uid] { then(uid); });
        return;
    }
    const auto ask = [this](const QDBusMessage &message, auto next) {
        // Owned by this object, so destroying it also drops the pending answer.
        auto *watcher = new QDBusPendingCallWatcher(FBus.asyncCall(message, CallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, next] {
            watcher->deleteLater();
            next(watcher->reply());
        });
    };
    // `ask` is copied into the inner lambda because the local one is gone when the reply comes.
    ask(GetProperty(QStringLiteral("/org/freedesktop/login1/seat/seat0"),
                    QStringLiteral("org.freedesktop.login1.Seat"), QStringLiteral("ActiveSession")),
        [this, ask, then](const QDBusMessage &reply) {
            QString id;
            const QString session = Pair(reply, &id);
            // The path `/` stands for a seat without an active session.
            if (session.isEmpty() || session == u"/")
                return then(std::nullopt);
            ask(GetProperty(session, QStringLiteral("org.freedesktop.login1.Session"),
                            QStringLiteral("User")),
                [then](const QDBusMessage &reply) {
                    uint uid = 0;
                    if (Pair(reply, &uid).isEmpty())
                        return then(std::nullopt);
                    then(uid_t(uid));
                });
        });
}
