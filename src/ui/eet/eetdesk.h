#pragma once

#include "core/eet/eetjournal.h"
#include "core/eet/eetsale.h"
#include "core/eet/eetsettings.h"
#include "eet/eetsender.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThread>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QWidget;
class QTimer;

// The desk's side of the registration: starts the one sender on its thread when [EET] is on,
// writes each sale into the EET journal before it is handed over, and keeps the status bar's
// mark. Off, it makes no thread, writes nothing and shows nothing.
class TEetDesk : public QObject
{
    Q_OBJECT
public:
    static constexpr int RedAfterHours = 24;
    static constexpr int BoxAfterHours = 40;
    static constexpr int CertificateWarningDays = 21;

    // `folder`: the data folder, with the EET journal and the till's certificate.
    TEetDesk(const QString &folder, const TEetSettings &settings, QObject *parent = nullptr);
    ~TEetDesk() override;

    // The one the main window made; null while there is none.
    static TEetDesk *Current();

    const TEetSettings &Settings() const { return m_settings; }
    bool Enabled() const { return m_settings.Zapnuto; }
    // New settings or a new certificate; on and off take effect at once.
    void Reconfigure(const TEetSettings &settings);

    struct TRegistration
    {
        QString key;   // empty: nothing registered (off, or refused here)
        QString error; // why a sale with EET on could not be registered
    };
    // Writes the sale's Data into the EET journal (synced) and hands it to the sender, whose first
    // attempt leaves at once. The journals of the bill must hold it already.
    TRegistration Register(const TEetSale &sale);
    // The POK that came for a sale in this run; empty while none.
    QString PokOf(const QString &key) const { return m_poks.value(key); }
    // Whether a POK or a refusal came for the sale in this run.
    bool Answered(const QString &key) const { return m_answered.contains(key); }

    void SendNow();
    void ResendRefused(const QString &key);
    void Verify();

    // The mark "EET: čeká N tržeb" in the status bar, red after 24 hours, and the certificate's
    // and refusals' warnings beside it.
    void AttachStatusBar(QStatusBar *bar);
    QString StatusText() const;
    bool StatusRed() const;
    // "EET" in the reports menu while registration is on; the window it opens belongs to `owner`.
    void AttachReportMenu(QMenu *menu, QWidget *owner);
    // Both of the above for the main window, and the start's box over it once it is shown.
    void AttachWindow(QMainWindow *window, QMenu *reports);
    // What the start must say in a box: sales waiting for more than 40 hours; empty otherwise.
    QString StartWarning() const;
    // What the start added to the EET journal from bills.csv, for the status line; empty if none.
    QString StartNotice() const { return m_startNotice; }

signals:
    void outcome(const TEetOutcome &outcome);
    void verified(bool ok, const QString &text);
    void waitingChanged();

private:
    void startSender();
    void stopSender();
    void refreshMark();
    void refreshMarkTimer();
    void checkCertificate();
    void showMenu();
    void addMissingSales(TEetJournalState &state, const QDateTime &now);
    void markOff();

    QString m_folder;
    QString m_journal;
    TEetSettings m_settings;
    QThread m_thread;
    TEetSender *m_sender = nullptr;
    QHash<QString, QString> m_poks;
    QSet<QString> m_answered;
    int m_waiting = 0;
    QDateTime m_oldest;
    QString m_certificateWarning;
    QString m_startNotice;
    QString m_problem; // the last refusal or problem of our side, until the next POK
    QStatusBar *m_bar = nullptr;
    QLabel *m_mark = nullptr;
    QTimer *m_markTimer = nullptr;
    QMenu *m_menu = nullptr;
    QWidget *m_owner = nullptr;
    QAction *m_action = nullptr;
};
