#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <cstdint>

// Each line of events.csv ends with `kontrola`: the SHA-256 (64 lowercase hex digits) of the
// previous line's `kontrola` followed by this line's bytes up to and including the ";" before its
// own `kontrola` (Windows-1250, as written). The header is outside the chain; the first line
// chains to FirstEventCheck. An edited, removed or inserted line breaks the chain from there on;
// whoever recomputes every later check is not caught.
inline constexpr QByteArrayView FirstEventCheck =
    "0000000000000000000000000000000000000000000000000000000000000000";

QByteArray EventCheck(QByteArrayView previousCheck, QByteArrayView lineBeforeCheck);

enum class EventChainStatus
{
    Intact,       // every line chains (also an empty file or one with the header alone)
    Broken,       // `Line` was changed, removed (the line after it) or inserted, or is damaged
    TornLine,     // `Line`, the last one, has no line end: a write cut short, or a cut file
    Cut,          // the chain holds, but `Missing` lines that the head counts are gone at the end
    HeadMismatch, // `Line` is where the head's last line should be, with another check
    NoHead,       // lines but no usable head (eventhead.h): the end cannot be told; `Error` why
    Unreadable    // `Error` says why
};

struct TEventChainResult
{
    EventChainStatus Status = EventChainStatus::Intact;
    int64_t Line = 0; // in the file, counted from 1 (the header is line 1)
    int64_t Missing = 0;
    QString Error;
};

// Reads the file in pieces (its memory does not grow with it) and follows the chain to the first
// line that breaks it, then holds its end against the head beside it. `stop`, when given and set,
// ends the reading early (reported Unreadable).
TEventChainResult VerifyEventChain(const QString &path, const std::atomic<bool> *stop = nullptr);
