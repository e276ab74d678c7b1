/*
 * Shows one day of the event log in a table that can be sorted, filtered by kind and user, and
 * saved as CSV, and reports whether the log's chain holds. Two worker threads do the long reads:
 * m_load, started anew for each day, and m_check, run once per window. Neither touches widgets;
 * both post their results through m_ui. A day travels from showDay to the index and the scan, then
 * in batches to RowsRead, and ends in DayRead. Before m_load is started again, the previous thread
 * must be joined by stopLoading.
 */
#include "ui/eventlog/eventlogform.h"

#include "core/app/programfiles.h"
#include "core/eventlog/event.h"
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventline.h"
#include "platform/core/filelocations.h"
#include "platform/ui/dialogframe.h"
#include "platform/ui/messagebox.h"
#include "ui/eventlog/eventlogmodel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString AllKinds = QStringLiteral("Všechny události");
const QString AllUsers = QStringLiteral("Všichni uživatelé");

// The texts offered in CB_Kind and handed unchanged to the model's filter. An event of a kind not
// listed here cannot be picked out, but it still shows under the first entry.
const QStringList Kinds = {EventKind::Logon,
                           EventKind::LogonRefused,
                           EventKind::Logoff,
                           EventKind::ProgramStart,
                           EventKind::ProgramEnd,
                           EventKind::SystemSessionEnd,
                           EventKind::AccountsRestored,
                           EventKind::SessionStarted,
                           EventKind::SessionCancelled,
                           EventKind::BillCancelled,
                           EventKind::BillSettled,
                           EventKind::Discount,
                           EventKind::CountLowered,
                           EventKind::AccountAbandoned,
                           EventKind::ItemAdded,
                           EventKind::ItemChanged,
                           EventKind::ItemDeleted,
                           EventKind::PricesImported,
                           EventKind::SettingChanged,
                           EventKind::UserCreated,
                           EventKind::UserDeleted,
                           EventKind::UserRenamed,
                           EventKind::UserEnabled,
                           EventKind::UserDisabled,
                           EventKind::UserRoleChanged,
                           EventKind::UserPasswordChanged,
                           EventKind::FileDamaged,
                           EventKind::EventHeadRenewed,
                           EventKind::JournalWriteFailed,
                           EventKind::StationLinkLost,
                           EventKind::StationLinkRegained,
                           EventKind::StationPaired,
                           EventKind::StationUnpaired,
                           EventKind::StationPairingFailed,
                           EventKind::StationPairingRefused};

// Returns the widget it was given, with its own type, so that creating, naming and storing it fit
// in one expression.
template <typename Widget>
Widget *Named(Widget *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
    return widget;
}

// Goes by position, not by text: index 0 is the entry for all, and -1 is a box with nothing
// chosen. Both give an empty string, which the filter takes as no restriction.
QString ChoiceOf(const QComboBox *box)
{
    return box->currentIndex() <= 0 ? QString() : box->currentText();
}

} // namespace

