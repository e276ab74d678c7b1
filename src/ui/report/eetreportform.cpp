/*
 * Shows one day's sales from the EET journal, sends what waits and tests the settings. A changed
 * day or an outcome signal from the desk leads to Reload, which reads the journal on a thread and
 * hands the state to Fill back in the interface thread. The buttons only ask the desk to work; its
 * signals bring the results. The desk is held by reference, so it must outlive the dialog.
 */
#include "ui/report/eetreportform.h"

#include "ui/eet/eetdesk.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString stateText(const TEetSaleRecord &sale)
{
    switch (sale.status) {
    case TEetStatus::Confirmed:
        return QStringLiteral("POK %1").arg(sale.pok);
    case TEetStatus::Refused:
        // The error text goes in last, so a percent sign with a digit inside it is not taken for a
        // place still to be filled.
        return QStringLiteral("odmítnuto (kód %1): %2").arg(sale.errorCode).arg(sale.errorText);
    case TEetStatus::Waiting:
        break;
    }
    // A waiting sale leaves the switch and ends here; the error text is added only when there is
    // one, so no bare colon is shown.
    return sale.errorText.isEmpty() ? QStringLiteral("čeká")
                                    : QStringLiteral("čeká: %1").arg(sale.errorText);
}

} // namespace

TEetReportForm::TEetReportForm(QWidget *owner, TEetDesk &desk, const QString &journal)
    : QDialog(owner), m_desk(desk), m_journal(journal)
{
    setObjectName(QStringLiteral("EetReportForm"));
    setWindowTitle(QStringLiteral("EET"));
    DE_Den = new QDateEdit(QDate::currentDate(), this);
    DE_Den->setObjectName(QStringLiteral("DE_Den"));
    DE_Den->setCalendarPopup(true);
    DE_Den->setAccessibleName(QStringLiteral("Den"));
    auto *dayLabel = new QLabel(QStringLiteral("&Den:"), this);
    dayLabel->setBuddy(DE_Den);
    TV_Trzby = new QTreeWidget(this);
    TV_Trzby->setObjectName(QStringLiteral("TV_Trzby"));
    TV_Trzby->setAccessibleName(QStringLiteral("Tržby dne"));
    TV_Trzby->setRootIsDecorated(false);
    TV_Trzby->setHeaderLabels({QStringLiteral("Doklad"), QStringLiteral("Čas"),
                               QStringLiteral("Částka"), QStringLiteral("Pokusů"),
                               QStringLiteral("Stav")});
    TV_Trzby->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    B_Odeslat = new QPushButton(QStringLiteral("&Odeslat nyní"), this);
    B_Odeslat->setObjectName(QStringLiteral("B_Odeslat"));
    B_Odeslat->setToolTip(QStringLiteral("Odešle hned vše, co čeká, a vybranou odmítnutou tržbu"));
    B_Overit = new QPushButton(QStringLiteral("O&věřit nastavení"), this);
    B_Overit->setObjectName(QStringLiteral("B_Overit"));
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("B_Zavrit"));
    L_Vysledek = new QLabel(this);
    L_Vysledek->setObjectName(QStringLiteral("L_Vysledek"));
    // The desk's answer is shown letter for letter; with the label's automatic format, text that
    // looks like markup would be rendered.
    L_Vysledek->setTextFormat(Qt::PlainText);
    L_Vysledek->setWordWrap(true);
    L_Vysledek->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *top = new QHBoxLayout;
    top->addWidget(dayLabel);
    top->addWidget(DE_Den);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Odeslat);
    buttons->addWidget(B_Overit);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TV_Trzby);
    layout->addWidget(L_Vysledek);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(DE_Den, &QDateEdit::dateChanged, this, &TEetReportForm::Reload);
    connect(B_Odeslat, &QPushButton::clicked, this, &TEetReportForm::B_OdeslatClick);
    // The button stays disabled until the desk emits verified, so this window has one verification
    // under way at a time.
    connect(B_Overit, &QPushButton::clicked, this, [this] {
        B_Overit->setEnabled(false);
        L_Vysledek->setText(QStringLiteral("Ověřuji nastavení…"));
        m_desk.Verify();
    });
    // The answer only fills the window: nothing modal comes from the network.
    connect(&m_desk, &TEetDesk::verified, this, [this](bool, const QString &text) {
        B_Overit->setEnabled(true);
        L_Vysledek->setText(text);
    });
    connect(&m_desk, &TEetDesk::outcome, this, &TEetReportForm::Reload);
    Reload();
}

// The form lives on the stack and exec() blocks until it is closed; a reading still running then
// finds its pointer null and is dropped.
void TEetReportForm::Execute(QWidget *owner, TEetDesk &desk, const QString &journal)
{
    TEetReportForm form(owner, desk, journal);
    form.exec();
}

// Each call takes the next number and starts its own thread; earlier threads are not stopped,
// their results are ignored. If readings 2 and 3 overlap and 2 ends last, its 2 no longer equals
// m_reading, which is 3, and the list keeps the newer state.
void TEetReportForm::Reload()
{
    // The journal of a whole year is read on a thread; the last reading asked for is shown.
    const int reading = ++m_reading;
    // The thread only carries this pointer along; it is tested in the interface thread, where the
    // form is also destroyed, so the form cannot vanish between the test and the Fill.
    QPointer<TEetReportForm> form(this);
    QThread *thread = QThread::create([form, reading, path = m_journal] {
        EetJournal::TReadResult read = EetJournal::Read(path);
        // The application object is the receiver because it outlives the form; the queued call
        // runs in its thread, where widgets may be touched.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [form, reading, state = std::move(read.state)] {
                if (form && form->m_reading == reading)
                    form->Fill(state);
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TEetReportForm::Fill(const TEetJournalState &state)
{
    // The key is copied before clear(), which deletes the items; the loop below selects the sale
    // again if it is still among the day's rows.
    const QString selected = TV_Trzby->currentItem() ? TV_Trzby->currentItem()->text(0) : QString();
    TV_Trzby->clear();
    const QDate day = DE_Den->date();
    for (const TEetSaleRecord &sale : state.sales()) {
        const QDateTime time = sale.saleTime();
        // The day is compared in local time: a sale at 23:30 UTC on 31 May belongs to 1 June where
        // the clock is two hours ahead.
        if (time.toLocalTime().date() != day)
            continue;
        auto *item = new QTreeWidgetItem(
            TV_Trzby, {sale.key, time.toLocalTime().toString(QStringLiteral("H:mm:ss")),
                       sale.celkTrzba, QString::number(sale.attempts), stateText(sale)});
        // The status is kept in the first column's user data, so B_OdeslatClick can test it
        // without parsing the shown text.
        item->setData(0, Qt::UserRole, int(sale.status));
        if (sale.status != TEetStatus::Confirmed)
            item->setForeground(4, sale.status == TEetStatus::Refused ? Qt::red : Qt::darkYellow);
        if (sale.key == selected)
            TV_Trzby->setCurrentItem(item);
    }
}

void TEetReportForm::B_OdeslatClick()
{
    // Only a selected row with the refused status is handed over by its key; with no selection, or
    // another status, the click just sends what waits.
    if (const QTreeWidgetItem *item = TV_Trzby->currentItem();
        item && item->data(0, Qt::UserRole).toInt() == int(TEetStatus::Refused))
        m_desk.ResendRefused(item->text(0));
    m_desk.SendNow();
    // This only says that sending was asked for; the results appear in the list when outcome
    // triggers Reload.
    L_Vysledek->setText(QStringLiteral("Odesílám čekající tržby…"));
}
