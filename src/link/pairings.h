#pragma once

#include "platform/core/fileio.h"

#include <QSslCertificate>

#include <map>

// The stations paired with this counter, each by its certificate: stations.pem in the data
// folder (user-only), one "PC nn" line before each station's PEM block.
namespace Pairings {

inline const QString DefaultFile = QStringLiteral("stations.pem");

using TMap = std::map<int, QSslCertificate>;

// A missing file is no stations; a damaged one is an error and no stations.
TMap Load(const QString &path, QString *error);
FileResult Save(const QString &path, const TMap &stations);

} // namespace Pairings
