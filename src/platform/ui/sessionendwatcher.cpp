#include "platform/ui/sessionendwatcher.h"

#include <QGuiApplication>
#include <QSessionManager>

SessionEndWatcher::SessionEndWatcher(QObject *parent) : QObject(parent)
{
    connect(&m_signals, &SessionSignalWatcher::sessionEnding, this, &SessionEndWatcher::end);
#ifndef QT_NO_SESSIONMANAGER
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Nothing may close while the session manager waits in this call: end afterwards.
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) {
            QMetaObject::invokeMethod(this, &SessionEndWatcher::end, Qt::QueuedConnection);
        });
    }
#endif
}

void SessionEndWatcher::end()
{
    if (m_ended)
        return;
    m_ended = true;
    Q_EMIT sessionEnding();
}
