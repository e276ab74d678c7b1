/*
 * Runs the pairing of one station at a time from a dialog. B_ParovatClick opens a session through
 * the station link, and from then on the session's Changed signal drives Refresh, which rebuilds
 * the button, code and status from the session and the server's list of paired stations. The
 * session is held by a QPointer, which turns null if the session is deleted elsewhere. Closing or
 * destroying the page closes the pairing on the server.
 */
#include "ui/stations/pairingpage.h"

#include "core/stations/stationname.h"
#include "link/linkserver.h"
#include "link/pairingsession.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/messagebox.h"
#include "ui/stations/stationlink.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using State = TPairingSession::State;

TPairingPage::TPairingPage(TStationLink &link, const QString &address, QWidget *parent)
    : QDialog(parent), m_link(link)
{
    setObjectName(QStringLiteral("TPairingPage"));
    setWindowTitle(QStringLiteral("Přidat stanici"));
    // The page deletes itself when closed, so it has to be created with new and not touched after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);

    CB_Stanice = new QComboBox(this);
    CB_Stanice->setObjectName(QStringLiteral("CB_Stanice"));
    CB_Stanice->setAccessibleName(QStringLiteral("Stanice"));
    B_Parovat = new QPushButton(this);
    B_Parovat->setObjectName(QStringLiteral("B_Parovat"));
    E_Kod = new QLineEdit(this);
    E_Kod->setObjectName(QStringLiteral("E_Kod"));
    E_Kod->setAccessibleName(QStringLiteral("Kód párování"));
    E_Kod->setReadOnly(true);
    QFont big = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    big.setPointSizeF(big.pointSizeF() * 2);
    E_Kod->setFont(big);
    // Sized from a sample of wide letters, so that a code of that shape fits at the doubled font
    // size.
    E_Kod->setMinimumWidth(
        E_Kod->fontMetrics().horizontalAdvance(QStringLiteral("MMMM-MMMM-MMMMM")));
    L_Stav = new QLabel(this);
    L_Stav->setObjectName(QStringLiteral("L_Stav"));
    L_Stav->setAccessibleName(QStringLiteral("Stav párování"));
    L_Stav->setWordWrap(true);
    auto *hint = new QLabel(
        QStringLiteral("Na stanici spusťte jako root\n  velmorin-agent --pair %1\na zadejte "
                       "kód. Kód platí 10 minut a pro jeden pokus.")
            .arg(address),
        this);
    hint->setObjectName(QStringLiteral("L_Navod"));
    // Selectable, so the command with its address can be copied instead of retyped.
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *form = new QFormLayout;
    auto *stationLabel = new QLabel(QStringLiteral("&Stanice:"), this);
    stationLabel->setBuddy(CB_Stanice);
    auto *codeLabel = new QLabel(QStringLiteral("&Kód:"), this);
    codeLabel->setBuddy(E_Kod);
    form->addRow(stationLabel, CB_Stanice);
    form->addRow(QString(), B_Parovat);
    form->addRow(codeLabel, E_Kod);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zavřít"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("B_Zavrit"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(L_Stav);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    connect(B_Parovat, &QPushButton::clicked, this, &TPairingPage::B_ParovatClick);
    // Picking another station changes the button's caption, which depends on whether that station
    // is paired.
    connect(CB_Stanice, &QComboBox::currentIndexChanged, this, &TPairingPage::Refresh);
    // Fills the list with signals blocked, which leaves the first station selected.
    ShowStations();
    // The first station that is not paired yet.
    for (int i = 0; i < CB_Stanice->count(); ++i) {
        if (!m_link.Server().Stations().count(CB_Stanice->itemData(i).toInt())) {
            CB_Stanice->setCurrentIndex(i);
            break;
        }
    }
    // Needed even after the loop: if station 1 is the first unpaired one, index 0 is already
    // current, no signal comes and Refresh would not have run yet.
    Refresh();
}

// Covers a page destroyed without going through done(), for example together with its parent.
TPairingPage::~TPairingPage()
{
    if (m_session)
        m_link.Server().ClosePairing();
}

