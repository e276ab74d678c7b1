#pragma once

#include "agent/locker.h"

#include <memory>

class IniFile;

// The locker that agent.ini's [Agent] section chooses: Locker=login1 (the default; Session=) or
// Locker=x11 (Display=, XAuthority=, User=). Empty, with the reason in `error`, for any other
// value.
std::unique_ptr<TLocker> CreateLocker(const IniFile &config, const QString &configPath, int station,
                                      QString *error);
