/*
 * Shows the report for a range of days and saves or prints it as HTML. Each change of the range
 * calls load, which ends the running reader, starts a new thread and lets it post its result to
 * showReport on the window's thread. m_html is filled only when a report is shown, and saving and
 * printing both work from it. m_generation tells a current result from one that a later load has
 * overtaken.
 */
#include "ui/report/dailyreportform.h"

#include "core/app/programfiles.h"
#include "core/eet/eetreporttable.h"
#include "core/eventlog/event.h"
#include "core/report/reporthtml.h"
#include "core/report/reportprinterchoice.h"
#include "platform/core/fileio.h"
#include "platform/ui/dialogframe.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fieldcaption.h"
#include "platform/ui/messagebox.h"
#include "ui/report/refunddesk.h"
#include "ui/report/reportview.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

TDailyReportForm::TDailyReportForm(QWidget *owner, const QString &billsPath, TSettings &settings,
                                   TRefundDesk *refunds, const QString &user)
    : QDialog(owner), m_billsPath(billsPath), m_settings(settings)
{
    setObjectName(QStringLiteral("TDailyReportForm"));
    setWindowTitle(QStringLiteral("Denní přehled"));
    PlaceOverOwner(this, QSize(760, 560));
    auto *column = new QVBoxLayout(this);
    auto *range = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    DE_From = new QDateEdit(today, this);
    DE_From->setObjectName(QStringLiteral("DE_From"));
    DE_To = new QDateEdit(today, this);
    DE_To->setObjectName(QStringLiteral("DE_To"));
    for (QDateEdit *edit : {DE_From, DE_To}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    }
    auto *fromCaption = new QLabel(QStringLiteral("&Od:"), this);
    auto *toCaption = new QLabel(QStringLiteral("&Do:"), this);
    NameByCaption(fromCaption, DE_From);
    NameByCaption(toCaption, DE_To);
    range->addWidget(fromCaption);
    range->addWidget(DE_From);
    range->addWidget(toCaption);
    range->addWidget(DE_To);
    range->addStretch(1);
    column->addLayout(range);

    P_Report = new TReportView(this);
    column->addWidget(P_Report, 1);

    auto *buttons = new QHBoxLayout;
    BB_Save = new QPushButton(QStringLiteral("&Uložit jako HTML…"), this);
    BB_Save->setObjectName(QStringLiteral("BB_Save"));
    BB_Print = new QPushButton(QStringLiteral("&Tisk…"), this);
    BB_Print->setObjectName(QStringLiteral("BB_Print"));
    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    buttons->addWidget(BB_Save);
    buttons->addWidget(BB_Print);
    // Without a refund desk there is no button, and BB_Refund stays null.
    if (refunds) {
        BB_Refund = new QPushButton(QStringLiteral("&Vrátit účet…"), this);
        BB_Refund->setObjectName(QStringLiteral("BB_Refund"));
        BB_Refund->setAccessibleName(QStringLiteral("Vrátit účet"));
        buttons->addWidget(BB_Refund);
        connect(BB_Refund, &QPushButton::clicked, this, [this, refunds, user] {
            Guarded([&] {
                // The report is read again only when Refund reports success; a refund given up
                // leaves it as it stands.
                if (refunds->Refund(this, user))
                    load();
            });
        });
    }
    buttons->addStretch(1);
    buttons->addWidget(close);
    column->addLayout(buttons);

    // Keeps the range from turning round by pulling the other end along. With a range from the 1st
    // to the 5th, choosing the 8th as start moves the end to the 8th; that change runs the handler
    // below, which loads, and then this one loads again. The second load replaces the first. The
    // two handlers do not chase each other, as equal dates meet neither condition.
    connect(DE_From, &QDateEdit::dateChanged, this, [this](const QDate &from) {
        if (DE_To->date() < from)
            DE_To->setDate(from);
        load();
    });
    connect(DE_To, &QDateEdit::dateChanged, this, [this](const QDate &to) {
        if (DE_From->date() > to)
            DE_From->setDate(to);
        load();
    });
    connect(BB_Save, &QPushButton::clicked, this, &TDailyReportForm::saveHtml);
    connect(BB_Print, &QPushButton::clicked, this, &TDailyReportForm::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

// The reader uses this object's members, and destroying a std::thread that is still joinable would
// end the program.
TDailyReportForm::~TDailyReportForm()
{
    stopReading();
}

// Waits on the calling thread until the reader has returned. A reader that has already finished is
// still joinable and is joined here too. The flag is lowered only after the join; lowered sooner,
// the old reader could miss it, and left raised, it would cancel the next one.
void TDailyReportForm::stopReading()
{
    if (!m_reader.joinable())
        return;
    m_cancel = true;
    m_reader.join();
    m_cancel = false;
}

void TDailyReportForm::load()
{
    // A later range replaces a reading still under way; its result is dropped.
    stopReading();
    // Joining the old reader is not enough: it may have posted its result before it was told to
    // stop, and that call still waits in the queue. It carries its own number, say 3, while
    // m_generation is now 4, so it is ignored on arrival.
    const int generation = ++m_generation;
    // Until the new report is in, there is nothing to save or print, so the page goes and its
    // buttons are disabled.
    m_html.clear();
    BB_Save->setEnabled(false);
    BB_Print->setEnabled(false);
    P_Report->ShowMessage(QStringLiteral("Načítám…"));
    // The path and dates are copied into the thread, as widgets may be read on the interface
    // thread only.
    m_reader = std::thread([this, generation, path = m_billsPath, from = DE_From->date(),
                            to = DE_To->date()] {
        // The event log beside bills.csv gives the report's table of what was given away.
        const QString events = QFileInfo(path).dir().filePath(EventsFile);
        // Held by a shared pointer, so that the posted call keeps the result alive after this
        // thread ends, without copying the whole report.
        auto read =
            std::make_shared<TBillsReportRead>(ReadBillsReport(path, from, to, &m_cancel, events));
        // A cancelled reading may have stopped halfway, so its result is not posted.
        if (m_cancel)
            return;
        // And the EET journal, when the folder ever registered a sale, its sales without a POK.
        QList<TReportTable> extra;
        const QString eet = QFileInfo(path).dir().filePath(EetJournalFile);
        if (QFileInfo::exists(eet))
            extra << EetUnconfirmedTable(EetJournal::Read(eet).state, from, to);
        m_ui.Post([this, generation, read, extra] {
            if (generation == m_generation)
                showReport(*read, extra);
        });
    });
}

// Checks the possible troubles in turn and shows the first one; only when none is left does it
// fill m_html and enable the buttons, both reset by load. A missing bills.csv gets a message of
// its own, while a missing event log is accepted and the report is shown. loaded is emitted in
// either case, so it means that reading has ended, not that there is a report.
void TDailyReportForm::showReport(const TBillsReportRead &read, const QList<TReportTable> &extra)
{
    if (read.file.status == ReadStatus::Missing) {
        P_Report->ShowMessage(
            QStringLiteral("Zatím nebyl vyúčtován žádný účet (%1 neexistuje).").arg(m_billsPath));
    } else if (read.file.status != ReadStatus::Ok) {
        P_Report->ShowMessage(read.file.error);
    } else if (!read.report.Refused.isEmpty()) {
        P_Report->ShowMessage(
            DescribeFileError(m_billsPath, QStringLiteral("%1, více než kavárna má; soubor je "
                                                          "považován za poškozený.")
                                               .arg(read.report.Refused)));
    } else if (read.eventsFile.status != ReadStatus::Ok &&
               read.eventsFile.status != ReadStatus::Missing) {
        P_Report->ShowMessage(read.eventsFile.error);
    } else if (!read.events.Refused.isEmpty()) {
        P_Report->ShowMessage(read.events.Refused);
    } else {
        m_html = ReportHtml(read.report, read.events, TReportDates::Regional, extra);
        P_Report->ShowReport(read.report, read.events, extra);
        BB_Save->setEnabled(true);
        BB_Print->setEnabled(true);
    }
    Q_EMIT loaded();
}

// Reached through a button that is enabled only while m_html holds a page. The proposed file name
// carries the last day of the range, not the first.
void TDailyReportForm::saveHtml()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Uložit jako HTML"),
        QStringLiteral("prehled-%1.html").arg(DE_To->date().toString(Qt::ISODate)),
        QStringLiteral("Stránka HTML (*.html)"));
    if (path.isEmpty())
        return;
    if (const FileResult written = WriteExportedFile(path, m_html); !written)
        MessageBox::error(this, written.error);
}

// Proposes a printer, lets the dialog change it, then lays the saved page out anew for the printer
// chosen.
void TDailyReportForm::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    const QString proposed = ProposedReportPrinter(
        m_settings, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    // With no proposal, the printer keeps the one Qt picked when it was constructed.
    if (!proposed.isEmpty())
        printer.setPrinterName(proposed);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing to a PDF file has another output format; it must not replace the remembered
    // printer.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        m_settings.ReportPrinter = printer.printerName();
    QTextDocument document;
    // A table cell breaks at blanks only, never inside a name.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    // m_html holds UTF-8 bytes, the same ones that saveHtml writes, so paper and file show the
    // same report.
    document.setHtml(QString::fromUtf8(m_html));
    document.print(&printer);
}
