#pragma once

#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventdayindex.h"
#include "core/eventlog/eventdayscan.h"
#include "core/threading/uithreadcall.h"
#include "platform/core/fileio.h"

#include <QDate>
#include <QMainWindow>

#include <atomic>
#include <thread>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TEventLogModel;

// "Reporty › Log událostí": the events of one day, filtered by kind and user, sorted by time,
// user, kind or amount. A day is found through an index of the file's days and read on a thread
// of its own, shown as it comes; the chain is checked on another thread, and a warning bar shows
// when it is broken. A main window, so that a screen reader announces it as one.
class TEventLogForm : public QMainWindow
{
    Q_OBJECT
public:
    // A day has at most this many rows (some 32 bytes each); the rest are left out, and the
    // window says so.
    static constexpr qsizetype MaxShownEvents = 2000000;

    TEventLogForm(QWidget *owner, const QString &path, const QDate &day = QDate::currentDate());
    ~TEventLogForm() override;

    void showDay(const QDate &day);
    QDate day() const { return m_day; }
    // True until the shown day has been read whole.
    bool loading() const { return m_loading; }
    // True once the chain's check has come back.
    bool chainKnown() const { return m_chainKnown; }
    // The shown rows, in the shown order, as events.csv has them: header and lines.
    FileResult saveAs(const QString &path) const;

signals:
    void chainChecked(); // the warning bar is up to date
    void dayShown();     // every row of the day is in

private:
    void B_SaveCsvClick();
    void FillUsers();
    void UpdateStatus();
    void RowsRead(TEventRowBatch &&batch);
    void DayRead(const TEventDayScan &scan);
    void ChainChecked(const TEventChainResult &result);
    void stopLoading();

    const QString m_path;
    QDate m_day;
    TEventDayIndex m_index; // used by the reading thread only, one reading at a time
    TEventDayScan m_scan;
    bool m_loading = false;
    bool m_chainKnown = false;
    int m_generation = 0;
    TEventLogModel *m_model;

    QToolButton *B_PrevDay;
    QDateEdit *DE_Day;
    QToolButton *B_NextDay;
    QComboBox *CB_Kind;
    QComboBox *CB_User;
    QPushButton *B_SaveCsv;
    QLabel *LB_Warning;
    QTableView *TV_Events;
    QLabel *LB_Status;

    // Before the threads, which post their results through it.
    TUiThreadCall m_ui;
    std::atomic<bool> m_stopLoad{false};
    std::thread m_load;
    std::atomic<bool> m_stopCheck{false};
    std::thread m_check;
};
