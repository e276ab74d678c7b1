#include "ui/stations/pcpanel.h"

#include "core/eventlog/eventlog.h"
#include "core/settlement/billrecord.h"
#include "core/stations/stationaccount.h"
#include "core/stations/stationname.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/exceptionreporter.h"
#include "ui/stations/hinttooltip.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/stationaccessible.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace {

QFont arialBold(int points)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

} // namespace

TPC_Panel::TPC_Panel(TStationAccount &account, TPC_Container &grid, const QString &currency,
                     QMenu *popup, QWidget *parent)
    : QFrame(parent), m_account(account), m_grid(grid), m_currency(currency), m_panelPopup(popup),
      FButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("P_PC%1").arg(account.StationNo()));
    MakeStationAccessible(*this);
    setFixedSize(PanelWidth, PanelHeight);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setCursor(Qt::PointingHandCursor);
    // The panel paints all of itself: its colour, frame and texts.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);

    const QFont text = arialBold(8);
    FNameLabel = makeText(QStringLiteral("?"), 6, CaptionFont());
    FInetLabel = makeText(QStringLiteral("Internet: -"), 40, text);
    FGoodsLabel = makeText(QStringLiteral("Zboží: -"), 55, text);
    describe();
    FButton->setObjectName(QStringLiteral("B_Start"));
    FButton->setGeometry(75, 6, 75, 20);
    FButton->setFocusPolicy(Qt::NoFocus);
    // A press on the button selects the station as a press anywhere on the panel does.
    connect(FButton, &QPushButton::pressed, this, [this] { m_grid.PanelMouseDown(this); });
    // A click comes after its press, so the station is already selected when ButtonClick asks for
    // the settlement dialog, which works on the selected account.
    connect(FButton, &QPushButton::clicked, this, [this] { Guarded([this] { ButtonClick(); }); });

    // Both callbacks hold a bare pointer to this panel, so the account must not call them once the
    // panel is gone.
    m_account.setChanged([this] { showState(); });
    m_account.setClockRefresh([this] { UpdatePanel(); });
    // A panel made after its account was opened (restored at start) shows it at once.
    showState();
}

QFont TPC_Panel::CaptionFont()
{
    return arialBold(14);
}

// In `font` as far as it goes, otherwise in the panel's (the main window's, without shaping).
TPC_Panel::TPanelText TPC_Panel::makeText(const QString &text, int y, const QFont &font) const
{
    const QFont drawn = font.resolve(this->font());
    // The rectangle runs from x = 8 to the panel's right edge, 160 - 8 = 152 wide, and one line
    // high. It is the area that setText repaints and paintEvent checks.
    TPanelText label{{}, QRect(8, y, PanelWidth - 8, QFontMetrics(drawn).height()), drawn, {}};
    label.layout.setTextFormat(Qt::PlainText);
    label.text = text;
    label.layout.setText(text);
    return label;
}

int TPC_Panel::StationNo() const
{
    return m_account.StationNo();
}

void TPC_Panel::setCaptionText(const QString &caption)
{
    setText(FNameLabel, caption);
    setAccessibleName(caption);
}

// Only a text that changed is drawn again, and only where it stands.
void TPC_Panel::setText(TPanelText &label, const QString &text)
{
    if (label.text == text)
        return;
    label.text = text;
    label.layout.setText(text);
    update(label.rect);
}

void TPC_Panel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_colour);
    drawFrame(&painter);
    DrawSelectionFrame(painter, rect(), m_mark);
    // The panel's colours are the program's own, light ones: its text is black with them.
    painter.setPen(Qt::black);
    for (const TPanelText *label : {&FNameLabel, &FInetLabel, &FGoodsLabel}) {
        if (!event->rect().intersects(label->rect))
            continue;
        painter.setFont(label->font);
        painter.drawStaticText(label->rect.topLeft(), label->layout);
    }
}

void TPC_Panel::setMark(TSelectionMark mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    update();
}

void TPC_Panel::setColour(const QColor &colour)
{
    // The colour starts out invalid, so the first real one always gets through; later calls with
    // the same colour cost no repaint.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void TPC_Panel::StartSession()
{
    m_account.StartSession();
    // Logged after the start, so the entry carries the number the account has then, and a start
    // that throws leaves no entry.
    EventLog.Write(EventKind::SessionStarted, BillPlace(StationNo()), u'#' + m_account.AccountNo());
}

void TPC_Panel::StopSession(bool cancel)
{
    // Frozen before either way of closing, and so before the settlement dialog opens. The signal
    // is handled in place and returns only when that dialog has closed.
    m_account.FreezeClock();
    if (cancel)
        m_account.EndSession();
    else
        Q_EMIT settlementWanted();
}

void TPC_Panel::AddGoods(int index)
{
    m_account.AddGoods(index);
}

void TPC_Panel::ButtonClick()
{
    const QString station = StationName(StationNo());
    if (m_account.Active()) {
        // Posted first, because StopSession does not return until the settlement dialog has
        // closed.
        Q_EMIT statusPosted(QStringLiteral("Sezení na %1 ukončeno.").arg(station));
        StopSession(false);
    } else {
        Q_EMIT statusPosted(QStringLiteral("Zahajuji sezení na %1...").arg(station));
        StartSession();
    }
}

void TPC_Panel::UpdatePanel()
{
    // A closed account leaves the texts alone, so the panel goes on showing the last session's
    // time and amounts until the next one opens.
    if (!m_account.Active())
        return;
    setText(FInetLabel, QStringLiteral("Internet: %1 (%2)")
                            .arg(FormatSpan(m_account.Elapsed()),
                                 FormatMoney(m_account.InetPrice(), m_currency)));
    setText(FGoodsLabel,
            QStringLiteral("Zboží: ") + FormatMoney(m_account.GoodsTotal(), m_currency));
    describe();
}

// A screen reader reads the panel's texts besides its name.
void TPC_Panel::describe()
{
    setAccessibleDescription(FInetLabel.text + QStringLiteral(", ") + FGoodsLabel.text);
}

void TPC_Panel::showState()
{
    const bool open = m_account.Active();
    FButton->setText(open ? QStringLiteral("Ukončit") : QStringLiteral("Spustit"));
    setToolTip(open ? HintToolTip(m_account.Hint()) : QString());
    // With no popup set, contextMenuEvent does nothing, so a closed account has no menu.
    m_popup = open ? m_panelPopup : nullptr;
    // The goods total at once; the clock refreshes the texts only when its time moves.
    UpdatePanel();
    Q_EMIT stateChanged();
}

// Any press selects the station.
void TPC_Panel::mousePressEvent(QMouseEvent *)
{
    m_grid.PanelMouseDown(this);
}

void TPC_Panel::contextMenuEvent(QContextMenuEvent *event)
{
    // One menu serves all the panels; the press of a right-click has already selected this
    // station.
    if (m_popup)
        m_popup->popup(event->globalPos());
}

void TPC_Panel::dragEnterEvent(QDragEnterEvent *event)
{
    event->setAccepted(m_grid.PanelDragOver(event->mimeData()));
}

void TPC_Panel::dragMoveEvent(QDragMoveEvent *event)
{
    event->setAccepted(m_grid.PanelDragOver(event->mimeData()));
}

void TPC_Panel::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // Qt does not support exceptions that pass through its event handling, so the work runs inside
    // Guarded.
    Guarded([&] { m_grid.PanelDragDrop(this, event->mimeData()); });
}
