#pragma once

#include <QString>

// An account's hint as a tooltip: always plain text, whatever a goods name holds ("<b>" would
// make Qt guess rich text and run the lines together), one line per goods line, blanks kept.
QString HintToolTip(const QString &hint);
