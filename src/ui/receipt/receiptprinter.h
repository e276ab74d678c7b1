#pragma once

#include "core/settings/settings.h"

#include <QStringList>

class QPrinter;

// Where a receipt goes: the printer chosen in the settings, or the system's default printer.
// Null (isNull) when there is no such printer; `error` then says why.
struct TReceiptTarget
{
    QString printer;
    QString error;
};
TReceiptTarget ReceiptTarget(const TSettings &settings);

// Paints the lines in a monospaced font across the paper; a roll's page is as long as the
// receipt. Empty on success, else why nothing was printed.
QString PrintReceipt(const QStringList &lines, const QString &title, const TSettings &settings);
