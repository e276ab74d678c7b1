/*
 * Lays the station panels out in a grid, colours them and passes their requests on. The
 * constructor makes one panel per station, and LayoutPanels places them again when the viewport
 * changes size. The selected station is not kept here but read from the shared accounts at each
 * painting, so a press on a panel only changes it there. Status texts and settlement requests
 * arrive as signals from the panels and leave through two callbacks, either of which may be empty.
 */
#include "ui/stations/pccontainer.h"

#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "core/stations/stationname.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/stations/pcpanel.h"
#include "ui/stations/stationaccessible.h"

#include <QEvent>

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
    : QScrollArea(parent), m_accounts(accounts), m_settings(settings),
      m_postStatus(std::move(postStatus)), m_openSettlement(std::move(openSettlement)),
      m_content(new QWidget)
{
    setObjectName(QStringLiteral("PC_Container"));
    setFrameShape(QFrame::NoFrame);
    // The content widget gets its size from LayoutPanels, not from the scroll area.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(grey);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);

    setWidget(m_content);
    m_panels.reserve(size_t(accounts.StationCount()));
    // Made in station order, so that station k stands at index k - 1; Panel() relies on this.
    for (int index = 0; index < accounts.StationCount(); ++index)
        m_panels.push_back(makePanel(index, panelPopup));
}

TPC_Panel *TPC_Container::Panel(int stationNo) const
{
    if (stationNo < 1 || stationNo > int(m_panels.size()))
        return nullptr;
    return m_panels[size_t(stationNo - 1)];
}

int TPC_Container::FSelected() const
{
    return m_accounts.Selected();
}

void TPC_Container::CaptionPanels()
{
    for (TPC_Panel *panel : m_panels)
        panel->setCaptionText(StationName(panel->StationNo()));
}

// A row holds as many panels as fit the width, at least one.
QPoint TPC_Container::panelPosition(int index) const
{
    // A step covers a panel and its gap, and the left margin takes the place of the last gap, so
    // three panels need 3 * 165 = 495 pixels. At a width of 500, index 4 falls in column 1 of row
    // 1, at x = 5 + 165 = 170 and y = 5 + 85 = 90.
    const int columns = std::max(1, viewport()->width() / Step);
    return {Margin + index % columns * Step, Margin + index / columns * RowStep};
}

TPC_Panel *TPC_Container::makePanel(int index, QMenu *popup)
{
    // The content widget is the parent and deletes the panel. The panel keeps a reference to the
    // currency text, so the settings must outlive it.
    auto *panel =
        new TPC_Panel(m_accounts.Station(index + 1), *this, m_settings.Mena, popup, m_content);
    panel->move(panelPosition(index));
    // The panel has already signalled its first state from its constructor, before the connections
    // below exist, so its colour is set here directly.
    showSelection(*panel);
    connect(panel, &TPC_Panel::stateChanged, this, &TPC_Container::PaintSelection);
    connect(panel, &TPC_Panel::statusPosted, this, &TPC_Container::postStatus);
    connect(panel, &TPC_Panel::settlementWanted, this, [this, panel] {
        if (m_openSettlement)
            m_openSettlement(panel);
    });
    return panel;
}

// Runs at every repaint of the window, so it moves nothing that is already in place.
void TPC_Container::LayoutPanels()
{
    const int count = int(m_panels.size());
    for (int index = 0; index < count; ++index) {
        TPC_Panel *panel = m_panels[size_t(index)];
        if (panel->pos() != panelPosition(index))
            panel->move(panelPosition(index));
    }
    // The last panel is also the lowest, so it gives the height: seven panels in three columns put
    // it at y = 5 + 2 * 85 = 175, which makes the bottom 255 and the content 260 high.
    const int bottom = count == 0 ? 0 : panelPosition(count - 1).y() + TPC_Panel::PanelHeight;
    const QSize size(viewport()->width(), bottom + Margin);
    if (m_content->size() != size)
        m_content->resize(size);
}

// The panel's colour, and what a screen reader is told, by its account and the selection.
void TPC_Container::showSelection(TPC_Panel &panel) const
{
    const bool open = panel.Account().Active();
    const bool chosen = panel.StationNo() == m_accounts.Selected();
    panel.setColour(open ? (chosen ? OpenSelected : OpenNotSelected)
                         : (chosen ? ClosedSelected : ClosedNotSelected));
    // The mark tells whether the grid itself has the keyboard focus, as the panels' selection is
    // worked from here.
    panel.setMark(!chosen      ? TSelectionMark::None
                  : hasFocus() ? TSelectionMark::Focused
                               : TSelectionMark::Selected);
    SetStationState(panel, open, chosen);
}

void TPC_Container::PaintSelection()
{
    for (TPC_Panel *panel : m_panels)
        showSelection(*panel);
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
    // Data that holds no goods item gives a negative index and is dropped without a message.
    if (goodsIndex < 0)
        return;
    // Goods go only to an open account; a closed one is left as it is and the user is told why.
    if (panel->Account().Active()) {
        postStatus(
            QStringLiteral("Položka přidána na účet %1.").arg(StationName(panel->StationNo())));
        panel->AddGoods(goodsIndex);
    } else {
        postStatus(QStringLiteral("Akci nelze provést, účet zvoleného počítače není aktivní."));
    }
}

void TPC_Container::postStatus(const QString &text) const
{
    if (m_postStatus)
        m_postStatus(text);
}

// The viewport's width changes with the window and with the vertical scroll bar.
bool TPC_Container::viewportEvent(QEvent *event)
{
    // The panels are placed before the base class handles the resize, so it already finds the
    // content at its new size.
    if (event->type() == QEvent::Resize)
        LayoutPanels();
    return QScrollArea::viewportEvent(event);
}
