/*
 * Fills an EET sale from a bill, rounding the total to whole cents: -12.3 becomes -1230.
 */
#include "core/eet/eetbillsale.h"

#include <cmath>

TEetSale EetSaleOfBill(const TBillRecord &bill, const QDateTime &when)
{
    TEetSale sale;
    sale.poradCis = bill.Doklad;
    sale.datTrzby = when;
    sale.celkTrzba = std::llround(bill.Total * 100);
    return sale;
}
