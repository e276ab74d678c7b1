/*
 * Runs the desk's half of EET around one TEetSender that lives on its own thread. Calls to the
 * sender are posted with invokeMethod, and its signals come back to handlers on the desk's thread,
 * so the counts, answers and texts kept here need no lock. A sale goes from Register into the
 * journal file and then to the sender; the outcome updates the stored state, redraws the mark and
 * is passed on as the desk's own signal. m_sender doubles as the running flag: it is null whenever
 * the thread is stopped, and the public calls test it first.
 */
#include "ui/eet/eetdesk.h"

#include "core/eet/eetmissingsales.h"
#include "core/eet/eetsaleentry.h"
#include "core/settlement/billrecord.h"
#include "eet/eetcertificate.h"
#include "platform/ui/messagebox.h"
#include "ui/report/eetreportform.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

namespace {
TEetDesk *current = nullptr;
} // namespace

TEetDesk::TEetDesk(const QString &folder, const TEetSettings &settings, QObject *parent)
    : QObject(parent), m_folder(folder), m_journal(QDir(folder).filePath(EetJournalFile)),
      m_settings(settings)
{
    current = this;
    m_thread.setObjectName(QStringLiteral("EET"));
    // With EET off the journal is marked only if it exists, so a desk that never used EET does not
    // get one.
    if (m_settings.Zapnuto)
        startSender();
    else if (QFileInfo::exists(m_journal))
        markOff(); // turned off in settings.ini while the desk was closed
}

TEetDesk::~TEetDesk()
{
    stopSender();
    // Another desk may have taken the pointer since; only the desk it still points to clears it.
    if (current == this)
        current = nullptr;
}

TEetDesk *TEetDesk::Current()
{
    return current;
}

// Order matters here: the journal is read and completed first, then counted, and only then does
// the sender start and read it for itself. If the read fails, nothing is appended and the counts
// come from whatever state the read returned.
void TEetDesk::startSender()
{
    // What waits is known before the sender's first word: the start's box needs it.
    EetJournal::TReadResult read = EetJournal::Read(m_journal);
    if (read.file) {
        const QDateTime now = QDateTime::currentDateTime();
        // The on line is applied to the state just read, without its last byte, so the state
        // matches the file without a second read. If the append fails, the state stays off.
        if (!read.state.on()) {
            const QByteArray on = EetJournal::OnLine(now);
            if (EetJournal::Append(m_journal, on))
                read.state.apply(on.chopped(1));
        }
        addMissingSales(read.state, now);
    }
    // Taken after addMissingSales, which is handed the same state to work on.
    m_waiting = read.state.waitingCount();
    m_oldest = read.state.oldestWaiting();
    checkCertificate();

    m_sender = new TEetSender(m_folder);
    // The sender moves and all its signals are connected before the thread runs, so no early
    // signal is lost. Its deletion hangs on the thread's finish, which is why stopSender never
    // deletes it.
    m_sender->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    // Waiting is no answer, so only a confirmation or a refusal enters m_answered. The sets are
    // filled before the signal goes on: a slot on outcome can already ask Answered or PokOf. A
    // confirmation clears m_problem even if the problem concerned another sale.
    connect(m_sender, &TEetSender::outcome, this, [this](const TEetOutcome &o) {
        if (o.status != TEetStatus::Waiting)
            m_answered.insert(o.key);
        if (o.status == TEetStatus::Confirmed) {
            m_poks.insert(o.key, o.pok);
            m_problem.clear();
        } else if (o.status == TEetStatus::Refused) {
            m_problem = QStringLiteral("EET odmítlo tržbu %1 (kód %2): %3")
                            .arg(o.key)
                            .arg(o.code)
                            .arg(o.text);
        }
        refreshMark();
        emit outcome(o);
    });
    connect(m_sender, &TEetSender::waitingChanged, this,
            [this](int count, const QDateTime &oldest) {
                m_waiting = count;
                m_oldest = oldest;
                refreshMark();
                emit waitingChanged();
            });
    connect(m_sender, &TEetSender::problem, this, [this](const QString &text) {
        m_problem = QStringLiteral("EET: %1").arg(text);
        refreshMark();
    });
    connect(m_sender, &TEetSender::verified, this, &TEetDesk::verified);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender, settings = m_settings] { sender->start(settings); });
}

