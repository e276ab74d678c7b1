#pragma once

#include <QFrame>

class QLabel;
class QMenu;
class QPushButton;
class TPC_Container;
class TStationAccount;

// A station in the grid, showing its account: caption, start/stop button, internet time and
// price, goods total; the goods summary as hint and the account popup while the account is open.
class TPC_Panel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int PanelWidth = 160;
    static constexpr int PanelHeight = 80;

    TPC_Panel(TStationAccount &account, TPC_Container &grid, QWidget *parent);

    TStationAccount &Account() { return m_account; }
    int StationNo() const;

    void StartSession();
    // Closes the account; unless `cancel`, through the settlement dialog first.
    void StopSession(bool cancel);
    void AddGoods(int index);
    void ButtonClick();
    // The clock's refresh: the internet and goods texts of an open account.
    void UpdatePanel();

    void setCaptionText(const QString &caption);
    void setColour(const QColor &colour);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the account's state: button text, hint, popup and colours.
    void showState();

    TStationAccount &m_account;
    TPC_Container &m_grid;
    QLabel *FNameLabel;
    QPushButton *FButton;
    QLabel *FInetLabel;
    QLabel *FGoodsLabel;
    QMenu *m_popup = nullptr;
    QColor m_colour;
};
