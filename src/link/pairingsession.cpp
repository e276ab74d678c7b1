/*
 * Holds one pairing attempt from its fresh code to its end. The key is derived through TKeyStretch
 * while the state is Preparing, and its callback opens the session. State changes go through Set,
 * which announces them with Changed.
 */
#include "link/pairingsession.h"

#include "link/keystretch.h"
#include "link/pairingcrypto.h"

TPairingSession::TPairingSession(int station, int validMs, QObject *parent)
    : QObject(parent), FStation(station), FCode(PairingCrypto::NewCode()),
      FSalt(PairingCrypto::NewSalt()), FValidUntil(QDateTime::currentDateTime().addMSecs(validMs))
{
    FExpiry.setSingleShot(true);
    connect(&FExpiry, &QTimer::timeout, this, [this] { Finish(State::Expired); });
    // The time runs from creation, so deriving the key uses up part of it.
    FExpiry.start(validMs);
    FStretch = std::make_unique<TKeyStretch>(this, FCode, FSalt, [this](const QByteArray &key) {
        FKey = key;
        // A session that ended while the key was being derived is not opened again.
        if (FState != State::Preparing)
            return;
        if (FKey.isEmpty())
            Set(State::Failed, QStringLiteral("Klíč párování nelze odvodit."));
        else
            Set(State::Open, QString());
    });
}

TPairingSession::~TPairingSession() = default;

void TPairingSession::Set(State state, const QString &detail)
{
    FState = state;
    FDetail = detail;
    if (Ended()) {
        FExpiry.stop();
        // Nothing of the code is kept once it can no longer be used.
        FKey.fill('\0');
        FKey.clear();
    }
    emit Changed();
}

void TPairingSession::Contact(const QString &peer)
{
    if (Accepting())
        Set(State::Contacted, peer);
}

void TPairingSession::Uncontact()
{
    if (FState == State::Contacted)
        Set(State::Open, QString());
}

QByteArray TPairingSession::Check(const QByteArray &proof, const QByteArray &transcript)
{
    if (!Accepting())
        return {};
    // Used, right or wrong: whatever comes next is not a second attempt.
    FUsed = true;
    // A right proof leaves the state alone: the server calls Finish once the pairing is stored.
    if (!PairingCrypto::SameProof(proof, PairingCrypto::StationProof(FKey, transcript))) {
        Set(State::WrongCode, QString());
        return {};
    }
    return PairingCrypto::CounterProof(FKey, transcript, FStation);
}

// The first ending stands; a later Cancelled or Expired does not overwrite it.
void TPairingSession::Finish(State state, const QString &detail)
{
    if (!Ended())
        Set(state, detail);
}
