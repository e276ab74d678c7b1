#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Free and total physical memory in bytes.
struct TMemoryStatus
{
    uint64_t AvailPhys = 0;
    uint64_t TotalPhys = 0;
};

// MemAvailable and MemTotal of a /proc/meminfo text; nothing when either is missing.
std::optional<TMemoryStatus> ParseMemInfo(const QByteArray &text);

// From /proc/meminfo, or from sysinfo() where the kernel gives no MemAvailable.
TMemoryStatus GetMemoryStatus();