void TEetDesk::addMissingSales(TEetJournalState &state, const QDateTime &now)
{
    // Bills a kill left between bills.csv and the EET journal; the sender, reading the journal
    // after this, sends them as sales never sent.
    const TEetMissingSales added =
        AddMissingEetSales(QDir(m_folder).filePath(BillsFile), m_journal, state, m_settings, now);
    m_startNotice.clear();
    if (added.added > 0)
        m_startNotice = QStringLiteral("EET: doplněno %1 tržeb z bills.csv").arg(added.added);
    if (!added.errors.isEmpty())
        m_problem = QStringLiteral("EET: nelze doplnit z bills.csv: %1")
                        .arg(added.errors.join(QStringLiteral("; ")));
}

void TEetDesk::markOff()
{
    // The line is written only if the journal's last state is on, so repeated starts with EET off
    // do not pile up off lines.
    const EetJournal::TReadResult read = EetJournal::Read(m_journal);
    if (read.file && read.state.on())
        EetJournal::Append(m_journal, EetJournal::OffLine(QDateTime::currentDateTime()));
}

// Blocks until the sender's thread has ended. The thread object itself stays and can be started
// again by startSender.
void TEetDesk::stopSender()
{
    if (!m_sender)
        return;
    m_thread.quit();
    m_thread.wait();
    m_sender = nullptr;
}

// m_settings is replaced before the branches because startSender, checkCertificate and showMenu
// read it. On turning off, the sender is stopped before the off line is written. With EET off
// before and after, only the mark and the menu are refreshed.
void TEetDesk::Reconfigure(const TEetSettings &settings)
{
    const bool was = m_settings.Zapnuto;
    m_settings = settings;
    if (was && !settings.Zapnuto) {
        stopSender();
        markOff();
        m_waiting = 0;
        m_problem.clear();
        m_certificateWarning.clear();
    } else if (!was && settings.Zapnuto) {
        startSender();
    } else if (m_sender) {
        checkCertificate();
        QMetaObject::invokeMethod(m_sender,
                                  [sender = m_sender, settings] { sender->configure(settings); });
    }
    refreshMark();
    showMenu();
}

void TEetDesk::AttachWindow(QMainWindow *window, QMenu *reports)
{
    AttachStatusBar(window->statusBar());
    AttachReportMenu(reports, window);
    // Said at each start, over the shown window.
    if (const QString warning = StartWarning(); !warning.isEmpty())
        QTimer::singleShot(0, window, [window, warning] { MessageBox::message(window, warning); });
}

void TEetDesk::AttachReportMenu(QMenu *menu, QWidget *owner)
{
    m_menu = menu;
    m_owner = owner;
    showMenu();
}

// May be called repeatedly: the entry is added only when missing and removed only when present.
// Deleting the action also takes it out of the menu.
void TEetDesk::showMenu()
{
    if (!m_menu)
        return;
    if (m_settings.Zapnuto && !m_action) {
        m_action = m_menu->addAction(QStringLiteral("EET"), this, [this] {
            TEetReportForm::Execute(m_owner, *this, m_journal);
        });
        m_action->setObjectName(QStringLiteral("MI_EET"));
    } else if (!m_settings.Zapnuto && m_action) {
        delete m_action;
        m_action = nullptr;
    }
}

// Three results are possible: a key means the sale is in the journal and on its way, an error
// means it could not be prepared or written, and both empty mean that no sender runs.
TEetDesk::TRegistration TEetDesk::Register(const TEetSale &sale)
{
    TRegistration result;
    if (!m_sender)
        return result;
    const TEetSaleEntry entry = MakeEetSaleEntry(sale, m_settings);
    if (!entry.ok()) {
        result.error = entry.error;
        return result;
    }
    // Written ahead and synced: a kill after this line leaves the sale to the next start.
    const FileResult written = EetJournal::Append(m_journal, entry.journalLine());
    if (!written) {
        result.error = written.error;
        return result;
    }
    result.key = entry.key;
    // The entry is captured by value, since the sender's thread runs this after Register has
    // returned.
    QMetaObject::invokeMethod(m_sender, [sender = m_sender, entry] {
        sender->submit(entry.key, entry.datTrzby, entry.celkTrzba, entry.data);
    });
    return result;
}

void TEetDesk::SendNow()
{
    if (m_sender)
        QMetaObject::invokeMethod(m_sender, [sender = m_sender] { sender->sendNow(); });
}

void TEetDesk::ResendRefused(const QString &key)
{
    if (m_sender)
        QMetaObject::invokeMethod(m_sender,
                                  [sender = m_sender, key] { sender->resendRefused(key); });
}

// With EET off the answer is emitted inside this call, so a listener must be connected before
// calling.
void TEetDesk::Verify()
{
    if (m_sender)
        QMetaObject::invokeMethod(m_sender, [sender = m_sender] { sender->verify(); });
    else
        emit verified(false, QStringLiteral("Evidence tržeb (EET) je vypnutá."));
}

