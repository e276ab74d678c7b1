#pragma once

#include "core/report/billsreport.h"

#include <QString>

// What `user` took in the report's days, one line per currency they took money in: the
// number of bills and their total paid, as the report's table of users shows them.
QString OwnTakingsText(const TBillsReport &report, const QString &user);