TEventLogForm::TEventLogForm(QWidget *owner, const QString &path, const QDate &day)
    : QMainWindow(owner, Qt::Window), m_path(path)
{
    setWindowTitle(QStringLiteral("Log událostí"));
    // Closing destroys the window, so the destructor with its joins runs on close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *centre = new QWidget(this);
    setCentralWidget(centre);

    m_model = new TEventLogModel(this);

    B_PrevDay = Named(new QToolButton(this), "B_PrevDay", QStringLiteral("Předchozí den"));
    B_PrevDay->setArrowType(Qt::LeftArrow);
    B_PrevDay->setToolTip(B_PrevDay->accessibleName());
    DE_Day = Named(new QDateEdit(this), "DE_Day", QStringLiteral("Den"));
    DE_Day->setCalendarPopup(true);
    DE_Day->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    B_NextDay = Named(new QToolButton(this), "B_NextDay", QStringLiteral("Následující den"));
    B_NextDay->setArrowType(Qt::RightArrow);
    B_NextDay->setToolTip(B_NextDay->accessibleName());
    CB_Kind = Named(new QComboBox(this), "CB_Kind", QStringLiteral("Událost"));
    CB_Kind->addItem(AllKinds);
    CB_Kind->addItems(Kinds);
    CB_User = Named(new QComboBox(this), "CB_User", QStringLiteral("Uživatel"));
    CB_User->addItem(AllUsers);
    B_SaveCsv = Named(new QPushButton(QStringLiteral("Uložit jako CSV…"), this), "B_SaveCsv",
                      QStringLiteral("Uložit jako CSV"));
    LB_Warning = Named(new QLabel(this), "LB_Warning", QStringLiteral("Varování"));
    LB_Warning->setWordWrap(true);
    LB_Warning->setStyleSheet(QStringLiteral("QLabel{background:#c0392b;color:white;"
                                             "padding:6px;font-weight:bold}"));
    LB_Warning->hide();
    TV_Events = Named(new QTableView(this), "TV_Events", QStringLiteral("Události dne"));
    TV_Events->setModel(m_model);
    TV_Events->setSortingEnabled(true);
    TV_Events->sortByColumn(TEventLogModel::When, Qt::AscendingOrder);
    TV_Events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Events->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Events->setWordWrap(false);
    TV_Events->verticalHeader()->hide();
    // Rows of one height: no row is measured, which keeps a long day quick.
    TV_Events->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TV_Events->horizontalHeader()->setStretchLastSection(true);
    // The widths are counted in digits of the window's font: with a digit 8 pixels wide, 20
    // becomes 160 pixels. The last column takes what remains.
    const int digit = fontMetrics().horizontalAdvance(u'0');
    const int widths[] = {20, 14, 18, 12, 12, 10};
    for (int column = 0; column < int(std::size(widths)); ++column)
        TV_Events->setColumnWidth(column, widths[column] * digit);
    LB_Status = Named(new QLabel(this), "LB_Status", QStringLiteral("Stav"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(B_PrevDay);
    tools->addWidget(DE_Day);
    tools->addWidget(B_NextDay);
    tools->addSpacing(12);
    auto *kindLabel = new QLabel(QStringLiteral("&Událost:"), this);
    kindLabel->setBuddy(CB_Kind);
    tools->addWidget(kindLabel);
    tools->addWidget(CB_Kind);
    auto *userLabel = new QLabel(QStringLiteral("U&živatel:"), this);
    userLabel->setBuddy(CB_User);
    tools->addWidget(userLabel);
    tools->addWidget(CB_User);
    tools->addStretch();
    tools->addWidget(B_SaveCsv);
    auto *layout = new QVBoxLayout(centre);
    layout->addLayout(tools);
    layout->addWidget(LB_Warning);
    layout->addWidget(TV_Events, 1);
    layout->addWidget(LB_Status);

    connect(B_PrevDay, &QToolButton::clicked, this, [this] { showDay(m_day.addDays(-1)); });
    connect(B_NextDay, &QToolButton::clicked, this, [this] { showDay(m_day.addDays(1)); });
    // Serves a date picked or typed in the box. The arrows call showDay directly, and showDay sets
    // the box with its signals blocked, so one step loads the day once.
    connect(DE_Day, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (date != m_day)
            showDay(date);
    });
    // The filter works on the rows already in the model, so no file is scanned again; only the
    // count of shown rows changes.
    connect(CB_Kind, &QComboBox::currentIndexChanged, this, [this] {
        m_model->SetKind(ChoiceOf(CB_Kind));
        UpdateStatus();
    });
    connect(CB_User, &QComboBox::currentIndexChanged, this, [this] {
        m_model->SetUser(ChoiceOf(CB_User));
        UpdateStatus();
    });
    // Place, account and details are read only for the rows on screen: they do not sort.
    connect(TV_Events->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column) {
                // The table has already followed the click, so the indicator is put back on When,
                // ascending. That emits the signal again, and the table sorts by When once more.
                if (!TEventLogModel::Sortable(column))
                    TV_Events->horizontalHeader()->setSortIndicator(TEventLogModel::When,
                                                                    Qt::AscendingOrder);
            });
    connect(B_SaveCsv, &QPushButton::clicked, this, &TEventLogForm::B_SaveCsvClick);

    // The designed size where the screen has room for it, over the main window.
    PlaceOverOwner(this, QSize(900, 560));
    // Comes after the widgets, the model and the connections, since it fills them and starts the
    // first load.
    showDay(day);
    // The whole file is read for the chain: never on the way to the window.
    m_check = std::thread([this] {
        // The check covers the log and not the shown day, so changing days does not repeat it. The
        // result is posted because ChainChecked sets a label.
        const TEventChainResult result = VerifyEventChain(m_path, &m_stopCheck);
        m_ui.Post([this, result] { ChainChecked(result); });
    });
}