void TEetDesk::checkCertificate()
{
    m_certificateWarning.clear();
    QString error;
    const std::optional<TEetCertificateInfo> info = StoredEetCertificate(m_folder, &error);
    if (!info) {
        m_certificateWarning = QStringLiteral("EET: %1").arg(error);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The expired case goes first, because a past end also gives a day count below the limit.
    // Otherwise whole calendar days count: a certificate ending on the 30th warns from the 9th, 21
    // days ahead, and not on the 8th.
    if (info->notAfter < now)
        m_certificateWarning = QStringLiteral("EET: certifikát pokladny vypršel %1")
                                   .arg(info->notAfter.toString(QStringLiteral("d.M.yyyy")));
    else if (now.daysTo(info->notAfter) <= CertificateWarningDays)
        m_certificateWarning = QStringLiteral("EET: certifikát pokladny vyprší %1")
                                   .arg(info->notAfter.toString(QStringLiteral("d.M.yyyy")));
}

QString TEetDesk::StatusText() const
{
    if (!m_settings.Zapnuto)
        return QString();
    QStringList parts;
    if (m_waiting > 0)
        parts << QStringLiteral("EET: čeká %1 tržeb").arg(m_waiting);
    if (!m_problem.isEmpty())
        parts << m_problem;
    if (!m_certificateWarning.isEmpty())
        parts << m_certificateWarning;
    return parts.join(QStringLiteral(" · "));
}

// Compared in seconds: the oldest sale turns the mark red at 24 * 3600 = 86400 s, not at 86399.
// Any m_problem makes it red at once, while a certificate warning alone does not.
bool TEetDesk::StatusRed() const
{
    return (m_waiting > 0 && m_oldest.isValid() &&
            m_oldest.secsTo(QDateTime::currentDateTime()) >= RedAfterHours * 3600) ||
           !m_problem.isEmpty();
}

QString TEetDesk::StartWarning() const
{
    // The box appears from 40 * 3600 = 144000 s on. m_waiting was set from the journal in
    // startSender, so this works before the sender has reported anything.
    if (!m_settings.Zapnuto || m_waiting == 0 || !m_oldest.isValid() ||
        m_oldest.secsTo(QDateTime::currentDateTime()) < BoxAfterHours * 3600)
        return QString();
    return QStringLiteral("Tržby čekají na odeslání do EET déle než %1 hodin (nejstarší z %2, "
                          "čeká %3 tržeb).\n\nZákon žádá odeslání do 48 hodin. Zkontrolujte "
                          "připojení k internetu a v Reporty › EET stiskněte „Odeslat nyní“.")
        .arg(BoxAfterHours)
        .arg(m_oldest.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm")))
        .arg(m_waiting);
}

void TEetDesk::AttachStatusBar(QStatusBar *bar)
{
    m_bar = bar;
    refreshMark();
}

void TEetDesk::refreshMarkTimer()
{
    // The 24 hours pass without any event of the sender's; off, the desk wakes for nothing.
    const bool on = m_sender && m_bar;
    if (on && !m_markTimer) {
        m_markTimer = new QTimer(this);
        m_markTimer->setInterval(60 * 1000);
        connect(m_markTimer, &QTimer::timeout, this, &TEetDesk::refreshMark);
    }
    // Starting a running QTimer would begin its minute anew, so an active one is left alone.
    if (on && !m_markTimer->isActive())
        m_markTimer->start();
    else if (!on && m_markTimer)
        m_markTimer->stop();
}

void TEetDesk::refreshMark()
{
    // Comes before the early return, so that the timer runs even while there is no label yet.
    refreshMarkTimer();
    const QString text = StatusText();
    // Made only once there is something to say: off, the status bar stays as it was.
    if (!m_mark && (!m_bar || text.isEmpty()))
        return;
    if (!m_mark) {
        m_mark = new QLabel(m_bar);
        m_mark->setObjectName(QStringLiteral("SB_EET"));
        m_bar->addPermanentWidget(m_mark);
    }
    m_mark->setAccessibleName(text);
    m_mark->setText(text);
    m_mark->setVisible(!text.isEmpty());
    // Starts from the parent's palette each time; from the label's own, an earlier red would stay
    // after the cause has gone.
    QPalette palette = m_mark->parentWidget()->palette();
    if (StatusRed())
        palette.setColor(QPalette::WindowText, Qt::red);
    m_mark->setPalette(palette);
    QFont font = m_mark->font();
    font.setBold(StatusRed());
    m_mark->setFont(font);
}
