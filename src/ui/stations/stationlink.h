#pragma once

#include "core/stationlink/stationlinkstate.h"
#include "platform/core/fileio.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QAction;
class QHostAddress;
class QMenu;
class QMenuBar;
class QWidget;
class TPairingPage;
class TPairingSession;
class TAccounts;
class TLinkServer;
struct TSettings;

// The desk's side of the stations' link: the server, the sessions' steps passed on to it, the
// amount pushed to each running station, the pairing page and the staff's reboot question. Made
// only when settings.ini names a port ([Stanice] Port=); without it the desk is as it always was.
class TStationLink : public QObject
{
    Q_OBJECT

public:
    using PostStatusFn = std::function<void(const QString &)>;

    // [Stanice] Port= of settings.ini: the port the desk listens on, 0 (off) when missing or not
    // a port number.
    static quint16 LoadPort(const QString &settingsPath);

    // `administrator` tells whether the user logged on now may pair a station.
    TStationLink(TAccounts &accounts, const TSettings &settings, QWidget *window,
                 std::function<bool()> administrator, PostStatusFn postStatus,
                 QObject *parent = nullptr);
    ~TStationLink() override;

    // Reads or makes the desk's certificate and the paired stations in `dataFolder`, takes over
    // the open accounts (restored from restore.dat) and listens; false with `error` otherwise.
    bool Start(const QString &dataFolder, quint16 port, QString *error);
    TLinkServer &Server() { return *FServer; }
    // The link that runs in this desk, if any: the settings page lists and removes through it.
    static TStationLink *Current();
    // Forgets a station at once and in stations.pem; the file's failure is returned.
    FileResult Unpair(int station);
    TStationLinkState::Mark LinkMark(int station) const;
    TStationLinkState::LockState Lock(int station) const;
    // Puts the station's link mark and lock mark on its panel, or brings them up to date.
    void ShowMarks(QWidget *panel, int station) const;
    // Adds the link's entries to a panel's menu ("Odemknout stanici", "Zpráva na stanici…"),
    // shown for the station `selected` gives while the menu opens.
    void AttachPanelMenu(QMenu *menu, std::function<int()> selected);
    // Sends a paired, linked station the staff's text for its window.
    void SendText(int station, const QString &text);

    // Adds "Stanice › Přidat stanici…" to the bar, before `before`; only an administrator may
    // use it.
    void AttachMenu(QMenuBar *bar, QAction *before);
    // The pairing page, opened or raised; refused unless an administrator is logged on.
    TPairingPage *OpenPairingPage();
    // Opens a pairing of `station` (the page's "Spárovat"); null unless an administrator is
    // logged on.
    TPairingSession *OpenPairing(int station);
    // Nobody is logged on now: the page closes, an open pairing ends, and a station's question
    // waits for the next user.
    void LoggedOff();
    // Someone is logged on again: the questions that waited are asked.
    void LoggedOn();
    int StationCount() const;

signals:
    void MarkChanged(int station);

private:
    void PushPrices();
    void PairingRefused(const QHostAddress &peer);
    void AskReboot(int station, const QString &account);
    void Tell(int station, TStationLinkState::Notice notice);
    void AskText(int station);

    TAccounts &m_accounts;
    const TSettings &m_settings;
    QWidget *m_window;
    std::function<bool()> m_administrator;
    PostStatusFn m_postStatus;
    QString FPairingsPath;
    std::unique_ptr<TLinkServer> FServer;
    QTimer FPrices;
    QPointer<TPairingPage> FPage;
    bool FLoggedOff = false;
    // Reboot questions that came while nobody was logged on: station, account.
    std::vector<std::pair<int, QString>> FWaitingQuestions;
    std::set<int> FAsking; // stations whose reboot question is on screen
    // Requests nobody opened: one event a minute at most, with how many came.
    QElapsedTimer FRefusedLogged;
    int FRefused = 0;
};
