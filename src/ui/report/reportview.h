#pragma once

#include "core/report/billsreport.h"
#include "core/report/eventsreport.h"
#include "core/report/reporttables.h"

#include <QScrollArea>

class QVBoxLayout;

// The report in the window as headings and real tables, which a screen reader reads cell by
// cell with their column headers; the HTML page stays what is saved and printed. A table is as
// wide as its longest text, so that no name breaks inside a word.
class TReportView : public QScrollArea
{
    Q_OBJECT

public:
    explicit TReportView(QWidget *parent = nullptr);

    void ShowMessage(const QString &text);
    void ShowReport(const TBillsReport &report, const TEventsReport &events);
    // Every text shown, headings and cells, a line each; for tests and the clipboard.
    QString Text() const;

private:
    void clear();
    void addHeading(const QString &text, int level);
    void addParagraph(const QString &text);
    void addTable(const TReportTable &table);

    QWidget *m_page;
    QVBoxLayout *m_column;
};
