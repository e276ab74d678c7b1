#pragma once

#include "core/report/billsreportfile.h"
#include "core/report/reporttables.h"
#include "core/settings/settings.h"
#include "core/threading/uithreadcall.h"

#include <QDialog>

#include <atomic>
#include <thread>

class QDateEdit;
class QLabel;
class QPushButton;
class TRefundDesk;
class TReportView;

// "Denní přehled": the day report of the console mode for a range of days, shown as headings
// and tables, saved and printed as its HTML page. bills.csv is read on a thread of its own, so
// a long file never stops the window.
class TDailyReportForm : public QDialog
{
    Q_OBJECT

public:
    // `billsPath`: the bills.csv to read; `settings` keeps the printer the last report went to.
    // With `refunds`, "Vrátit účet…" refunds a bill under `user` and reads the report again.
    TDailyReportForm(QWidget *owner, const QString &billsPath, TSettings &settings,
                     TRefundDesk *refunds = nullptr, const QString &user = QString());
    ~TDailyReportForm() override;

    // The page as shown; empty while reading or when there is no report.
    const QByteArray &Html() const { return m_html; }

Q_SIGNALS:
    void loaded();

private:
    void load();
    void showReport(const TBillsReportRead &read, const QList<TReportTable> &extra = {});
    void saveHtml();
    void print();
    void stopReading();

    const QString m_billsPath;
    TSettings &m_settings;
    QDateEdit *DE_From;
    QDateEdit *DE_To;
    TReportView *P_Report;
    QPushButton *BB_Save;
    QPushButton *BB_Print;
    QPushButton *BB_Refund = nullptr;
    QByteArray m_html;
    std::atomic<bool> m_cancel = false;
    // Before the reader, whose thread posts the report through it.
    TUiThreadCall m_ui;
    std::thread m_reader;
    int m_generation = 0;
};
