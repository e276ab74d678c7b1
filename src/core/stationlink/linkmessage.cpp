/*
 * Translates between TMessage and the one-line JSON objects that the counter and the stations
 * exchange. Build writes a message without checking it; Parse is the strict side and returns a
 * message only if its kind, direction, set of fields and every value pass. The Kinds table ties
 * each kind to its type name and extra fields, and both directions use it. The values of those
 * extra fields are handled in the two switches, so a new field has to be added to the table, to
 * Build and to Parse together.
 */
#include "core/stationlink/linkmessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <array>
#include <cmath>

namespace LinkMessage {

namespace {

struct KindInfo
{
    Kind kind;
    const char *type;
    // The fields beyond type, station, account and seq, in the order they are written.
    std::array<const char *, 3> fields;
};

// Info indexes this table by the enum value, so the rows must stand in the order of Kind. Unused
// places in `fields` are null, which Parse skips.
constexpr std::array<KindInfo, 13> Kinds{{
    {Kind::Start, "start", {}},
    {Kind::Stop, "stop", {}},
    {Kind::Lock, "lock", {}},
    {Kind::Unlock, "unlock", {}},
    {Kind::Message, "message", {"text"}},
    {Kind::Price, "price", {"amount", "elapsed"}},
    {Kind::Paired, "paired", {"proof"}},
    {Kind::Challenge, "challenge", {"salt"}},
    {Kind::Hello, "hello", {"boot", "ack", "locked"}},
    {Kind::State, "state", {"locked", "failed"}},
    {Kind::Heartbeat, "heartbeat", {}},
    {Kind::Pair, "pair", {}},
    {Kind::Proof, "proof", {"proof"}},
}};

const KindInfo &Info(Kind kind)
{
    return Kinds[size_t(kind)];
}

// An empty account passes, as some kinds are about none; Parse refuses it at its end for the kinds
// that need one.
bool AccountValid(const QString &account)
{
    if (account.size() > 20)
        return false;
    for (const QChar c : account) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Boot ids are what /proc/sys/kernel/random/boot_id holds: hex digits and dashes.
bool BootValid(const QString &boot)
{
    if (boot.isEmpty() || boot.size() > 64)
        return false;
    for (const QChar c : boot) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || c == u'-'))
            return false;
    }
    return true;
}

// Exactly `bytes` bytes as lowercase hexadecimal.
std::optional<QByteArray> Hex(const QJsonValue &value, qsizetype bytes)
{
    // toString() gives an empty string for a value that isn't one, hence the separate type check.
    // The length is two digits per byte, so 16 bytes need exactly 32 characters.
    if (!value.isString() || value.toString().size() != 2 * bytes)
        return std::nullopt;
    // fromHex skips characters it doesn't know instead of failing, so they have to be refused
    // before the conversion. Lowercase is what toHex writes in Build.
    for (const QChar c : value.toString()) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(value.toString().toLatin1());
}

// These kinds carry station 0. Paired is not among them: it already names a station from 1 up.
bool Unnumbered(Kind kind)
{
    return kind == Kind::Pair || kind == Kind::Challenge || kind == Kind::Proof;
}

} // namespace

std::optional<int64_t> Integer(const QJsonValue &value, int64_t min, int64_t max)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Written as a negated "within range" so that a NaN fails too. The range is checked before the
    // cast, because converting a double that int64_t can't hold is undefined. 3.0 passes as 3, 3.5
    // is refused.
    if (!(d >= double(min) && d <= double(max)) || std::trunc(d) != d)
        return std::nullopt;
    return int64_t(d);
}

bool TextValid(const QString &text)
{
    // The limit counts UTF-16 units, while the loop below goes by whole code points, so a
    // surrogate pair is judged as one character.
    if (text.size() > MaxText)
        return false;
    // Control characters could move the station window's text about; the rest is shown.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control)
            return false;
    }
    return true;
}

From Sender(Kind kind)
{
    // The direction rests on the order of the enum: Hello and the kinds after it come from a
    // station, those before it from the counter. A kind placed on the wrong side of Hello would be
    // refused by Parse at the end meant to receive it.
    return kind >= Kind::Hello ? From::Station : From::Counter;
}

