#pragma once

#include <QString>

#include <functional>

class QWidget;
class TAccounts;
class TDocumentNumbers;
class TPC_Container;
class TPrimyProdej;
class TReceiptDesk;
struct TSettings;

// What the cashier does with the selected account: sells an item onto it, corrects it
// ("Detail účtu (editace)"), settles it and cancels it ("Stornovat sezení").
class TAccountDesk
{
public:
    using PostStatusFn = std::function<void(const QString &)>;

    TAccountDesk(TAccounts &accounts, const TSettings &settings, TPC_Container &stations,
                 TPrimyProdej &directSale, TReceiptDesk &receipts, QWidget *window,
                 PostStatusFn postStatus, TDocumentNumbers *numbers = nullptr);

    // The name the bills are written under.
    void SetUserName(const QString &name) { m_userName = name; }

    void Sell(int goodsIndex);
    void Edit();
    void Cancel();
    // Shows the settlement dialog for the selected account and returns once it has closed.
    void Settle(QWidget *owner);

private:
    void openDialog(QWidget *owner, bool settle);

    TAccounts &m_accounts;
    const TSettings &m_settings;
    TPC_Container &m_stations;
    TPrimyProdej &m_directSale;
    TReceiptDesk &m_receipts;
    QWidget *m_window;
    PostStatusFn m_postStatus;
    QString m_userName;
    TDocumentNumbers *m_numbers;
};
