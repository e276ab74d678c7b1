#pragma once

#include "core/settings/settings.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TRefundDesk;

// The "Reporty" menu and the windows it opens: the day report and the event log for the
// administrator, a cashier's own takings of the day. The data folder is the working folder.
class TReportMenu : public QObject
{
    Q_OBJECT

public:
    // `settings` keeps the printer the last day report went to.
    TReportMenu(QMenuBar *bar, QWidget *window, TSettings &settings);

    // The reports show what every user did: the administrator's alone; a cashier sees only
    // their own takings.
    void SetUser(const QString &name, bool administrator);
    // The day report's "Vrátit účet…".
    void SetRefunds(TRefundDesk *refunds) { m_refunds = refunds; }

    void ShowDailyReport();
    void ShowEventLog();
    void ShowOwnTakings();

private:
    QWidget *m_window;
    TSettings &m_settings;
    QString m_userName;
    bool m_administrator = false;
    TRefundDesk *m_refunds = nullptr;
    QMenu *M_Reporty;
    QAction *MI_OwnTakings;
    QPointer<QWidget> m_eventLog; // the log window while it is open
};
