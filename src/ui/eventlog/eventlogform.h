#pragma once

#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventdayindex.h"
#include "core/threading/uithreadcall.h"
#include "platform/core/fileio.h"

#include <QDate>
#include <QWidget>

#include <atomic>
#include <thread>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TEventLogFilter;
class TEventLogModel;

// "Reporty › Log událostí": the events of one day, filtered by kind and user, sorted by any
// column. A day is found through an index of the file's days and only its lines are parsed; the
// chain is checked on a thread of its own, and a warning bar shows when it is broken.
class TEventLogForm : public QWidget
{
    Q_OBJECT
public:
    // A day has at most this many rows; the rest are left out, and the window says so.
    static constexpr qsizetype MaxShownEvents = 200000;

    TEventLogForm(QWidget *owner, const QString &path, const QDate &day = QDate::currentDate());
    ~TEventLogForm() override;

    void showDay(const QDate &day);
    QDate day() const { return m_day; }
    // The shown rows, in the shown order, as events.csv has them: header and lines.
    FileResult saveAs(const QString &path) const;

signals:
    void chainChecked(); // the warning bar is up to date

private:
    void B_SaveCsvClick();
    void FillUsers();
    void UpdateStatus();
    void ChainChecked(const TEventChainResult &result);

    const QString m_path;
    QDate m_day;
    TEventDayIndex m_index;
    TEventDay m_events;
    QString m_readError;
    TEventLogModel *m_model;
    TEventLogFilter *m_filter;

    QToolButton *B_PrevDay;
    QDateEdit *DE_Day;
    QToolButton *B_NextDay;
    QComboBox *CB_Kind;
    QComboBox *CB_User;
    QPushButton *B_SaveCsv;
    QLabel *LB_Warning;
    QTableView *TV_Events;
    QLabel *LB_Status;

    std::atomic<bool> m_stopCheck{false};
    // Before the check, whose thread posts its result through it.
    TUiThreadCall m_ui;
    std::thread m_check;
};
