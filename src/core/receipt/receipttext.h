#pragma once

#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"

#include <QDateTime>
#include <QStringList>

// A settled bill's receipt as lines of fixed-width text, `columns` characters wide, for a
// monospaced font across the paper. Every figure is written as bills.csv writes it.
QStringList ReceiptLines(const TBillRecord &bill, const QDateTime &when,
                         const std::array<QString, 3> &header, int columns);

// The characters that fit across the paper in the receipt's font.
int ReceiptColumns(TReceiptPaper paper);
