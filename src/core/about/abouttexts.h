#pragma once

#include "platform/core/exeversion.h"

#include <QString>
#include <QUrl>

#include <cstdint>

// "%d.%d%d (Build %d)": 1.7.2.35 reads 1.72 (Build 35).
QString VersionText(const TExeVersion &version = GetExeVersion());

// A byte count in B, KB (1024), MB (1024 x 1000) or GB (1024000 x 1000), two decimals with the
// regional separator above the B range.
QString FormatByteSize(uint64_t bytes);

// The about window's memory line.
QString MemoryStatusText(uint64_t freeBytes, uint64_t totalBytes);

// A new mail message to the address with the subject "Velmorin <version>", percent-encoded so
// that the desktop's opener gets a valid URI.
QUrl MakerMailUrl(const QString &address, const QString &versionText = VersionText());