QByteArray Build(const TMessage &message)
{
    QJsonObject object{{QStringLiteral("type"), QLatin1String(Info(message.kind).type)},
                       {QStringLiteral("station"), message.station},
                       {QStringLiteral("account"), message.account},
                       {QStringLiteral("seq"), double(message.seq)}};
    switch (message.kind) {
    case Kind::Message:
        object.insert(QStringLiteral("text"), message.text);
        break;
    case Kind::Price:
        // A price reuses `text` for its amount, already formatted; Parse puts it back there.
        object.insert(QStringLiteral("amount"), message.text);
        object.insert(QStringLiteral("elapsed"), double(message.elapsed));
        break;
    case Kind::Hello:
        object.insert(QStringLiteral("boot"), message.boot);
        object.insert(QStringLiteral("ack"), double(message.ack));
        object.insert(QStringLiteral("locked"), message.locked);
        break;
    case Kind::State:
        object.insert(QStringLiteral("locked"), message.locked);
        object.insert(QStringLiteral("failed"), message.failed);
        break;
    case Kind::Challenge:
        object.insert(QStringLiteral("salt"), QString::fromLatin1(message.salt.toHex()));
        break;
    case Kind::Paired:
    case Kind::Proof:
        object.insert(QStringLiteral("proof"), QString::fromLatin1(message.proof.toHex()));
        break;
    // The remaining kinds have only the four common fields.
    default:
        break;
    }
    // Compact JSON has no line breaks and escapes those inside strings, so the '\n' added here is
    // the only one and ends the line. ParseObject refuses a line that still has it;
    // TLineReader::Next takes it off.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> ParseObject(const QByteArray &line)
{
    // The size is checked before the JSON parser runs, so an overlong line costs no parsing.
    if (line.size() > MaxLine || line.contains('\n'))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// `from` is the side the line came from, not the side reading it: a counter reading from a station
// passes From::Station. Any failed check gives nothing, never a half-filled message.
std::optional<TMessage> Parse(const QByteArray &line, From from)
{
    const std::optional<QJsonObject> parsed = ParseObject(line);
    if (!parsed)
        return std::nullopt;
    const QJsonObject &object = *parsed;

    const QJsonValue type = object.value(QStringLiteral("type"));
    if (!type.isString())
        return std::nullopt;
    const KindInfo *info = nullptr;
    for (const KindInfo &candidate : Kinds) {
        if (type.toString() == QLatin1String(candidate.type))
            info = &candidate;
    }
    // An unknown type and a known one sent by the wrong side end alike, so a station can't send
    // "start" to the counter.
    if (!info || Sender(info->kind) != from)
        return std::nullopt;

    // Exactly the fields of the kind: the four common ones and its own.
    qsizetype expected = 4;
    for (const char *field : info->fields) {
        if (field) {
            if (!object.contains(QLatin1String(field)))
                return std::nullopt;
            ++expected;
        }
    }
    // The kind's own fields are known to be present, and a missing common field fails its type
    // check below, so an equal count leaves no room for an unknown one. A hello has 7 fields, a
    // start 4.
    if (object.size() != expected)
        return std::nullopt;

    TMessage message;
    message.kind = info->kind;
    // Both limits are 0 for the unnumbered kinds, so a pair naming station 3 is refused, as is a
    // start naming station 0.
    const int least = Unnumbered(info->kind) ? 0 : 1;
    const int most = Unnumbered(info->kind) ? 0 : MaxStation;
    const auto station = Integer(object.value(QStringLiteral("station")), least, most);
    const auto seq = Integer(object.value(QStringLiteral("seq")), 1, MaxSeq);
    const QJsonValue account = object.value(QStringLiteral("account"));
    // A missing field arrives as an undefined value, which is neither a number nor a string and so
    // fails here. The sequence starts at 1; 0 is left for an `ack` in a hello.
    if (!station || !seq || !account.isString() || !AccountValid(account.toString()))
        return std::nullopt;
    message.station = int(*station);
    message.seq = *seq;
    message.account = account.toString();

    switch (message.kind) {
    case Kind::Message: {
        const QJsonValue text = object.value(QStringLiteral("text"));
        // TextValid accepts an empty text, so a message has to refuse it separately; an empty
        // price amount is let through below.
        if (!text.isString() || !TextValid(text.toString()) || text.toString().isEmpty())
            return std::nullopt;
        message.text = text.toString();
        break;
    }
    case Kind::Price: {
        const QJsonValue amount = object.value(QStringLiteral("amount"));
        const auto elapsed = Integer(object.value(QStringLiteral("elapsed")), 0, MaxSeq);
        // The amount is checked as text to be shown and never parsed as a number. It has its own
        // limit, MaxAmount, besides the one in TextValid.
        if (!amount.isString() || amount.toString().size() > MaxAmount ||
            !TextValid(amount.toString()) || !elapsed)
            return std::nullopt;
        message.text = amount.toString();
        message.elapsed = *elapsed;
        break;
    }
    case Kind::Hello: {
        const QJsonValue boot = object.value(QStringLiteral("boot"));
        const auto ack = Integer(object.value(QStringLiteral("ack")), 0, MaxSeq);
        const QJsonValue locked = object.value(QStringLiteral("locked"));
        if (!boot.isString() || !BootValid(boot.toString()) || !ack || !locked.isBool())
            return std::nullopt;
        message.boot = boot.toString();
        message.ack = *ack;
        message.locked = locked.toBool();
        break;
    }
    case Kind::State: {
        const QJsonValue locked = object.value(QStringLiteral("locked"));
        const QJsonValue failed = object.value(QStringLiteral("failed"));
        if (!locked.isBool() || !failed.isBool())
            return std::nullopt;
        message.locked = locked.toBool();
        message.failed = failed.toBool();
        break;
    }
    case Kind::Challenge: {
        // Hex demands the exact length, so a salt or a proof that is cut short fails here and not
        // later where it is used.
        const auto salt = Hex(object.value(QStringLiteral("salt")), SaltBytes);
        if (!salt)
            return std::nullopt;
        message.salt = *salt;
        break;
    }
    case Kind::Paired:
    case Kind::Proof: {
        const auto proof = Hex(object.value(QStringLiteral("proof")), ProofBytes);
        if (!proof)
            return std::nullopt;
        message.proof = *proof;
        break;
    }
    default:
        break;
    }
    // Start, stop, unlock and price are about an account; the others may be about none.
    if (message.account.isEmpty() && (message.kind == Kind::Start || message.kind == Kind::Stop ||
                                      message.kind == Kind::Unlock || message.kind == Kind::Price))
        return std::nullopt;
    return message;
}

} // namespace LinkMessage
