#pragma once

#include <QFont>
#include <QFrame>
#include <QStaticText>
#include <QStyleOptionButton>

class QMenu;
class TPC_Container;
class TStationAccount;
class TTextLayouts;

// A station in the grid, showing its account: caption, start/stop button, internet time and
// price, goods total; the goods summary as hint and the account popup while the account is open.
class TPC_Panel : public QFrame
{
    Q_OBJECT

public:
    // A text the panel draws itself: 64 panels of five child widgets each cost the main window
    // a third of its start-up and their repaints five times a second.
    struct TPanelText
    {
        QString text;
        QRect rect;
        QFont font;
        QStaticText layout;
    };
    // The caption, internet and goods texts every panel starts with.
    struct TOpeningTexts
    {
        TPanelText name;
        TPanelText inet;
        TPanelText goods;
    };

    static constexpr int PanelWidth = 160;
    static constexpr int PanelHeight = 80;

    TPC_Panel(TStationAccount &account, TPC_Container &grid, QWidget *parent);

    // The station's caption: Arial 14 pt bold.
    static QFont CaptionFont();
    // In the panels' `font`, laid out in `layouts`; the grid makes them once for all its panels.
    static TOpeningTexts MakeOpeningTexts(TTextLayouts &layouts, const QFont &font);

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

    // What the panel shows: its caption, the internet time and price, the goods total, and the
    // button with its label.
    const QString &NameText() const { return FNameLabel.text; }
    const QString &InetText() const { return FInetLabel.text; }
    const QString &GoodsText() const { return FGoodsLabel.text; }
    const QString &ButtonText() const { return FButton.text; }
    QRect ButtonRect() const { return FButton.rect; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The start/stop button, drawn and worked by the panel as the style draws and works a push
    // button: 64 button widgets were made, shown and painted one by one at every start.
    struct TPanelButton
    {
        QString text;
        QRect rect;
        bool hovered = false;
        bool pressed = false; // the left button went down on it and is still down
        bool down = false;    // pressed and the mouse over it: drawn sunken, a release clicks
    };

    // Shows the account's state: button text, hint, popup and colours.
    void showState();
    void setText(TPanelText &label, const QString &text);
    bool showsOpeningTexts() const;
    QPixmap background(bool openingTexts);
    void paintTexts(QPainter &painter, const QRect &area);
    void paintText(QPainter &painter, const TPanelText &label);
    QStyleOptionButton buttonOption() const;
    void paintButtonLabel(QPainter &painter);
    void setButtonLook(bool hovered, bool down);

    TStationAccount &m_account;
    TPC_Container &m_grid;
    TPanelText FNameLabel;
    TPanelButton FButton;
    TPanelText FInetLabel;
    TPanelText FGoodsLabel;
    QMenu *m_popup = nullptr;
    QColor m_colour;
};
