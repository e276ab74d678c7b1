#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QMenuBar;
class QWidget;
class TAccounts;
class TPC_Container;
class TStationLink;
struct TSettings;

// Sets the stations' link up for the main window: started when settings.ini names its port, a
// link mark and lock mark on every paired station's panel, the link's entries in the panel menu,
// and the menu "Stanice" with its pairing page.
class TStationLinkSetup : public QObject
{
    Q_OBJECT

public:
    using PostStatusFn = std::function<void(const QString &)>;

    TStationLinkSetup(TAccounts &accounts, const TSettings &settings, TPC_Container &panels,
                      QMenu *panelMenu, QWidget *window, std::function<bool()> administrator,
                      PostStatusFn postStatus);
    ~TStationLinkSetup() override;

    // Without a port the desk is as it always was; a link that cannot start is reported and left
    // off.
    void Start(const QString &settingsPath, const QString &dataFolder);
    // Ends the link before the accounts it drives go.
    void Stop();
    // "Stanice" goes on `bar` before its last separator (the help menu's), when the link runs.
    void PlaceMenu(QMenuBar *bar) { m_menuBar = bar; }
    // Nobody is logged on now: nothing administrative stays open; and someone is again.
    void LoggedOff();
    void LoggedOn();
    // Runs the log-off's logon loop with the link told that nobody is logged on meanwhile.
    void WhileLoggedOff(const std::function<void()> &logonLoop);

private:
    void showMark(int station);

    TAccounts &m_accounts;
    const TSettings &m_settings;
    TPC_Container &m_panels;
    QMenu *m_panelMenu;
    QWidget *m_window;
    std::function<bool()> m_administrator;
    PostStatusFn m_postStatus;
    QMenuBar *m_menuBar = nullptr;
    std::unique_ptr<TStationLink> m_link;
};
