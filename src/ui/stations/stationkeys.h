#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QKeyEvent;
class QMenu;
class TAccounts;
class TPC_Container;

// The station grid worked from the keyboard while it has the focus: the arrows move the
// selection and keep it in view, a station's number typed in one or two digits (the second
// within a second) selects it, Enter or Space works the selected station's button, and the menu
// key or Shift+F10 opens the account popup of a selected open station.
class TStationKeys : public QObject
{
    Q_OBJECT

public:
    static constexpr int DigitPause = 1000; // ms

    TStationKeys(TPC_Container &grid, TAccounts &accounts, QMenu *panelPopup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(const QKeyEvent &event);
    void moveSelection(int key);
    void typeDigit(QChar digit);
    void select(int stationNo);

    TPC_Container &m_grid;
    TAccounts &m_accounts;
    QMenu *m_panelPopup;
    QString m_digits;
    QElapsedTimer m_lastDigit;
};
