/*
 * Brings the stations' link to life for the main window and tells it when users log off and on.
 * Start makes the link only for a nonzero port; a null m_link means the desk runs without one, and
 * the calls that may come at such a time check for it. PlaceMenu has to come before Start, which
 * looks at the menu bar once.
 */
#include "ui/stations/stationlinksetup.h"

#include "core/stations/accounts.h"
#include "link/linkserver.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/pcpanel.h"
#include "ui/stations/stationlink.h"

#include <QAction>
#include <QMenuBar>

TStationLinkSetup::TStationLinkSetup(TAccounts &accounts, const TSettings &settings,
                                     TPC_Container &panels, QMenu *panelMenu, QWidget *window,
                                     std::function<bool()> administrator, PostStatusFn postStatus)
    : QObject(window), m_accounts(accounts), m_settings(settings), m_panels(panels),
      m_panelMenu(panelMenu), m_window(window), m_administrator(std::move(administrator)),
      m_postStatus(std::move(postStatus))
{}

TStationLinkSetup::~TStationLinkSetup() = default;

void TStationLinkSetup::Start(const QString &settingsPath, const QString &dataFolder)
{
    const quint16 port = TStationLink::LoadPort(settingsPath);
    if (port == 0)
        return;
    // No parent is passed, so m_link alone owns the link and Stop decides when it goes.
    m_link = std::make_unique<TStationLink>(m_accounts, m_settings, m_window, m_administrator,
                                            m_postStatus);
    QString error;
    if (!m_link->Start(dataFolder, port, &error)) {
        m_link.reset();
        MessageBox::error(m_window, QStringLiteral("Stanice nelze připojit: ") + error);
        return;
    }
    // Only paired stations get a mark; the others look as they always did.
    for (const auto &[station, certificate] : m_link->Server().Stations())
        showMark(station);
    m_link->AttachPanelMenu(m_panelMenu, [this] { return m_accounts.Selected(); });
    if (m_menuBar) {
        // The last separator met wins; on a bar without one `before` stays null.
        QAction *before = nullptr;
        for (QAction *action : m_menuBar->actions()) {
            if (action->isSeparator())
                before = action;
        }
        m_link->AttachMenu(m_menuBar, before);
    }
    // The link is the sender, so resetting m_link drops this connection too.
    connect(m_link.get(), &TStationLink::MarkChanged, this, &TStationLinkSetup::showMark);
}

void TStationLinkSetup::Stop()
{
    m_link.reset();
}

void TStationLinkSetup::LoggedOff()
{
    if (m_link)
        m_link->LoggedOff();
}

void TStationLinkSetup::WhileLoggedOff(const std::function<void()> &logonLoop)
{
    // Nothing administrative goes on while nobody is logged on.
    LoggedOff();
    logonLoop();
    LoggedOn();
}

void TStationLinkSetup::LoggedOn()
{
    // A logon ended by the end of the system's session leaves the questions unasked.
    if (m_link && !SessionEnd::ending())
        m_link->LoggedOn();
}

// Needs a running link: it is called from Start's loop and by the link's own signal. A station
// without a panel is passed over.
void TStationLinkSetup::showMark(int station)
{
    if (TPC_Panel *panel = m_panels.Panel(station))
        m_link->ShowMarks(panel, station);
}
