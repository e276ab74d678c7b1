#include "ui/stations/pcpanel.h"

#include "core/stations/stationaccount.h"
#include "core/stations/stationname.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fontsetup.h"
#include "ui/stations/hinttooltip.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/textlayouts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

QFont arialBold(int points)
{
    QFont font(InstalledFamily(QStringLiteral("Arial")), points);
    font.setBold(true);
    return font;
}

const QString &OpeningInetText()
{
    static const QString text = QStringLiteral("Internet: -");
    return text;
}

const QString &OpeningGoodsText()
{
    static const QString text = QStringLiteral("Zboží: -");
    return text;
}

const QString &StartText()
{
    static const QString text = QStringLiteral("Spustit");
    return text;
}

QRect textRect(int x, int y, const QFont &font)
{
    return QRect(x, y, TPC_Panel::PanelWidth - x, QFontMetrics(font).height());
}

} // namespace

TPC_Panel::TPC_Panel(TStationAccount &account, TPC_Container &grid, QWidget *parent)
    : QFrame(parent), m_account(account), m_grid(grid)
{
    setObjectName(QStringLiteral("P_PC%1").arg(account.StationNo()));
    setFixedSize(PanelWidth, PanelHeight);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setCursor(Qt::PointingHandCursor);
    // The panel paints all of itself: its colour, frame and button come from a shared picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);

    const TOpeningTexts &opening = grid.OpeningTexts();
    FNameLabel = opening.name;
    FInetLabel = opening.inet;
    FGoodsLabel = opening.goods;
    FButton.rect = QRect(75, 6, 75, 20);
    // The button lights up under the mouse, as the style's push buttons do.
    setMouseTracking(true);

    m_account.setChanged([this] { showState(); });
    m_account.setClockRefresh([this] { UpdatePanel(); });
    // A panel made after its account was opened (restored at start) shows it at once.
    showState();
    UpdatePanel();
}

QFont TPC_Panel::CaptionFont()
{
    return arialBold(14);
}

TPC_Panel::TOpeningTexts TPC_Panel::MakeOpeningTexts(TTextLayouts &layouts, const QFont &font)
{
    // The fonts as drawn, with what they take of the panels' own, kept also on the panels' shared
    // picture, whose painter would give them the application's instead.
    const auto label = [&layouts, &font](const QString &content, int y, const QFont &labelFont) {
        QFont drawn = labelFont.resolve(font);
        drawn.setResolveMask(labelFont.resolveMask() | font.resolveMask());
        return TPanelText{content, textRect(8, y, drawn), drawn, layouts.Layout(content, drawn)};
    };
    const QFont text = arialBold(8);
    return {label(QStringLiteral("?"), 6, CaptionFont()), label(OpeningInetText(), 40, text),
            label(OpeningGoodsText(), 55, text)};
}

int TPC_Panel::StationNo() const
{
    return m_account.StationNo();
}

void TPC_Panel::setCaptionText(const QString &caption)
{
    setText(FNameLabel, caption);
}

void TPC_Panel::setText(TPanelText &label, const QString &text)
{
    if (label.text == text)
        return;
    label.text = text;
    label.layout = QStaticText(text);
    label.layout.setTextFormat(Qt::PlainText);
    update(label.rect);
}

void TPC_Panel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const bool openingTexts = showsOpeningTexts();
    painter.drawPixmap(0, 0, background(openingTexts));
    if (!openingTexts)
        paintTexts(painter, event->rect());
    if (event->rect().intersects(FNameLabel.rect))
        paintText(painter, FNameLabel);
}

// A closed station shows the texts it opened with, and so do most panels at a time.
bool TPC_Panel::showsOpeningTexts() const
{
    return FInetLabel.text == OpeningInetText() && FGoodsLabel.text == OpeningGoodsText() &&
           FButton.text == StartText();
}

// The colour, the bevel and the button's bevel, and with `openingTexts` the texts every closed
// panel shows: the same for most panels at a time, so drawn once into a picture that they all
// show. Only the caption is each panel's own.
QPixmap TPC_Panel::background(bool openingTexts)
{
    const qreal scale = devicePixelRatioF();
    QPixmap &picture =
        m_grid.PanelPicture({m_colour.rgba(), int(FButton.hovered) + 2 * int(FButton.down), scale,
                             palette().cacheKey(), style()->name(), openingTexts});
    if (picture.isNull()) {
        picture = QPixmap(size() * scale);
        picture.setDevicePixelRatio(scale);
        QPainter painter(&picture);
        // A painter on a picture starts in the application's font, not the panel's.
        painter.setFont(font());
        painter.fillRect(rect(), m_colour);
        drawFrame(&painter);
        const QStyleOptionButton option = buttonOption();
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        if (openingTexts)
            paintTexts(painter, rect());
    }
    return picture;
}

