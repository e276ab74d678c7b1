#pragma once

#include "ui/stations/pcpanel.h"
#include "ui/stations/textlayouts.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QMimeData;
class TAccounts;
struct TSettings;

// What a station panel's background (colour, bevels, and for most the texts of a closed station)
// depends on: panels alike share one picture.
struct TPanelLook
{
    QRgb colour;
    int button; // hovered + 2 * down
    qreal scale;
    qint64 palette;
    QString style;
    bool openingTexts;

    friend bool operator==(const TPanelLook &, const TPanelLook &) = default;
};

inline size_t qHash(const TPanelLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.colour, look.button, look.scale, look.palette, look.style,
                      look.openingTexts);
}

// The station grid: one panel per station in rows that follow the width, coloured by state and
// selection, and the drop target of goods for the stations. Panels are made as they come into
// view, and the rest right after the grid's first paint: the window shows sooner.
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

    // Every station's panel, made now where not yet made.
    const std::vector<TPC_Panel *> &FPanels();
    // Station k's panel (1-based), made now where not yet made.
    TPC_Panel *Panel(int stationNo);
    int FSelected() const;

    void CaptionPanels();
    void LayoutPanels();
    void PaintSelection();

    void PanelMouseDown(TPC_Panel *panel);
    bool PanelDragOver(const QMimeData *data) const;
    void PanelDragDrop(TPC_Panel *panel, const QMimeData *data);

    // What the panels need of the window around them.
    void OpenSettlement(QWidget *owner) const;
    void PostStatus(const QString &text) const;
    QMenu *PanelPopup() const { return m_panelPopup; }
    const QString &Currency() const;
    TTextLayouts &TextLayouts() { return m_textLayouts; }
    // The texts every panel starts with, laid out once for all of them.
    const TPC_Panel::TOpeningTexts &OpeningTexts();
    // The background of the panels that look so; null until drawn.
    QPixmap &PanelPicture(const TPanelLook &look) { return m_panelPictures[look]; }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    // Where the panel at `index` stands at the viewport's present width.
    QPoint panelPosition(int index) const;
    TPC_Panel *makePanel(int index);
    QColor colourOf(TPC_Panel &panel) const;
    // Makes the panels that lie in the viewport.
    void makeVisiblePanels();
    void makeAllPanels();

    TAccounts &m_accounts;
    const TSettings &m_settings;
    QMenu *m_panelPopup;
    PostStatusFn m_postStatus;
    OpenSettlementFn m_openSettlement;
    QWidget *m_content;
    TTextLayouts m_textLayouts;
    std::optional<TPC_Panel::TOpeningTexts> m_openingTexts;
    QHash<TPanelLook, QPixmap> m_panelPictures;
    std::vector<TPC_Panel *> m_panels; // null where not made yet
    bool m_captioned = false;
};
