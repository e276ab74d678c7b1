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
// `printer`: the one chosen in the settings, empty for the default. Asks the printing system, which
// may take as long as a slow or remote server does: off the interface thread.
TReceiptTarget ReceiptTarget(const QString &printer);

// Paints the lines in a monospaced font across the paper; a roll's page is as long as the
// receipt. Works on any thread. The target's error when nothing was printed.
TReceiptTarget PrintReceipt(const QStringList &lines, const QString &title, const QString &printer,
                            TReceiptPaper paper);
