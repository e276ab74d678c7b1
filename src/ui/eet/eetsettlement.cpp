/*
 * Registers a settled sale with the current desk and, if that gives a key, leaves a wait object on
 * the dialog. The return value says who goes on: after true the next step belongs to `done`, after
 * false to the caller.
 */
#include "ui/eet/eetsettlement.h"

#include "platform/ui/messagebox.h"
#include "ui/eet/eetdesk.h"
#include "ui/eet/eetsettlementwait.h"

#include <QWidget>

bool StartEetSettlement(QWidget *dialog, const TEetSale &sale,
                        const std::function<void(const QString &)> &show,
                        const std::function<void()> &done)
{
    TEetDesk *desk = TEetDesk::Current();
    if (!desk || !desk->Enabled())
        return false;
    const TEetDesk::TRegistration registered = desk->Register(sale);
    // An empty key without an error means that no sender took the sale, so no box is shown.
    if (registered.key.isEmpty()) {
        // Said from the click that settled the bill, never from the network.
        if (!registered.error.isEmpty())
            MessageBox::error(dialog, QStringLiteral("Tržbu %1 nelze zaevidovat v EET: %2\n\nÚčet "
                                                     "je vyúčtován, ale v EET chybí: opravte "
                                                     "příčinu a tržbu zaevidujte v aplikaci "
                                                     "Finanční správy.")
                                          .arg(sale.poradCis, registered.error));
        return false;
    }
    auto *wait = new TEetSettlementWait(*desk, show, done, dialog);
    // Start calls `show` before it returns; Cekani is the longest wait in seconds.
    wait->Start(registered.key, desk->Settings().Cekani);
    return true;
}
