#pragma once

#include "ui/stations/selectionframe.h"

#include <QFont>
#include <QFrame>
#include <QStaticText>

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

    // `currency` and `popup` outlive the panel.
    TPC_Panel(TStationAccount &account, TPC_Container &grid, const QString &currency, QMenu *popup,
              QWidget *parent);

    // The station's caption: Arial 14 pt bold.
    static QFont CaptionFont();

    TStationAccount &Account() { return m_account; }
    int StationNo() const;

    void StartSession();
    // Closes the account: at once with `cancel`, otherwise through the settlement dialog.
    void StopSession(bool cancel);
    void AddGoods(int index);
    void ButtonClick();
    // The clock's refresh: the internet and goods texts of an open account.
    void UpdatePanel();

    void setCaptionText(const QString &caption);
    void setColour(const QColor &colour);
    QColor Colour() const { return m_colour; }
    void setMark(TSelectionMark mark);
    TSelectionMark Mark() const { return m_mark; }

    // What the panel shows: its caption, the internet time and price, the goods total, and the
    // button.
    const QString &NameText() const { return FNameLabel.text; }
    const QString &InetText() const { return FInetLabel.text; }
    const QString &GoodsText() const { return FGoodsLabel.text; }
    QPushButton *Button() const { return FButton; }

Q_SIGNALS:
    // The account opened or closed: the grid recolours the panel.
    void stateChanged();
    void statusPosted(const QString &text);
    // Closing the account asks for the settlement dialog; returns when it has closed.
    void settlementWanted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A text the panel draws itself, laid out once per change: the clock sets the same texts
    // five times a second.
    struct TPanelText
    {
        QString text;
        QRect rect;
        QFont font;
        QStaticText layout;
    };

    // Shows the account's state: button text, hint, popup.
    void showState();
    void setText(TPanelText &label, const QString &text);
    TPanelText makeText(const QString &text, int y, const QFont &font) const;
    void describe();

    TStationAccount &m_account;
    TPC_Container &m_grid;
    const QString &m_currency;
    QMenu *m_panelPopup;
    TPanelText FNameLabel;
    QPushButton *FButton;
    TPanelText FInetLabel;
    TPanelText FGoodsLabel;
    QMenu *m_popup = nullptr;
    QColor m_colour;
    TSelectionMark m_mark = TSelectionMark::None;
};
