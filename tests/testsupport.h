#pragma once

#include "platform/core/regionalsettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The Czech regional settings of the examples: d.M.yyyy, H:mm:ss, decimal comma.
inline void PinCzechRegionalSettings()
{
    RegionalSettings czech;
    czech.decimalSeparator = u',';
    czech.shortDateFormat = QStringLiteral("%-d.%-m.%Y");
    czech.longTimeFormat = QStringLiteral("%-H:%M:%S");
    RegionalSettings::setCurrent(czech);
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
