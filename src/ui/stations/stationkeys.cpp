#include "ui/stations/stationkeys.h"

#include "core/stations/accounts.h"
#include "platform/ui/exceptionreporter.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/pcpanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

TStationKeys::TStationKeys(TPC_Container &grid, TAccounts &accounts, QMenu *panelPopup)
    : QObject(&grid), m_grid(grid), m_accounts(accounts), m_panelPopup(panelPopup)
{
    // By Tab only: a click on a station leaves the keys with the goods list, where Enter sells.
    m_grid.setFocusPolicy(Qt::TabFocus);
    m_grid.installEventFilter(this);
    // The selected panel shows whether the keys work the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
        if (from == &m_grid || to == &m_grid)
            m_grid.PaintSelection();
    });
}

bool TStationKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_grid && event->type() == QEvent::KeyPress) {
        bool used = false;
        Guarded([&] { used = keyPress(*static_cast<QKeyEvent *>(event)); });
        if (used)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TStationKeys::keyPress(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        if (modifiers != Qt::NoModifier)
            return false;
        moveSelection(key);
        return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && modifiers == Qt::NoModifier) {
        typeDigit(QChar(u'0' + (key - Qt::Key_0)));
        return true;
    }
    TPC_Panel *panel = m_grid.Panel(m_accounts.Selected());
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (enter && modifiers == Qt::NoModifier) {
        // A held key would start a session and end it again at its first repeat.
        if (panel && !event.isAutoRepeat())
            panel->ButtonClick();
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        if (panel && panel->Account().Active() && m_panelPopup)
            m_panelPopup->popup(panel->mapToGlobal(panel->rect().center()));
        return true;
    }
    return false;
}

// Within the rows as the grid lays them out; from the direct-sale account to the first station.
void TStationKeys::moveSelection(int key)
{
    const int count = m_accounts.StationCount();
    if (count == 0)
        return;
    const int selected = m_accounts.Selected();
    if (selected < 1) {
        select(1);
        return;
    }
    const int columns = std::max(1, m_grid.viewport()->width() / TPC_Container::Step);
    int next = selected;
    switch (key) {
    case Qt::Key_Left:
        next = selected - 1;
        break;
    case Qt::Key_Right:
        next = selected + 1;
        break;
    case Qt::Key_Up:
        next = selected - columns;
        break;
    default:
        next = selected + columns;
        break;
    }
    if (next >= 1 && next <= count)
        select(next);
}

// "1" selects PC 01; "1" "2" within a second PC 12. A second digit that makes no station starts
// a new number.
void TStationKeys::typeDigit(QChar digit)
{
    const bool follows =
        m_digits.size() == 1 && m_lastDigit.isValid() && m_lastDigit.elapsed() < DigitPause;
    m_lastDigit.start();
    const int count = m_accounts.StationCount();
    if (follows) {
        const int number = (m_digits + digit).toInt();
        if (number >= 1 && number <= count) {
            m_digits.clear();
            select(number);
            return;
        }
    }
    m_digits = digit;
    const int number = QString(digit).toInt();
    if (number >= 1 && number <= count)
        select(number);
}

void TStationKeys::select(int stationNo)
{
    m_accounts.Select(stationNo);
    if (TPC_Panel *panel = m_grid.Panel(stationNo))
        m_grid.ensureWidgetVisible(panel, 0, TPC_Container::Margin);
}
