#pragma once

#include "core/settlement/billstate.h"
#include "core/settlement/journals.h"
#include "core/settlement/settlement.h"
#include "ui/settlement/settlementlayout.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDocumentNumbers;
class QScrollArea;
class TAccounts;
class TGoodsAccount;
class TValidateEdit;

// The one dialog that settles the selected account (settle mode: the bill, the money received,
// the journals) or corrects its goods counts (edit mode). A bill settled or cancelled ends the
// account (a station's session ends, the direct-sale account is cleared) before the dialog says
// so; a bill that the end of the operating system's session cut short leaves it open. A station's
// bill can also be left with its session running on, as if "Ukončit" had not been pressed. Once
// a journal holds the sale, only writing it again (or the end of that session) closes the dialog.
// Where the bill stands is TBillState's; where the controls sit, TSettlementLayout's.
class TSessEditForm : public QDialog
{
    Q_OBJECT

public:
    // Wider only for a title that would not fit.
    static constexpr int InnerWidth = 342;
    static constexpr int MaxGoodsHeight = 280;
    using PostStatusFn = std::function<void(const QString &)>;

    TSessEditForm(QWidget *owner, bool settle, TAccounts &accounts, const TSettings &settings,
                  const QString &userName, PostStatusFn postStatus,
                  TDocumentNumbers *numbers = nullptr);
    ~TSessEditForm() override;

    bool Saved() const { return m_bill.Saved(); }
    const TSettlementTotals &Totals() const { return FTotals; }
    // The settled sale as the journals hold it; null unless a bill was settled.
    const TJournalEntry *Settled() const { return m_bill.Saved() ? m_journalEntry.get() : nullptr; }

    void LoadCounts();
    void RecalcLines();
    void RecalcTotals();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TGoodsRow
    {
        QLabel *NameLabel;
        QLabel *PriceLabel;
        TValidateEdit *CountEdit;
        QLabel *TotalLabel;
    };

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void EndAccount();
    void KsChange();
    void SlevaChanged();
    void L_SlevaDruhClick(QToolButton *kindLabel);
    void showKind(QToolButton *kindLabel, TDiscountKind kind);
    void JVVE_PrijCastkaValueChanged();
    bool PocetKeyPress(QObject *source, QKeyEvent *event);
    void BB_EditEndClick();
    void BB_ResumeClick();
    // "Hotově" / "Kartou" chosen; "Přesně": the money received is the total, settled at once.
    void PaymentChanged();
    void BB_PresneClick();
    TPayment payment() const;

    // The inner width that shows the whole title in the window's frame.
    int widthForTitle() const;
    void measure();
    // The control's rectangle, from the dialog's one table of places.
    QRect place(std::string_view name, int row = 0) const;
    void buildGoodsArea();
    void buildSum(int top);
    int buildControls(int top);
    TSettlementInput input() const;
    QStringList goodsNames() const;
    TGoodsAccount &account() const;
    void checkReceived();
    // Once a journal holds the sale, the bill can only be written again as it is.
    void freezeBill();

    const int FAccountIndex;
    TBillState m_bill;
    int m_width = InnerWidth;
    TSettlementLayout::TMeasures m_measures{};
    QString FAccountNo;
    TAccounts &m_accounts;
    const TSettings &m_settings;
    const QString m_userName;
    const QString m_mainCaption;
    PostStatusFn m_postStatus;
    std::vector<TGoodsRow> FRows;
    TSettlementTotals FTotals;
    TDiscountKind m_inetKind = dkAmount;
    TDiscountKind m_goodsKind = dkAmount;
    bool m_receivedChecked = false;
    bool m_exact = false; // settling by "Přesně": no change due to show
    // Kept across confirmations, so that a retry writes the same sale where it is missing.
    std::unique_ptr<TJournalEntry> m_journalEntry;
    TDocumentNumbers *m_numbers;
    // The VAT table's rows (L_DphSazba, L_DphZaklad, L_DphCastka first): one per rate in use.
    std::vector<std::array<QLabel *, 3>> m_vatRows;

    QScrollArea *ScrollBox;
    QLabel *L_NadpisSum;
    QWidget *P_Sum;
    QLabel *L_PocetInet, *L_CenaInet;
    QLabel *L_PocetZbozi, *L_CenaZbozi;
    QToolButton *L_SlevaInet, *L_SlevaZbozi;
    QLabel *L_CenaZaokrouhl, *L_CenaCelkem;
    QLabel *L_DphSazba, *L_DphZaklad, *L_DphCastka;
    TValidateEdit *JVVE_SlevaInet, *JVVE_SlevaZbozi;
    QWidget *P_Controls;
    QLabel *L_PrijCastka;
    TValidateEdit *JVVE_PrijCastka;
    QPushButton *BB_EditEnd;
    QPushButton *BB_Resume = nullptr;
    QRadioButton *RB_Hotove = nullptr;
    QRadioButton *RB_Kartou = nullptr;
    QPushButton *BB_Presne = nullptr;
};