// Both threads use members through `this`, so they must end before any member is destroyed; a
// std::thread destroyed while joinable would also end the program. m_check needs no joinable test,
// because the constructor starts it and only this place joins it.
TEventLogForm::~TEventLogForm()
{
    stopLoading();
    m_stopCheck = true;
    m_check.join();
}

// Waits for the load thread, if there is one. A thread that has finished but was not joined still
// counts as joinable, and the join then returns at once.
void TEventLogForm::stopLoading()
{
    if (!m_load.joinable())
        return;
    // The flag is lowered only after the join. Lowered earlier, the worker could miss it; left
    // raised, the next load, which shares it, would stop at once.
    m_stopLoad = true;
    m_load.join();
    m_stopLoad = false;
}

void TEventLogForm::showDay(const QDate &day)
{
    // A day still coming in gives way; what it sent after this is dropped by its generation.
    stopLoading();
    // Each load carries its own number. If day one was load 1 and the user moves on, m_generation
    // becomes 2; a batch of load 1 still in the queue then compares 1 with 2 and is dropped
    // instead of landing among the new day's rows.
    const int generation = ++m_generation;
    m_day = day;
    {
        const QSignalBlocker blocker(DE_Day);
        DE_Day->setDate(day);
    }
    // Cleared so that the status line does not carry the previous day's error, truncation or
    // damaged lines into the new one.
    m_scan = {};
    m_loading = true;
    m_model->Reset(m_path);
    FillUsers();
    UpdateStatus();
    // The thread gets the day and the generation by value, since the members may change while it
    // runs. The index is brought up to date before Ranges is asked for the day. A failed update
    // skips the scan and travels in scan.file, so DayRead reports it just like a failed scan.
    m_load = std::thread([this, generation, day] {
        TEventDayScan scan;
        if (const FileResult indexed = m_index.Update(m_path, &m_stopLoad); !indexed)
            scan.file = indexed;
        else
            scan = ScanEventDay(
                m_path, m_index.Ranges(day), MaxShownEvents,
                [this, generation](TEventRowBatch &&batch) {
                    // The rows sit behind a shared pointer, so copying the posted function copies
                    // a pointer and not the batch. They are moved out when the batch is delivered.
                    auto rows = std::make_shared<TEventRowBatch>(std::move(batch));
                    m_ui.Post([this, generation, rows] {
                        if (generation == m_generation)
                            RowsRead(std::move(*rows));
                    });
                },
                &m_stopLoad);
        // A stopped scan holds only part of the day, so it must not reach DayRead, which would
        // declare the day complete.
        if (m_stopLoad)
            return;
        m_ui.Post([this, generation, scan] {
            if (generation == m_generation)
                DayRead(scan);
        });
    });
}

void TEventLogForm::RowsRead(TEventRowBatch &&batch)
{
    // The number of users is compared before and after the append, so the box is rebuilt only when
    // a batch brings a new user and not for every batch.
    const qsizetype users = m_model->Users().size();
    m_model->Append(std::move(batch));
    if (m_model->Users().size() != users)
        FillUsers();
    UpdateStatus();
}

// Ends the load, whether it succeeded or failed. The scan is stored before UpdateStatus, which
// reads it, and dayShown is emitted last, when the table, the user box and the status line are all
// final.
void TEventLogForm::DayRead(const TEventDayScan &scan)
{
    m_scan = scan;
    m_loading = false;
    m_model->Finish();
    FillUsers();
    UpdateStatus();
    emit dayShown();
}

void TEventLogForm::FillUsers()
{
    const QString chosen = ChoiceOf(CB_User);
    QStringList users = m_model->Users();
    users.sort(Qt::CaseInsensitive);
    // The chosen user stays chosen on a day without them: the filter shows nothing then.
    if (!chosen.isEmpty() && !users.contains(chosen))
        users.append(chosen);
    // Clearing and refilling the box changes its index. Unblocked, each change would reach
    // SetUser, and the filter would be dropped for a moment although the same user is selected
    // again at the end.
    const QSignalBlocker blocker(CB_User);
    CB_User->clear();
    CB_User->addItem(AllUsers);
    CB_User->addItems(users);
    CB_User->setCurrentIndex(chosen.isEmpty() ? 0 : CB_User->findText(chosen));
}

