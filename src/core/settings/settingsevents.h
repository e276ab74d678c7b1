#pragma once

#include "core/settings/settings.h"

#include <QList>
#include <QString>

#include <utility>

// What a change of the settings records in events.csv.

// The settings as settings.ini names them and writes their values, to compare a change against.
QList<std::pair<QString, QString>> SettingValues(const TSettings &settings);
// One setting kept outside TSettings (the station port), when it changed.
void LogSettingChanged(const QString &name, const QString &before, const QString &after);
// Each setting whose value differs from `before`, with the old and the new value.
void LogSettingsChanged(const QList<std::pair<QString, QString>> &before, const TSettings &after);
