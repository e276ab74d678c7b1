#pragma once

#include "core/settings/settings.h"
#include "platform/core/fileio.h"
#include "platform/core/oledatetime.h"

#include <QDateTime>
#include <QString>

#include <functional>

inline const QString JournalTextFile = QStringLiteral("log.txt");
inline const QString JournalCsvFile = QStringLiteral("log.csv");

// Appends one settlement to log.txt (four lines) and log.csv (one line; the header only when the
// file is created), in `folder` (empty: the working folder), Windows-1250 with CR LF. The total
// price is internet price + goods price. Success only once both files are on the disk; the first
// failing open, write, sync or close stops the writing and comes back with the file and the
// system's reason. Whatever was written before the failure stays. `now` stands in for the local
// clock.
FileResult WriteJournals(const QString &accountNo, const QString &user, TDateTime inetTime,
                         double inetPrice, double goodsPrice, const TSettings &settings = Settings,
                         const QString &folder = QString(),
                         const std::function<QDateTime()> &now = {});
