/*
 * Builds the report menu and opens its windows. SetUser decides which items are visible and stores
 * the name and role that the Show methods read later, so it has to be called at each change of
 * user. File paths are made from the working folder at the moment a report is opened.
 */
#include "ui/report/reportmenu.h"

#include "core/eventlog/event.h"
#include "core/report/billsreportfile.h"
#include "core/report/owntakings.h"
#include "core/settlement/billrecord.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/messagebox.h"
#include "ui/eventlog/eventlogform.h"
#include "ui/report/dailyreportform.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

TReportMenu::TReportMenu(QMenuBar *bar, QWidget *window, TSettings &settings)
    : QObject(window), m_window(window), m_settings(settings)
{
    M_Reporty = bar->addMenu(QStringLiteral("Reporty"));
    M_Reporty->setObjectName(QStringLiteral("M_Reporty"));
    QAction *daily =
        M_Reporty->addAction(QStringLiteral("Denní přehled"), this, &TReportMenu::ShowDailyReport);
    daily->setObjectName(QStringLiteral("MI_DailyReport"));
    QAction *events =
        M_Reporty->addAction(QStringLiteral("Log událostí"), this, &TReportMenu::ShowEventLog);
    events->setObjectName(QStringLiteral("MI_EventLog"));
    M_Reporty->addAction(QStringLiteral("?"));
    // Kept as a member because SetUser recognises this action by its pointer.
    MI_OwnTakings =
        M_Reporty->addAction(QStringLiteral("Moje tržba dnes"), this, &TReportMenu::ShowOwnTakings);
    MI_OwnTakings->setObjectName(QStringLiteral("MI_OwnTakings"));
}

// The inequality splits the menu in two: an administrator sees each action but MI_OwnTakings, a
// cashier sees that one alone. Until the first call, the actions are all visible.
void TReportMenu::SetUser(const QString &name, bool administrator)
{
    m_userName = name;
    m_administrator = administrator;
    for (QAction *action : M_Reporty->actions())
        action->setVisible(administrator != (action == MI_OwnTakings));
}

void TReportMenu::ShowDailyReport()
{
    // The refund desk is passed on only for an administrator; for others, or before SetRefunds,
    // the form gets a null pointer.
    Guarded([this] {
        TDailyReportForm report(m_window, QDir::current().absoluteFilePath(BillsFile), m_settings,
                                m_administrator ? m_refunds : nullptr, m_userName);
        report.exec();
    });
}

void TReportMenu::ShowOwnTakings()
{
    Guarded([this] {
        const QDate today = QDate::currentDate();
        const TBillsReportRead read =
            ReadBillsReport(QDir::current().absoluteFilePath(BillsFile), today, today);
        // A missing bills file is not an error here: the text is then made from the report as the
        // reader returned it.
        if (read.file.status != ReadStatus::Ok && read.file.status != ReadStatus::Missing) {
            MessageBox::error(m_window, read.file.error);
            return;
        }
        // The read result is const, so a copy is taken to set its last day to today.
        TBillsReport report = read.report;
        report.To = today;
        MessageBox::message(m_window, OwnTakingsText(report, m_userName));
    });
}

void TReportMenu::ShowEventLog()
{
    Guarded([this] {
        // The log window is not modal and is reused while it exists; the QPointer turns null when
        // the form is destroyed, and the next call makes a new one.
        if (!m_eventLog)
            m_eventLog = new TEventLogForm(m_window, QDir::current().absoluteFilePath(EventsFile));
        m_eventLog->show();
        m_eventLog->raise();
        m_eventLog->activateWindow();
    });
}