// The button's label and the internet and goods texts, where they meet `area`.
void TPC_Panel::paintTexts(QPainter &painter, const QRect &area)
{
    if (area.intersects(FButton.rect))
        paintButtonLabel(painter);
    for (const TPanelText *label : {&FInetLabel, &FGoodsLabel})
        if (area.intersects(label->rect))
            paintText(painter, *label);
}

void TPC_Panel::paintText(QPainter &painter, const TPanelText &label)
{
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(label.font);
    painter.drawStaticText(label.rect.topLeft(), label.layout);
}

// The button as the style sees a push button in its state.
QStyleOptionButton TPC_Panel::buttonOption() const
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = FButton.rect;
    option.text = FButton.text;
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (FButton.hovered)
        option.state |= QStyle::State_MouseOver;
    option.state |= FButton.down ? QStyle::State_Sunken : QStyle::State_Raised;
    return option;
}

// As the style places a push button's label: centred in the contents, pushed in while down. The
// labels are laid out once for all panels.
void TPC_Panel::paintButtonLabel(QPainter &painter)
{
    const QStyleOptionButton option = buttonOption();
    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (FButton.down)
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QStaticText &label = m_grid.TextLayouts().Layout(FButton.text, font());
    const QSizeF size = label.size();
    painter.setFont(font());
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawStaticText(QPointF(contents.x() + (contents.width() - size.width()) / 2,
                                   contents.y() + (contents.height() - size.height()) / 2),
                           label);
}

void TPC_Panel::setButtonLook(bool hovered, bool down)
{
    if (hovered == FButton.hovered && down == FButton.down)
        return;
    FButton.hovered = hovered;
    FButton.down = down;
    update(FButton.rect);
}

void TPC_Panel::setColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void TPC_Panel::StartSession()
{
    m_account.StartSession();
}

void TPC_Panel::StopSession(bool cancel)
{
    m_account.FreezeClock();
    if (cancel)
        m_account.EndSession();
    else
        m_grid.OpenSettlement(this);
}

void TPC_Panel::AddGoods(int index)
{
    m_account.AddGoods(index);
}

void TPC_Panel::ButtonClick()
{
    const QString station = StationName(StationNo());
    if (m_account.Active()) {
        m_grid.PostStatus(QStringLiteral("Sezení na %1 ukončeno.").arg(station));
        StopSession(false);
    } else {
        m_grid.PostStatus(QStringLiteral("Zahajuji sezení na %1...").arg(station));
        StartSession();
    }
}

void TPC_Panel::UpdatePanel()
{
    if (!m_account.Active())
        return;
    const QString &currency = m_grid.Currency();
    setText(FInetLabel, QStringLiteral("Internet: %1 (%2)")
                            .arg(FormatSpan(m_account.Elapsed()),
                                 FormatMoney(m_account.InetPrice(), currency)));
    setText(FGoodsLabel, QStringLiteral("Zboží: ") + FormatMoney(m_account.GoodsTotal(), currency));
}

void TPC_Panel::showState()
{
    const bool open = m_account.Active();
    const QString button = open ? QStringLiteral("Ukončit") : StartText();
    if (FButton.text != button) {
        FButton.text = button;
        update(FButton.rect);
    }
    setToolTip(open ? HintToolTip(m_account.Hint()) : QString());
    m_popup = open ? m_grid.PanelPopup() : nullptr;
    m_grid.PaintSelection();
}

// Any press selects the station; a left press on the button also holds the button down.
void TPC_Panel::mousePressEvent(QMouseEvent *event)
{
    m_grid.PanelMouseDown(this);
    if (event->button() == Qt::LeftButton && FButton.rect.contains(event->position().toPoint())) {
        FButton.pressed = true;
        setButtonLook(true, true);
    }
}

void TPC_Panel::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = FButton.rect.contains(event->position().toPoint());
    setButtonLook(over, FButton.pressed && over);
}

// Released over the button it went down on: a click.
void TPC_Panel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !FButton.pressed)
        return;
    FButton.pressed = false;
    const bool over = FButton.rect.contains(event->position().toPoint());
    setButtonLook(over, false);
    if (over)
        Guarded([this] { ButtonClick(); });
}

void TPC_Panel::leaveEvent(QEvent *)
{
    setButtonLook(false, false);
}

void TPC_Panel::contextMenuEvent(QContextMenuEvent *event)
{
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
    Guarded([&] { m_grid.PanelDragDrop(this, event->mimeData()); });
}
