/*
 * Edits the port for the stations and lists the paired stations with their certificate
 * fingerprints. The pairings come from the running TStationLink when there is one and from the
 * pairings file otherwise, and a removal goes the same way. A removal is carried out at once,
 * while a new port waits for Save, which the settings dialog calls as it closes.
 */
#include "ui/settings/stationspage.h"

#include "core/settings/settingsevents.h"

#include "core/stations/stationname.h"
#include "link/linkidentity.h"
#include "link/linkserver.h"
#include "link/pairings.h"
#include "platform/core/inifile.h"
#include "platform/ui/fieldcaption.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateedit.h"
#include "ui/stations/stationlink.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("Stanice");
const QString PortKey = QStringLiteral("Port");
} // namespace

TStationsPage::TStationsPage(const QString &settingsPath, const QString &pairingsPath,
                             QWidget *parent)
    : QWidget(parent), m_settingsPath(settingsPath), m_pairingsPath(pairingsPath)
{
    setObjectName(QStringLiteral("TS_Stanice"));
    auto *portLabel = new QLabel(QStringLiteral("Port pro stanice (0 = vypnuto):"), this);
    QFont bold = portLabel->font();
    bold.setBold(true);
    portLabel->setFont(bold);
    JVVE_StationPort = new TValidateEdit(TValidateEdit::Kind::Integer, this);
    JVVE_StationPort->setObjectName(QStringLiteral("JVVE_StationPort"));
    NameByCaption(portLabel, JVVE_StationPort);
    JVVE_StationPort->setMinimum(0);
    // 65535 is the highest port number there is, and five characters are enough to type it.
    JVVE_StationPort->setMaximum(65535);
    JVVE_StationPort->setMaxLength(5);
    JVVE_StationPort->setFixedWidth(60);
    JVVE_StationPort->setValue(TStationLink::LoadPort(m_settingsPath));
    // Kept as text, since Save decides by comparing texts whether the port was changed.
    m_loadedPort = JVVE_StationPort->text();

    TV_Stanice = new QTreeWidget(this);
    TV_Stanice->setObjectName(QStringLiteral("TV_Stanice"));
    TV_Stanice->setHeaderLabels({QStringLiteral("Stanice"), QStringLiteral("Otisk certifikátu")});
    TV_Stanice->setRootIsDecorated(false);
    // The fingerprint is compared character by character with the station's: never cut short,
    // the list scrolls instead.
    TV_Stanice->header()->setStretchLastSection(false);
    TV_Stanice->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    B_Odebrat = new QPushButton(QStringLiteral("Odebrat"), this);
    B_Odebrat->setObjectName(QStringLiteral("B_Odebrat"));
    connect(B_Odebrat, &QPushButton::clicked, this, &TStationsPage::B_OdebratClick);
    // The button works only while a station is selected.
    connect(TV_Stanice, &QTreeWidget::itemSelectionChanged, this,
            [this] { B_Odebrat->setEnabled(!TV_Stanice->selectedItems().isEmpty()); });

    auto *portRow = new QHBoxLayout;
    portRow->addWidget(portLabel);
    portRow->addWidget(JVVE_StationPort);
    portRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Odebrat);
    auto *layout = new QVBoxLayout(this);
    // The dialog is small: every pixel goes to the list.
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(4);
    layout->addLayout(portRow);
    layout->addWidget(TV_Stanice);
    layout->addLayout(buttons);
    // Comes after the list and the button are made, because it fills the one and disables the
    // other.
    Fill();
}

// Rebuilds the list from scratch; clear deletes the old items, so no pointer to one may be kept
// across this call.
void TStationsPage::Fill()
{
    TV_Stanice->clear();
    Pairings::TMap stations;
    // A running link is asked for its own pairings; the file is read only when there is no link.
    if (TStationLink *link = TStationLink::Current()) {
        stations = link->Server().Stations();
    } else {
        QString error;
        stations = Pairings::Load(m_pairingsPath, &error);
        if (!error.isEmpty())
            MessageBox::error(this, error);
    }
    for (const auto &[station, certificate] : stations) {
        const QString fingerprint = LinkIdentity::Fingerprint(certificate);
        auto *item = new QTreeWidgetItem(TV_Stanice, {StationName(station), fingerprint});
        // The column shows a name, so the station's number travels with the item for
        // B_OdebratClick to read back.
        item->setData(0, Qt::UserRole, station);
        item->setToolTip(1, fingerprint);
    }
    // The new list has no selection, and the selection handler runs only on a change, so the
    // button is set here as well.
    B_Odebrat->setEnabled(false);
}

void TStationsPage::B_OdebratClick()
{
    const QList<QTreeWidgetItem *> selected = TV_Stanice->selectedItems();
    if (selected.isEmpty())
        return;
    // The number is copied out of the item now, because Fill deletes the items at the end. The
    // tree allows a single selection by default, so the first item is the only one.
    const int station = selected.first()->data(0, Qt::UserRole).toInt();
    // Pairing again means a walk to the station with its root password.
    if (!MessageBox::askYesNo(this,
                              QStringLiteral("Odebrat stanici %1? Znovu se spáruje jen příkazem "
                                             "velmorin-agent --pair na stanici.")
                                  .arg(StationName(station)),
                              QMessageBox::No))
        return;
    FileResult removed;
    if (TStationLink *link = TStationLink::Current()) {
        removed = link->Unpair(station);
    } else {
        QString error;
        Pairings::TMap stations = Pairings::Load(m_pairingsPath, &error);
        stations.erase(station);
        // The file is written only after it was read without an error; otherwise a failed read
        // could replace the pairings with an incomplete list.
        removed =
            error.isEmpty() ? Pairings::Save(m_pairingsPath, stations) : FileResult::failure(error);
    }
    if (!removed)
        MessageBox::error(this, removed.error);
    // Runs after a failure too, so the list shows what is really paired and not what was asked
    // for.
    Fill();
}

void TStationsPage::Save()
{
    JVVE_StationPort->commit();
    // An unchanged port leaves the file untouched and writes nothing to the log.
    if (JVVE_StationPort->text() == m_loadedPort)
        return;
    IniFile ini(m_settingsPath);
    // The file is loaded before one key is changed, so that saving keeps its other entries; if
    // loading fails, nothing is written.
    FileResult saved = ini.load();
    if (saved) {
        ini.writeString(Section, PortKey, QString::number(int(JVVE_StationPort->value())));
        saved = ini.save();
    }
    if (!saved) {
        // m_loadedPort keeps the old text here, so a later Save would see the change again and
        // retry.
        MessageBox::error(this, saved.error);
        return;
    }
    // Logged only after a successful save, and before m_loadedPort is replaced, as the entry needs
    // the old value.
    LogSettingChanged(QStringLiteral("Stanice/Port"), m_loadedPort, JVVE_StationPort->text());
    m_loadedPort = JVVE_StationPort->text();
}
