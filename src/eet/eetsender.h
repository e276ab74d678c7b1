#pragma once

#include "core/eet/eetenvelope.h"
#include "core/eet/eetjournal.h"
#include "core/eet/eetsettings.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class TEetSigner;

// What became of one sale, told to the desk.
struct TEetOutcome
{
    QString key;
    TEetStatus status = TEetStatus::Waiting;
    QString pok;
    int code = 0;
    QString text; // the service's text, or why nothing came
    QStringList warnings;
};
Q_DECLARE_METATYPE(TEetOutcome)

// The one sender of the desk: lives on a thread of its own, where it signs, sends over HTTPS and
// journals every attempt before it leaves. The journal's lines are its memory: what waits after a
// restart is sent again, with the same Data, a new uuid and prvni_zaslani=false.
//
// Every slot is called through a queued connection from the desk's thread.
class TEetSender : public QObject
{
    Q_OBJECT
public:
    // `folder`: the data folder holding the journal and the till's certificate.
    explicit TEetSender(const QString &folder);
    ~TEetSender() override;

    static constexpr int TransferTimeoutSeconds = 20;
    // How long an attempt waits for its answer before it counts as unanswered; before start().
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }

public slots:
    // Reads the journal and the certificate and sends whatever waits; first on the thread.
    void start(const TEetSettings &settings);
    // New settings or a new certificate: the next attempts use them.
    void configure(const TEetSettings &settings);
    // A sale whose line the desk has appended to the journal; its first attempt leaves now.
    void submit(const QString &key, const QString &datTrzby, const QString &celkTrzba,
                const QByteArray &data);
    // Every waiting sale, at once.
    void sendNow();
    // A refused sale, with Data made again from the current settings: a new sale with a new first
    // attempt when the settings changed its Data, else the same sale sent once more.
    void resendRefused(const QString &key);
    // One message in verification mode, which registers nothing.
    void verify();

signals:
    void outcome(const TEetOutcome &outcome);
    void waitingChanged(int count, const QDateTime &oldest);
    void verified(bool ok, const QString &text);
    // A problem of our own side: no certificate, a journal that cannot be written.
    void problem(const QString &text);

private:
    void attempt(const QString &key);
    void post(const QByteArray &message, const std::function<void(QNetworkReply *)> &done);
    void record(const QByteArray &line);
    void finished(const QString &key, const QString &uuid, QNetworkReply *reply);
    void schedule();
    void tellWaiting();
    bool ensureSigner();
    void checkAuthorities();
    // The signed message of one attempt; its header's uuid_zpravy and dat_odesl in `header`.
    QByteArray message(const QByteArray &data, bool first, bool overeni, TEetHeader *header,
                       QString *error);

    QString m_folder;
    QString m_journal;
    TEetSettings m_settings;
    TEetJournalState m_state;
    std::unique_ptr<TEetSigner> m_signer;
    QString m_signerError;
    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_timer = nullptr;
    QSet<QString> m_inFlight;
    int m_transferTimeout = TransferTimeoutSeconds * 1000;
};
