#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>

class TKeyStretch;

// One pairing the desk opened for a station: its one-time code, valid for a while and for one
// attempt. The key is stretched on a worker thread; the pairing is open once it is ready.
class TPairingSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int ValidMs = 10 * 60 * 1000;

    enum class State
    {
        Preparing,
        Open,
        // A station asked and was given the salt: its proof is awaited.
        Contacted,
        Paired,
        WrongCode,
        Expired,
        Cancelled,
        Failed,
    };

    explicit TPairingSession(int station, int validMs = ValidMs, QObject *parent = nullptr);
    ~TPairingSession() override;

    int Station() const { return FStation; }
    QString Code() const { return FCode; }
    State Status() const { return FState; }
    bool Accepting() const
    {
        return !FUsed && (FState == State::Open || FState == State::Contacted);
    }
    bool Ended() const { return FState > State::Contacted; }
    QDateTime ValidUntil() const { return FValidUntil; }
    // Contacted: the station's address; Failed: the reason.
    QString Detail() const { return FDetail; }
    QByteArray Salt() const { return FSalt; }

    void Contact(const QString &peer);
    // No station is waiting for the salt any more.
    void Uncontact();
    // The one attempt: the station's proof over the transcript as the desk saw it. The desk's
    // proof when it matches (the caller then finishes the pairing); empty, and the pairing
    // over, when it does not.
    QByteArray Check(const QByteArray &proof, const QByteArray &transcript);
    // Ends an open pairing; an ended one stays as it ended.
    void Finish(State state, const QString &detail = QString());

signals:
    void Changed();

private:
    void Set(State state, const QString &detail);

    int FStation;
    QString FCode;
    QByteArray FSalt;
    QByteArray FKey;
    bool FUsed = false;
    State FState = State::Preparing;
    QString FDetail;
    QDateTime FValidUntil;
    QTimer FExpiry;
    std::unique_ptr<TKeyStretch> FStretch;
};
