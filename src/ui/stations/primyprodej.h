#pragma once

#include <QObject>

#include <functional>

class QLabel;
class QMenu;
class QWidget;
class TAccounts;
class TDirectSaleAccount;
class TSelectionFrame;
struct TSettings;

// Drives the direct-sale panel below the goods list: selection, goods dropped on it, settling by
// double-click or Enter, its label, hint and popup. It takes the keyboard focus.
class TPrimyProdej : public QObject
{
    Q_OBJECT

public:
    // Shows the settlement dialog, which clears the account once it is settled or cancelled.
    using OpenSettlementFn = std::function<void()>;

    TPrimyProdej(TAccounts &accounts, const TSettings &settings, QWidget *panel, QLabel *priceLabel,
                 QMenu *panelPopup, OpenSettlementFn openSettlement, QObject *parent = nullptr);

    TDirectSaleAccount &Account();

    // true selects the direct-sale account; false only shows it as not selected.
    void SetSelected(bool value);
    void AddGoods(int index);
    // Opens the settlement dialog while the total is above 0.
    void Settle();
    void Clear();
    // Follows the selection: the stronger green while selected.
    void PaintSelection();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    void showSelection(bool selected);

    TAccounts &m_accounts;
    const TSettings &m_settings;
    QWidget *FPanel;
    QLabel *L_PPcena;
    QMenu *m_panelPopup;
    OpenSettlementFn m_openSettlement;
    TSelectionFrame *m_frame;
};