// An error of the load replaces the whole text. Otherwise the rows left by the filter are set
// against the model's total, followed by the notes that apply: loading, truncated, damaged lines.
void TEventLogForm::UpdateStatus()
{
    if (!m_scan.file) {
        LB_Status->setText(m_scan.file.error);
        return;
    }
    QString text = QStringLiteral("Zobrazeno událostí: %1 z %2")
                       .arg(m_model->rowCount())
                       .arg(m_model->Total());
    if (m_loading)
        text += QStringLiteral("; načítám…");
    if (m_scan.Truncated)
        text += QStringLiteral("; den má víc událostí, zobrazeno prvních %1").arg(MaxShownEvents);
    if (m_scan.Damaged > 0) {
        QStringList lines;
        for (const int64_t line : std::as_const(m_scan.FirstDamagedLines))
            lines << QString::number(line);
        // The count may exceed the listed numbers: with 12 damaged lines and 5 of them listed, the
        // text shows 12, the five numbers and an ellipsis.
        if (m_scan.Damaged > m_scan.FirstDamagedLines.size())
            lines << QStringLiteral("…");
        text += QStringLiteral("; poškozené řádky: %1 (%2)")
                    .arg(m_scan.Damaged)
                    .arg(lines.join(QStringLiteral(", ")));
    }
    LB_Status->setText(text);
}

// Writes the rows the table holds at this moment, in its order: the filters apply, and during a
// load only the rows received so far are included. Each row is the model's raw line with CRLF
// added, not the text of the cells.
FileResult TEventLogForm::saveAs(const QString &path) const
{
    QByteArray bytes = EventsHeader();
    for (int row = 0; row < m_model->rowCount(); ++row)
        bytes += m_model->RawLine(row) + "\r\n";
    return WriteExportedFile(path, bytes);
}

void TEventLogForm::B_SaveCsvClick()
{
    // The suggested name carries the day in ISO form, so saved days sort by date in a folder. An
    // empty path means the dialog was cancelled, and nothing is written.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Uložit jako CSV"),
        QStringLiteral("udalosti-%1.csv").arg(m_day.toString(Qt::ISODate)),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (const FileResult saved = saveAs(path); !saved)
        MessageBox::error(this, saved.error);
}

// Turns the result into one warning; a status that leaves the text empty hides the label.
void TEventLogForm::ChainChecked(const TEventChainResult &result)
{
    QString warning;
    switch (result.Status) {
    case EventChainStatus::Intact:
        break;
    case EventChainStatus::Broken:
        warning = QStringLiteral("Log událostí byl pozměněn: řádek %1 byl změněn, vložen, nebo "
                                 "před ním chybí řádek.")
                      .arg(result.Line);
        break;
    case EventChainStatus::TornLine:
        warning = QStringLiteral("Log událostí je neúplný: poslední řádek %1 nebyl celý zapsán.")
                      .arg(result.Line);
        break;
    case EventChainStatus::Cut:
        warning = QStringLiteral("Log událostí byl zkrácen: chybí %1 řádků na konci.")
                      .arg(result.Missing);
        break;
    case EventChainStatus::HeadMismatch:
        warning = QStringLiteral("Log událostí byl pozměněn na konci: řádek %1 nesouhlasí s "
                                 "hlavou logu (%2).")
                      .arg(result.Line)
                      .arg(EventsHeadFile);
        break;
    case EventChainStatus::NoHead:
        // Two cases share this status: with no error text the head is reported as missing,
        // otherwise the error itself is given as the reason.
        warning = result.Error.isEmpty()
                      ? QStringLiteral("Konec logu událostí nelze ověřit: chybí hlava logu (%1).")
                            .arg(EventsHeadFile)
                      : QStringLiteral("Konec logu událostí nelze ověřit: %1").arg(result.Error);
        break;
    case EventChainStatus::Unreadable:
        // No log yet is no warning.
        if (QFileInfo::exists(m_path))
            warning = QStringLiteral("Log událostí nelze ověřit: %1").arg(result.Error);
        break;
    }
    LB_Warning->setText(warning);
    LB_Warning->setVisible(!warning.isEmpty());
    // Set before the signal, so that a slot on chainChecked already finds the result marked as
    // known.
    m_chainKnown = true;
    emit chainChecked();
}
