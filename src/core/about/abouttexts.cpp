/*
 * Builds the about window's texts and its mail link from plain values, keeping nothing between
 * calls.
 */
#include "core/about/abouttexts.h"

#include "platform/core/regionalsettings.h"

QString VersionText(const TExeVersion &version)
{
    return QString::asprintf("%d.%d%d (Build %d)", version.Major, version.Minor, version.Release,
                             version.Build);
}

QString FormatByteSize(uint64_t bytes)
{
    // Between 1023001 and 1023999 bytes the KB range simply goes on up to the MB range.
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    // Each range has its own divisor: 1536 / 1024 reads 1.50 KB, while 1024000 bytes are already
    // 1.00 MB.
    if (bytes < 1024000)
        return FormatFixed(double(bytes) / 1024.0) + QStringLiteral(" KB");
    if (bytes <= 1023000000)
        return FormatFixed(double(bytes) / 1024000.0) + QStringLiteral(" MB");
    return FormatFixed(double(bytes) / 1024000000.0) + QStringLiteral(" GB");
}

QString MemoryStatusText(uint64_t freeBytes, uint64_t totalBytes)
{
    return QStringLiteral("Volná fyzická paměť: %1 - celkem k dispozici: %2")
        .arg(FormatByteSize(freeBytes), FormatByteSize(totalBytes));
}

QUrl MakerMailUrl(const QString &address, const QString &versionText)
{
    const QString subject = QStringLiteral("Velmorin %1").arg(versionText);
    // fromEncoded takes its parts as encoded already, so nothing is encoded twice. The @ stays as
    // it is, while an & in the address becomes %26 and cannot start another field of the link.
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(address, "@") +
                                 "?subject=" + QUrl::toPercentEncoding(subject),
                             QUrl::StrictMode);
}
