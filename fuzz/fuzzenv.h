#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A broken expectation ends the run like a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace Fuzz {

// Starts Qt once and makes the run's own empty working folder in TMPDIR, so that parallel runs
// never share files. The current folder stays: libFuzzer's paths may be relative to it.
void Init(int *argc, char ***argv);
// A file of the run's folder, by its full path.
QString Path(const QString &name);
// Empties the run's folder before the next input.
void ClearFolder();
void WriteFile(const QString &name, const QByteArray &bytes);
// The bytes of a file of the run's folder.
QByteArray ReadFile(const QString &name);
bool Exists(const QString &name);

inline QByteArray Input(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace Fuzz
