#pragma once

#include "core/settings/settings.h"

#include <QString>
#include <QStringList>

// The printer a report's print dialog proposes: the last one a report went to while the system
// still has it, else the default printer, else the first one; never the printer receipts go to
// (a roll of 58 mm is no place for a day's tables). Empty when there is no other printer.
QString ProposedReportPrinter(const TSettings &settings, const QStringList &printers,
                              const QString &defaultPrinter);
