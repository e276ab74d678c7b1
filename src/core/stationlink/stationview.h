#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// What the station's own window shows, as the agent sends it over the local socket: one JSON
// object on one line, ended by '\n', sent at connection and at every change. The window only
// shows it; nothing travels the other way.
namespace StationView {

struct TView
{
    int station = 0;
    // As the login manager last reported it.
    bool locked = true;
    // The session's elapsed seconds at the time of sending.
    int64_t elapsed = 0;
    // The amount as the counter shows it, e.g. "12,50 Kč"; empty when none was pushed.
    QString amount;
    // The counter's last message; empty for none.
    QString text;

    bool operator==(const TView &) const = default;
};

// The line for a view, '\n' included.
QByteArray Build(const TView &view);

// A line without its '\n'; nothing when it is not exactly a view (unknown or missing fields, a
// wrong type, a value out of range, over LinkMessage::MaxLine).
std::optional<TView> Parse(const QByteArray &line);

} // namespace StationView
