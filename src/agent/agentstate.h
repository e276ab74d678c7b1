#pragma once

#include "core/stationlink/stationside.h"
#include "platform/core/fileio.h"

// The agent's station state in state.json, written atomically (user-only) at every change.
namespace AgentState {

inline const QString File = QStringLiteral("state.json");

// A missing file is a station never used: locked, no account. A damaged one is the same,
// with the reason in `error`: a station that cannot tell its state stays locked.
TStationSide::TSaved Load(const QString &path, QString *error);
FileResult Save(const QString &path, const TStationSide::TSaved &saved);

} // namespace AgentState