// Rebuilds the list so that the paired notes are current, and keeps the selected station. Station
// k stands at index k - 1 and carries k as its data; other methods read that number, not the
// index.
void TPairingPage::ShowStations()
{
    // An empty list gives 0 here, as on the first call, and then the selection is not restored.
    const int current = CB_Stanice->currentData().toInt();
    // Clearing and filling the list would otherwise signal index changes to Refresh, which calls
    // this method again while the session is in the Paired state, without end.
    const QSignalBlocker quiet(CB_Stanice);
    CB_Stanice->clear();
    for (int k = 1; k <= m_link.StationCount(); ++k) {
        const bool paired = m_link.Server().Stations().count(k) > 0;
        CB_Stanice->addItem(
            paired ? QStringLiteral("%1 (spárován)").arg(StationName(k)) : StationName(k), k);
    }
    // Station 3, for example, goes back to index 2.
    if (current > 0)
        CB_Stanice->setCurrentIndex(current - 1);
}

void TPairingPage::B_ParovatClick()
{
    // No selection yields 0, which is below the first station number.
    const int station = CB_Stanice->currentData().toInt();
    if (station < 1)
        return;
    // A question only from the administrator's own press: the old pin holds until a new
    // pairing is finished.
    if (m_link.Server().Stations().count(station) &&
        !MessageBox::askYesNo(this,
                              QStringLiteral("%1 je již spárován. Znovu spárovat? Dosavadní "
                                             "párování platí, dokud se nové nedokončí.")
                                  .arg(StationName(station)),
                              QMessageBox::No))
        return;
    m_session = m_link.OpenPairing(station);
    if (!m_session)
        return;
    connect(m_session, &TPairingSession::Changed, this, &TPairingPage::Refresh);
    // Shows the session's present state at once, without waiting for its first Changed.
    Refresh();
}

// Derives everything shown from the current state and keeps none of its own, so it can be called
// at any time and repeatedly. An ended session stays in m_session, which keeps its result on
// screen until another pairing is opened.
void TPairingPage::Refresh()
{
    const int selected = CB_Stanice->currentData().toInt();
    B_Parovat->setText(m_link.Server().Stations().count(selected) ? QStringLiteral("Znovu spárovat")
                                                                  : QStringLiteral("Spárovat"));
    // While a session runs, neither another station nor another pairing can be chosen; both
    // controls come back once it has ended.
    const bool running = m_session && !m_session->Ended();
    B_Parovat->setEnabled(!running);
    CB_Stanice->setEnabled(!running);
    // Filled only in the Open and Contacted states, so the code disappears from the field as soon
    // as the session is paired, fails, expires or is cancelled.
    QString code;
    QString status;
    if (m_session) {
        // The name comes from the session, not from the list, because the selection may move to
        // another station once the session has ended.
        const QString name = StationName(m_session->Station());
        switch (m_session->Status()) {
        case State::Preparing:
            status = QStringLiteral("Připravuji kód pro %1…").arg(name);
            break;
        case State::Open:
            code = m_session->Code();
            status = QStringLiteral("Čeká se na %1. Kód platí do %2.")
                         .arg(name, FormatLongTime(m_session->ValidUntil().time()));
            break;
        case State::Contacted:
            code = m_session->Code();
            // Both values go into one arg() call, so a percent sign in the first is not taken for
            // a place marker of the second.
            status =
                QStringLiteral("Stanice %1 ověřuje kód pro %2…").arg(m_session->Detail(), name);
            break;
        case State::Paired:
            status = QStringLiteral("%1 je spárován.").arg(name);
            // The newly paired station gets its note in the list.
            ShowStations();
            break;
        case State::WrongCode:
            status = QStringLiteral("Nesprávný kód. Párování %1 skončilo; zahajte nové.").arg(name);
            break;
        case State::Expired:
            status = QStringLiteral("Platnost kódu vypršela. Zahajte nové párování.");
            break;
        case State::Cancelled:
            status = QStringLiteral("Párování zrušeno.");
            break;
        case State::Failed:
            status = QStringLiteral("Párování se nezdařilo: %1").arg(m_session->Detail());
            break;
        }
    }
    E_Kod->setText(code);
    // Announced only when the text differs, so a refresh caused by picking a station does not
    // repeat an unchanged status to a screen reader.
    if (L_Stav->text() != status) {
        L_Stav->setText(status);
        QAccessibleEvent changed(L_Stav, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// The Zavřít button and the window's own close both arrive here through reject(). A session that
// has already ended is left alone.
void TPairingPage::done(int result)
{
    // Closed, the page ends what it opened.
    if (m_session && !m_session->Ended())
        m_link.Server().ClosePairing();
    QDialog::done(result);
}
