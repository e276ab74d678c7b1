#pragma once

#include "ui/stations/textlayouts.h"

#include <QScrollArea>

#include <functional>
#include <vector>

class QMenu;
class QMimeData;
class TAccounts;
class TPC_Panel;
struct TSettings;

// The station grid: one panel per station in rows that follow the width, coloured by state and
// selection, and the drop target of goods for the stations.
class TPC_Container : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int Margin = 5;
    static constexpr int Step = 165;   // panel width and gap
    static constexpr int RowStep = 85; // panel height and gap

    // Opens the settlement dialog for the selected account, owned by `owner`, and returns when it
    // has closed: true when the account may be ended (settled, or cancelled after the question).
    using OpenSettlementFn = std::function<bool(QWidget *owner)>;
    using PostStatusFn = std::function<void(const QString &)>;

    TPC_Container(TAccounts &accounts, const TSettings &settings, QMenu *panelPopup,
                  PostStatusFn postStatus, OpenSettlementFn openSettlement, QWidget *parent);

    const std::vector<TPC_Panel *> &FPanels() const { return m_panels; }
    // Station k's panel (1-based).
    TPC_Panel *Panel(int stationNo) const;
    int FSelected() const;

    void CaptionPanels();
    void LayoutPanels();
    void PaintSelection();

    void PanelMouseDown(TPC_Panel *panel);
    bool PanelDragOver(const QMimeData *data) const;
    void PanelDragDrop(TPC_Panel *panel, const QMimeData *data);

    // What the panels need of the window around them.
    bool OpenSettlement(QWidget *owner) const;
    void PostStatus(const QString &text) const;
    QMenu *PanelPopup() const { return m_panelPopup; }
    const QString &Currency() const;
    TTextLayouts &TextLayouts() { return m_textLayouts; }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    TAccounts &m_accounts;
    const TSettings &m_settings;
    QMenu *m_panelPopup;
    PostStatusFn m_postStatus;
    OpenSettlementFn m_openSettlement;
    QWidget *m_content;
    TTextLayouts m_textLayouts;
    std::vector<TPC_Panel *> m_panels;
};
