#pragma once

#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"

#include <QDateTime>
#include <QStringList>

// A settled bill's receipt, a simplified tax document, as lines of fixed-width text, `columns`
// characters wide, for a monospaced font across the paper: the seller with IČO and DIČ, the
// document number, the regional date and time, each line with its count, unit price, amount and
// VAT rate, the discounts as negative amounts, the VAT per rate, the rounding, the total, the
// payment and the cashier. A seller who pays no VAT says so and shows no VAT. Every figure is
// written as bills.csv writes it.
QStringList ReceiptLines(const TBillRecord &bill, const QDateTime &when, const TSettings &settings,
                         int columns);

// The characters that fit across the paper in the receipt's font.
int ReceiptColumns(TReceiptPaper paper);

// "Doklad č. 2027-000042", or for a refund "Opravný doklad č. … k dokladu č. …".
QString DocumentTitle(const TBillRecord &bill);
