/*
 * Turns a view into one compact JSON line and reads such a line back, refusing it as a whole when
 * one field does not fit. Build and Parse name the same five keys, so a field added to one must be
 * added to the other and to the expected size. Build checks nothing: a view with the default
 * station 0 is written, but Parse does not take it back.
 */
#include "core/stationlink/stationview.h"

#include "core/stationlink/linkmessage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace StationView {

QByteArray Build(const TView &view)
{
    const QJsonObject object{{QStringLiteral("station"), view.station},
                             {QStringLiteral("locked"), view.locked},
                             {QStringLiteral("elapsed"), double(view.elapsed)},
                             {QStringLiteral("amount"), view.amount},
                             {QStringLiteral("text"), view.text}};
    // JSON escapes line breaks inside strings and compact output puts none between fields, so this
    // '\n' is the only one.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<TView> Parse(const QByteArray &line)
{
    const std::optional<QJsonObject> parsed = LinkMessage::ParseObject(line);
    if (!parsed)
        return std::nullopt;
    const QJsonObject &object = *parsed;
    // Exactly these fields: Integer and isBool refuse a missing one, the size an extra one.
    if (object.size() != 5)
        return std::nullopt;
    const auto station =
        LinkMessage::Integer(object.value(QStringLiteral("station")), 1, LinkMessage::MaxStation);
    const QJsonValue locked = object.value(QStringLiteral("locked"));
    const auto elapsed =
        LinkMessage::Integer(object.value(QStringLiteral("elapsed")), 0, LinkMessage::MaxSeq);
    const QJsonValue amount = object.value(QStringLiteral("amount"));
    const QJsonValue text = object.value(QStringLiteral("text"));
    // The type tests are needed beside toString, which turns a number or a missing value into an
    // empty string, the same as no amount.
    if (!station || !locked.isBool() || !elapsed || !amount.isString() ||
        amount.toString().size() > LinkMessage::MaxAmount ||
        !LinkMessage::TextValid(amount.toString()) || !text.isString() ||
        !LinkMessage::TextValid(text.toString()))
        return std::nullopt;
    TView view;
    view.station = int(*station);
    view.locked = locked.toBool();
    view.elapsed = *elapsed;
    view.amount = amount.toString();
    view.text = text.toString();
    return view;
}

} // namespace StationView
