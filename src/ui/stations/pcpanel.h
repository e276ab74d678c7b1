#pragma once

#include <QFont>
#include <QFrame>
#include <QStaticText>

class QMenu;
class TPanelButton;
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
    QColor Colour() const { return m_colour; }

    // What the panel shows: its caption, the internet time and price, the goods total.
    const QString &NameText() const { return FNameLabel.text; }
    const QString &InetText() const { return FInetLabel.text; }
    const QString &GoodsText() const { return FGoodsLabel.text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A text the panel draws itself: 64 panels of five child widgets each cost the main window
    // a third of its start-up and their repaints five times a second.
    struct TPanelText
    {
        QString text;
        QRect rect;
        QFont font;
        QStaticText layout;
    };

    // Shows the account's state: button text, hint, popup and colours.
    void showState();
    void setText(TPanelText &label, const QString &text);

    TStationAccount &m_account;
    TPC_Container &m_grid;
    TPanelText FNameLabel;
    TPanelButton *FButton;
    TPanelText FInetLabel;
    TPanelText FGoodsLabel;
    QMenu *m_popup = nullptr;
    QColor m_colour;
};
