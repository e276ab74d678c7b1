#pragma once

#include "core/threading/uithreadcall.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <thread>

class QObject;

// The pairing code stretched by scrypt on a thread of its own: it takes a noticeable moment, and
// neither the desk nor the agent may stall on it. `done` runs on `receiver`'s thread with the key
// (empty when libcrypto failed). The receiver owns this object, whose end waits for the thread.
class TKeyStretch
{
public:
    using DoneFn = std::function<void(const QByteArray &key)>;

    TKeyStretch(QObject *receiver, const QString &code, const QByteArray &salt, DoneFn done);
    ~TKeyStretch();
    TKeyStretch(const TKeyStretch &) = delete;
    TKeyStretch &operator=(const TKeyStretch &) = delete;

private:
    std::mutex FMutex;
    QByteArray FKey;
    // Takes `done` to the receiver's thread; a call still queued goes with this object.
    TUiThreadCall FCalls;
    std::thread FThread;
};
