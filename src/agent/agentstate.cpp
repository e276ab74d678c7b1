/*
 * Keeps the station's state as one JSON object that Save writes whole and Load accepts only when
 * its four values all have the right type and range.
 */
#include "agent/agentstate.h"

#include "link/linkidentity.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace AgentState {

TStationSide::TSaved Load(const QString &path, QString *error)
{
    error->clear();
    const ReadResult file = ReadWholeFile(path, 64 * 1024);
    if (file.status == ReadStatus::Missing)
        return {};
    if (file.status == ReadStatus::Failed) {
        *error = file.error;
        return {};
    }
    // Text that is not JSON gives an empty object, whose values are undefined and fail the type
    // checks below, so it needs no test of its own.
    const QJsonObject object = QJsonDocument::fromJson(file.data).object();
    const QJsonValue boot = object.value(QStringLiteral("boot"));
    const QJsonValue account = object.value(QStringLiteral("account"));
    const QJsonValue locked = object.value(QStringLiteral("locked"));
    const QJsonValue applied = object.value(QStringLiteral("applied"));
    // The range of `applied` is checked while it is still a double, since casting one too large
    // for int64_t is undefined.
    if (file.status != ReadStatus::Ok || !boot.isString() || !account.isString() ||
        !locked.isBool() || !applied.isDouble() || applied.toDouble() < 0 ||
        applied.toDouble() > double(LinkMessage::MaxSeq)) {
        *error = DescribeFileError(path, QStringLiteral("soubor je poškozen"));
        return {};
    }
    return {boot.toString(), account.toString(), locked.toBool(), int64_t(applied.toDouble())};
}

FileResult Save(const QString &path, const TStationSide::TSaved &saved)
{
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    const QJsonObject object{{QStringLiteral("boot"), saved.boot},
                             {QStringLiteral("account"), saved.account},
                             {QStringLiteral("locked"), saved.locked},
                             {QStringLiteral("applied"), double(saved.applied)}};
    return WriteFileAtomically(path, QJsonDocument(object).toJson(), FileAccess::OwnerOnly);
}

} // namespace AgentState
