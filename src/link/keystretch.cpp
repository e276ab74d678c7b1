#include "link/keystretch.h"

#include "link/pairingcrypto.h"

#include <QMetaObject>
#include <QObject>

TKeyStretch::TKeyStretch(QObject *receiver, const QString &code, const QByteArray &salt,
                         DoneFn done)
{
    // Copies of their own: nothing is shared with the receiver's thread but FKey.
    const QByteArray password = code.toLatin1();
    const QByteArray ownSalt(salt.constData(), salt.size());
    FThread = std::thread([this, receiver, password, ownSalt, done = std::move(done)] {
        const QByteArray key = PairingCrypto::Stretch(QString::fromLatin1(password), ownSalt);
        {
            const std::lock_guard lock(FMutex);
            FKey = QByteArray(key.constData(), key.size());
        }
        // The receiver outlives this thread (its member joins it), and a call posted to it
        // is dropped if it goes before the call runs.
        QMetaObject::invokeMethod(
            receiver,
            [this, done] {
                QByteArray key;
                {
                    const std::lock_guard lock(FMutex);
                    key = FKey;
                }
                done(key);
            },
            Qt::QueuedConnection);
    });
}

TKeyStretch::~TKeyStretch()
{
    FThread.join();
}
