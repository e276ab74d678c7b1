#pragma once

#include "core/eventlog/event.h"

#include <QByteArray>
#include <QByteArrayView>

// The header line of events.csv, Windows-1250 with CR LF; written only when the file is made.
QByteArray EventsHeader();

// The line's bytes up to and including the ";" before `kontrola`. A line break in a text field
// becomes a blank, so that one event is always one line.
QByteArray EventLineBeforeCheck(const TEvent &event);

// The whole line with CR LF; its `kontrola`, chained to `previousCheck`, comes back in `check`.
QByteArray EventLine(const TEvent &event, QByteArrayView previousCheck,
                     QByteArray *check = nullptr);
