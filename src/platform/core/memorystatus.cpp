/*
 * Reports available and total memory in bytes, from /proc/meminfo when both values can be read
 * there, otherwise from sysinfo().
 */
#include "platform/core/memorystatus.h"

#include <QFile>
#include <QList>

#include <sys/sysinfo.h>

namespace {

std::optional<uint64_t> kilobytes(const QByteArray &line, const QByteArray &key)
{
    // The colon makes the whole name match, not just its beginning.
    if (!line.startsWith(key + ':'))
        return std::nullopt;
    // "MemTotal:   16384 kB" splits into "16384" and "kB" and gives 16777216. A line without a
    // number yields nothing.
    QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
    bool ok = false;
    const uint64_t value = parts.value(0).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The kernel writes "kB" and means 1024 bytes.
    return parts.value(1) == "kB" ? value * 1024 : value;
}

} // namespace

std::optional<TMemoryStatus> ParseMemInfo(const QByteArray &text)
{
    std::optional<uint64_t> available;
    std::optional<uint64_t> total;
    for (const QByteArray &line : text.split('\n')) {
        if (!available)
            available = kilobytes(line, "MemAvailable");
        if (!total)
            total = kilobytes(line, "MemTotal");
    }
    if (!available || !total)
        return std::nullopt;
    return TMemoryStatus{*available, *total};
}

TMemoryStatus GetMemoryStatus()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto status = ParseMemInfo(file.readAll()))
            return *status;
    }
    struct sysinfo info
    {};
    if (sysinfo(&info) != 0)
        return {};
    // The counts are in units of mem_unit bytes; zero is taken as 1. Free memory leaves out cache
    // that could be reclaimed, so it can be well below MemAvailable.
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    return {uint64_t(info.freeram) * unit, uint64_t(info.totalram) * unit};
}
