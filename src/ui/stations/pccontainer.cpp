#include "ui/stations/pccontainer.h"

#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/stations/pcpanel.h"

#include <QEvent>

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

    m_panels.reserve(size_t(accounts.StationCount()));
    for (int n = 1; n <= accounts.StationCount(); ++n)
        m_panels.push_back(new TPC_Panel(accounts.Station(n), *this, m_content));
    setWidget(m_content);
    PaintSelection();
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
        panel->setCaptionText(QStringLiteral("PC %1").arg(panel->StationNo(), 2, 10, QChar(u'0')));
}

// A row holds as many panels as fit the width, at least one. Runs at every repaint of the
// window, so it moves nothing that is already in place.
void TPC_Container::LayoutPanels()
{
    const int width = viewport()->width();
    int x = Margin;
    int y = Margin;
    int bottom = 0;
    for (TPC_Panel *panel : m_panels) {
        if (panel->pos() != QPoint(x, y))
            panel->move(x, y);
        bottom = y + TPC_Panel::PanelHeight;
        x += Step;
        if (width < x + TPC_Panel::PanelWidth) {
            x = Margin;
            y += RowStep;
        }
    }
    const QSize size(width, bottom + Margin);
    if (m_content->size() != size)
        m_content->resize(size);
}

void TPC_Container::PaintSelection()
{
    const int selected = m_accounts.Selected();
    for (TPC_Panel *panel : m_panels) {
        const bool open = panel->Account().Active();
        const bool chosen = panel->StationNo() == selected;
        panel->setColour(open ? (chosen ? OpenSelected : OpenNotSelected)
                              : (chosen ? ClosedSelected : ClosedNotSelected));
    }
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
        PostStatus(QStringLiteral("Položka přidána na účet PC %1.")
                       .arg(panel->StationNo(), 2, 10, QChar(u'0')));
        panel->AddGoods(goodsIndex);
    } else {
        PostStatus(QStringLiteral("Akci nelze provést, účet zvoleného počítače není aktivní."));
    }
}

bool TPC_Container::OpenSettlement(QWidget *owner) const
{
    return !m_openSettlement || m_openSettlement(owner);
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
