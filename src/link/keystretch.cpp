#include "link/keystretch.h"

#include "link/pairingcrypto.h"

#include <QObject>
#include <QThread>

TKeyStretch::TKeyStretch(QObject *receiver, const QString &code, const QByteArray &salt,
                         DoneFn done)
{
    // Copies of their own: nothing is shared with the receiver's thread but FKey.
    const QByteArray password = code.toLatin1();
    const QByteArray ownSalt(salt.constData(), salt.size());
    FCalls.moveToThread(receiver->thread());
    FThread = std::thread([this, receiver, password, ownSalt, done = std::move(done)] {
        const QByteArray key = PairingCrypto::Stretch(QString::fromLatin1(password), ownSalt);
        {
            const std::lock_guard lock(FMutex);
            FKey = QByteArray(key.constData(), key.size());
        }
        // The receiver outlives this object (its member joins the thread), and a call posted
        // through FCalls is dropped if this object goes before the call runs.
        FCalls.Post([this, done] {
            QByteArray key;
            {
                const std::lock_guard lock(FMutex);
                key = FKey;
            }
            done(key);
        });
    });
}

TKeyStretch::~TKeyStretch()
{
    FThread.join();
}
