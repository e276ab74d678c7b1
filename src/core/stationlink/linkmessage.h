#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

// One line of the link between the counter and a station agent: a JSON object on one line,
// ended by '\n'. The set is closed: anything else is refused and the connection dropped.
// Pair, Challenge and Proof carry station 0: the station learns its number from Paired.
namespace LinkMessage {

// The desk's port for its stations when the agent's configuration names none.
constexpr quint16 DefaultPort = 47990;
// The longest line either side reads, without its '\n'.
constexpr qsizetype MaxLine = 4096;
constexpr int MaxStation = 64;
constexpr int MaxText = 500;
// The longest amount a price message carries.
constexpr int MaxAmount = 40;
// The pairing's salt and proofs (PairingCrypto's sizes).
constexpr qsizetype SaltBytes = 16;
constexpr qsizetype ProofBytes = 32;
// Sequence numbers travel as JSON numbers, exact up to 2^53.
constexpr int64_t MaxSeq = (int64_t(1) << 53) - 1;

enum class Kind
{
    // counter → station
    Start,
    Stop,
    Lock,
    Unlock,
    Message,
    Price,
    // The pairing's last step: the station's number and the counter's proof.
    Paired,
    // An open pairing's answer to Pair: the salt of its code's key.
    Challenge,
    // station → counter
    Hello,
    State,
    Heartbeat,
    // The first line of a station that is being paired, and its proof of the code.
    Pair,
    Proof,
};

enum class From
{
    Counter,
    Station,
};

From Sender(Kind kind);

struct TMessage
{
    Kind kind = Kind::Heartbeat;
    int station = 0;
    // The account the message is about (digits), empty for none.
    QString account;
    int64_t seq = 0;
    // Message: the counter's text. Price: the amount as the counter shows it.
    QString text;
    // Price: the session's elapsed seconds.
    int64_t elapsed = 0;
    // Hello: the station's boot id.
    QString boot;
    // Hello: the last counter sequence number the station applied.
    int64_t ack = 0;
    // Hello, State: whether the session is locked, as the login manager reports it.
    bool locked = true;
    // State: the last lock or unlock did not take.
    bool failed = false;
    // Challenge: the salt. Proof, Paired: the HMAC (raw bytes; hexadecimal on the line).
    QByteArray salt;
    QByteArray proof;

    bool operator==(const TMessage &) const = default;
};

// A whole JSON number within [min, max]; nothing for any other value.
std::optional<int64_t> Integer(const QJsonValue &value, int64_t min, int64_t max);
// The one JSON object a line without its '\n' holds; nothing for more than MaxLine bytes,
// another '\n' or anything but an object.
std::optional<QJsonObject> ParseObject(const QByteArray &line);
// Text the station's window may show: at most MaxText characters, no control characters.
bool TextValid(const QString &text);

// The line for a message, '\n' included.
QByteArray Build(const TMessage &message);

// A line without its '\n', from the sender `from`; nothing when it is not exactly one of the
// messages (unknown or missing fields, a wrong type, a value out of range, over MaxLine).
std::optional<TMessage> Parse(const QByteArray &line, From from);

} // namespace LinkMessage
