#pragma once

#include "core/eet/eetsale.h"
#include "core/settlement/billrecord.h"

#include <QDateTime>

// The sale EET registers for a settled bill or a refund: its document number, the time the
// journals took it and the amount actually paid (after the cash rounding; a refund negative).
TEetSale EetSaleOfBill(const TBillRecord &bill, const QDateTime &when);
