#include "ui/stations/pccontainer.h"

#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "core/stations/stationname.h"
#include "platform/ui/afterfirstpaint.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/stations/pcpanel.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

const QColor OpenSelected(129, 207, 112);
const QColor OpenNotSelected(186, 228, 177);
const QColor ClosedSelected(255, 125, 125);
const QColor ClosedNotSelected(255, 191, 191);

} // namespace

TPC_Container::TPC_Container(TAccounts &accounts, const TSettings &settings, QMenu *panelPopup,
                             PostStatusFn postStatus, OpenSettlementFn openSettlement,
                             QWidget *parent)
    : QScrollArea(parent), m_accounts(accounts), m_settings(settings), m_panelPopup(panelPopup),
      m_postStatus(std::move(postStatus)), m_openSettlement(std::move(openSettlement)),
      m_content(new QWidget)
{
    setObjectName(QStringLiteral("PC_Container"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(grey);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);

    m_panels.assign(size_t(accounts.StationCount()), nullptr);
    setWidget(m_content);
    // The panels out of view are made once those in view have been painted.
    AfterFirstPaint(*m_content, [this] { makeAllPanels(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TPC_Container::makeVisiblePanels);
}

const std::vector<TPC_Panel *> &TPC_Container::FPanels()
{
    makeAllPanels();
    return m_panels;
}

TPC_Panel *TPC_Container::Panel(int stationNo)
{
    if (stationNo < 1 || stationNo > int(m_panels.size()))
        return nullptr;
    return makePanel(stationNo - 1);
}

const TPC_Panel::TOpeningTexts &TPC_Container::OpeningTexts()
{
    if (!m_openingTexts)
        m_openingTexts = TPC_Panel::MakeOpeningTexts(m_textLayouts, m_content->font());
    return *m_openingTexts;
}

int TPC_Container::FSelected() const
{
    return m_accounts.Selected();
}

void TPC_Container::CaptionPanels()
{
    m_captioned = true;
    for (TPC_Panel *panel : m_panels)
        if (panel)
            panel->setCaptionText(StationName(panel->StationNo()));
}

// A row holds as many panels as fit the width, at least one.
QPoint TPC_Container::panelPosition(int index) const
{
    const int columns = std::max(1, viewport()->width() / Step);
    return {Margin + index % columns * Step, Margin + index / columns * RowStep};
}

TPC_Panel *TPC_Container::makePanel(int index)
{
    TPC_Panel *&panel = m_panels[size_t(index)];
    if (panel)
        return panel;
    panel = new TPC_Panel(m_accounts.Station(index + 1), *this, m_content);
    panel->move(panelPosition(index));
    panel->setColour(colourOf(*panel));
    if (m_captioned)
        panel->setCaptionText(StationName(index + 1));
    panel->show();
    return panel;
}

void TPC_Container::makeVisiblePanels()
{
    const QRect visible(-m_content->pos(), viewport()->size());
    for (int index = 0; index < int(m_panels.size()); ++index)
        if (!m_panels[size_t(index)] &&
            visible.intersects(
                QRect(panelPosition(index), QSize(TPC_Panel::PanelWidth, TPC_Panel::PanelHeight))))
            makePanel(index);
}

void TPC_Container::makeAllPanels()
{
    for (int index = 0; index < int(m_panels.size()); ++index)
        makePanel(index);
}

// Runs at every repaint of the window, so it moves nothing that is already in place.
void TPC_Container::LayoutPanels()
{
    const int count = int(m_panels.size());
    for (int index = 0; index < count; ++index) {
        TPC_Panel *panel = m_panels[size_t(index)];
        if (panel && panel->pos() != panelPosition(index))
            panel->move(panelPosition(index));
    }
    const int bottom = count == 0 ? 0 : panelPosition(count - 1).y() + TPC_Panel::PanelHeight;
    const QSize size(viewport()->width(), bottom + Margin);
    if (m_content->size() != size)
        m_content->resize(size);
    makeVisiblePanels();
}

QColor TPC_Container::colourOf(TPC_Panel &panel) const
{
    const bool open = panel.Account().Active();
    const bool chosen = panel.StationNo() == m_accounts.Selected();
    return open ? (chosen ? OpenSelected : OpenNotSelected)
                : (chosen ? ClosedSelected : ClosedNotSelected);
}

void TPC_Container::PaintSelection()
{
    for (TPC_Panel *panel : m_panels)
        if (panel)
            panel->setColour(colourOf(*panel));
}

void TPC_Container::PanelMouseDown(TPC_Panel *panel)
{
    // The selection's observers repaint the grid and the direct-sale panel.
    m_accounts.Select(panel->StationNo());
}

bool TPC_Container::PanelDragOver(const QMimeData *data) const
{
    return TGoodsListBox::draggedIndex(data) >= 0;
}

void TPC_Container::PanelDragDrop(TPC_Panel *panel, const QMimeData *data)
{
    const int goodsIndex = TGoodsListBox::draggedIndex(data);
    if (goodsIndex < 0)
        return;
    if (panel->Account().Active()) {
        PostStatus(
            QStringLiteral("Položka přidána na účet %1.").arg(StationName(panel->StationNo())));
        panel->AddGoods(goodsIndex);
    } else {
        PostStatus(QStringLiteral("Akci nelze provést, účet zvoleného počítače není aktivní."));
    }
}

void TPC_Container::OpenSettlement(QWidget *owner) const
{
    if (m_openSettlement)
        m_openSettlement(owner);
}

void TPC_Container::PostStatus(const QString &text) const
{
    if (m_postStatus)
        m_postStatus(text);
}

const QString &TPC_Container::Currency() const
{
    return m_settings.Mena;
}

// The viewport's width changes with the window and with the vertical scroll bar.
bool TPC_Container::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        LayoutPanels();
    return QScrollArea::viewportEvent(event);
}
