#pragma once

#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// events.head beside events.csv: the chain's head, the count of lines after the header and the
// last line's `kontrola`, replaced with every event. A log shorter than its head, or one whose
// line at the head's count has another check, lost lines at its end: the chain alone cannot tell,
// since whatever is cut off leaves a chain that still holds. Whoever rewrites both files is not
// caught; a printed day report, whose foot carries the head, still is.
inline const QString EventsHeadFile = QStringLiteral("events.head");

struct TEventHead
{
    int64_t Lines = 0; // data lines of events.csv, the header not counted
    QByteArray Check;  // the last line's `kontrola`; FirstEventCheck for none

    // "1234 řádků, kontrola 0123456789ab": the count and the first 12 digits of the check.
    QString Summary() const;
    bool operator==(const TEventHead &) const = default;
};

// The head of the events.csv at `eventsPath`.
QString EventHeadPath(const QString &eventsPath);

// "řádky;kontrola" and one line of values, Windows-1250 with CR LF.
QByteArray EventHeadBytes(const TEventHead &head);

struct TEventHeadRead
{
    enum Status
    {
        Read,
        Missing,
        Damaged, // not a head this program wrote
        Unreadable
    } status = Missing;
    TEventHead head;
    QString error;
};
TEventHeadRead ReadEventHead(const QString &eventsPath);

// Replaces the file atomically.
FileResult WriteEventHead(const QString &eventsPath, const TEventHead &head);
