#pragma once

#include "core/eet/eetjournal.h"
#include "core/report/reporttables.h"

#include <QDate>

// The report's table of the sales of a range of days that have no POK: waiting or refused.
TReportTable EetUnconfirmedTable(const TEetJournalState &state, const QDate &from, const QDate &to);
