#include "platform/ui/singleinstance.h"

#include "platform/core/instancelock.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_path(InstancePath(name))
{}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::tryRun()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    switch (TryTakeInstanceLock(*m_lock)) {
    case InstanceLockState::Taken:
        listen();
        return true;
    case InstanceLockState::Running:
        activateRunning();
        return false;
    case InstanceLockState::Unusable:
        break;
    }
    // The guard itself cannot work (no folder to lock in): better two instances than none.
    qWarning("Cannot create the instance lock %s", qPrintable(lockPath()));
    return true;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here belongs to a crashed instance.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        qWarning("Cannot listen at %s: %s", qPrintable(socketPath()),
                 qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
            Q_EMIT activationRequested();
        }
    });
}

void SingleInstance::activateRunning() const
{
    // The first instance may have taken the lock and not be listening yet.
    const QDeadlineTimer deadline(2000);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(500)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
}
