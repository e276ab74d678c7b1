/*
 * Carries out a lock wish as a chain of asynchronous D-Bus calls, so the event loop is not held
 * up. Apply finds the session's id and path, Call asks the login manager to lock or unlock it, and
 * Poll reads LockedHint until it matches the wish or the deadline passes; Finish then reports
 * through Done. Each step keeps the generation it started under, and a reply from an older one is
 * dropped, so a replaced wish reports nothing.
 */
#include "agent/login1locker.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDateTime>

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString SeatInterface = QStringLiteral("org.freedesktop.login1.Seat");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
// A call unanswered for this long ends with an error reply, so the chain moves on instead of
// waiting further.
constexpr int CallTimeoutMs = 2000;
constexpr int PollMs = 100;

QDBusMessage GetProperty(const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(Service, path, Properties, QStringLiteral("Get"));
    message << interface << name;
    return message;
}

// The property's value out of a Get reply.
QVariant Value(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

} // namespace

TLogin1Locker::TLogin1Locker(const QDBusConnection &bus, const QString &session, QObject *parent)
    : TLocker(parent), FBus(bus), FSession(session)
{
    FPoll.setSingleShot(true);
    connect(&FPoll, &QTimer::timeout, this, &TLogin1Locker::Poll);
}

void TLogin1Locker::Apply(bool lock)
{
    // A newer wish replaces one still in progress; only its result is reported.
    FLock = lock;
    const int generation = ++FGeneration;
    // The timer carries no generation: left running, it would poll for the new wish with the old
    // path and deadline.
    FPoll.stop();
    // `then` runs only if no newer Apply or Finish has come since; the watcher is deleted either
    // way.
    const auto watch = [this, generation](const QDBusMessage &message, auto then) {
        auto *watcher = new QDBusPendingCallWatcher(FBus.asyncCall(message, CallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, generation, watcher, then] {
                    watcher->deleteLater();
                    if (generation == FGeneration)
                        then(watcher->reply());
                });
    };
    if (!FSession.isEmpty()) {
        QDBusMessage get = QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface,
                                                          QStringLiteral("GetSession"));
        get << FSession;
        watch(get, [this](const QDBusMessage &reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return Finish(!FLock);
            Call(FSession, reply.arguments().at(0).value<QDBusObjectPath>().path());
        });
        return;
    }
    watch(GetProperty(QStringLiteral("/org/freedesktop/login1/seat/seat0"), SeatInterface,
                      QStringLiteral("ActiveSession")),
          [this](const QDBusMessage &reply) {
              const QVariant value = Value(reply);
              // ActiveSession is a structure of id and object path, which Qt hands over as an
              // undecoded QDBusArgument; an error reply gives an invalid variant and ends here.
              if (!value.canConvert<QDBusArgument>())
                  return Finish(!FLock);
              QString id;
              QDBusObjectPath path;
              const QDBusArgument argument = value.value<QDBusArgument>();
              argument.beginStructure();
              argument >> id >> path;
              argument.endStructure();
              // login1 gives an empty id when the seat has no active session.
              if (id.isEmpty())
                  return Finish(!FLock);
              Call(id, path.path());
          });
}

void TLogin1Locker::Call(const QString &id, const QString &path)
{
    FPath = path;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface,
                                                       FLock ? QStringLiteral("LockSession")
                                                             : QStringLiteral("UnlockSession"));
    call << id;
    // Not raised here: this is still the wish that Apply numbered.
    const int generation = FGeneration;
    auto *watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation, watcher] {
        watcher->deleteLater();
        if (generation != FGeneration)
            return;
        // The call's own answer says little: the lock screen decides, and the hint tells.
        FDeadline = QDateTime::currentMSecsSinceEpoch() + FSettleMs;
        Poll();
    });
}

void TLogin1Locker::Poll()
{
    const int generation = FGeneration;
    auto *watcher = new QDBusPendingCallWatcher(
        FBus.asyncCall(GetProperty(FPath, SessionInterface, QStringLiteral("LockedHint")),
                       CallTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation, watcher] {
        watcher->deleteLater();
        if (generation != FGeneration)
            return;
        const QVariant hint = Value(watcher->reply());
        if (hint.typeId() != QMetaType::Bool)
            return Finish(!FLock);
        // With the default 3000 ms and a pause of 100 ms between reads, a lock screen that comes
        // up after 250 ms is seen at about the 300 ms read. Once the deadline has passed, the hint
        // is reported as it stands, even if it contradicts the wish.
        if (hint.toBool() == FLock || QDateTime::currentMSecsSinceEpoch() >= FDeadline)
            return Finish(hint.toBool());
        FPoll.start(PollMs);
    });
}

void TLogin1Locker::Finish(bool locked)
{
    // Ends this wish: a reply still under way now carries an old generation and cannot report a
    // second time.
    ++FGeneration;
    emit Done(locked);
}
