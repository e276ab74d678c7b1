#pragma once

#include "core/eet/eetjournal.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class TEetDesk;

// "Reporty › EET": the day's sales with their state (POK, waiting, refused), "Odeslat nyní" for
// what waits or a refused sale picked in the list, and "Ověřit nastavení", which sends one message
// in verification mode and shows the answer in the window.
class TEetReportForm : public QDialog
{
    Q_OBJECT
public:
    TEetReportForm(QWidget *owner, TEetDesk &desk, const QString &journal);
    static void Execute(QWidget *owner, TEetDesk &desk, const QString &journal);

    // The journal is read off the interface thread; this shows what came.
    void Fill(const TEetJournalState &state);
    void Reload();

private:
    void B_OdeslatClick();

    TEetDesk &m_desk;
    QString m_journal;
    QDateEdit *DE_Den;
    QTreeWidget *TV_Trzby;
    QPushButton *B_Odeslat;
    QPushButton *B_Overit;
    QLabel *L_Vysledek;
    int m_reading = 0;
};
