#pragma once

#include "ui/stations/pcpanel.h"

#include <QColor>
#include <QScrollArea>

#include <functional>
#include <vector>

class QMenu;
class QMimeData;
class TAccounts;
struct TSettings;

// The station grid: one panel per station in rows that follow the width, coloured by state and
// selection, and the drop target of goods for the stations. All panels are made with the grid.
class TPC_Container : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int Margin = 5;
    static constexpr int Step = 165;   // panel width and gap
    static constexpr int RowStep = 85; // panel height and gap

    // Opens the settlement dialog for the selected account, owned by `owner`, and returns when it
    // has closed.
    using OpenSettlementFn = std::function<void(QWidget *owner)>;
    using PostStatusFn = std::function<void(const QString &)>;

    TPC_Container(TAccounts &accounts, const TSettings &settings, QMenu *panelPopup,
                  PostStatusFn postStatus, OpenSettlementFn openSettlement, QWidget *parent);

    const std::vector<TPC_Panel *> &FPanels() const { return m_panels; }
    // Station k's panel (1-based); null where there is no such station.
    TPC_Panel *Panel(int stationNo) const;
    int FSelected() const;

    void CaptionPanels();
    void LayoutPanels();
    void PaintSelection();

    void PanelMouseDown(TPC_Panel *panel);
    bool PanelDragOver(const QMimeData *data) const;
    void PanelDragDrop(TPC_Panel *panel, const QMimeData *data);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    // Where the panel at `index` stands at the viewport's present width.
    QPoint panelPosition(int index) const;
    TPC_Panel *makePanel(int index, QMenu *popup);
    void showSelection(TPC_Panel &panel) const;
    void postStatus(const QString &text) const;

    TAccounts &m_accounts;
    const TSettings &m_settings;
    PostStatusFn m_postStatus;
    OpenSettlementFn m_openSettlement;
    QWidget *m_content;
    std::vector<TPC_Panel *> m_panels;
};
