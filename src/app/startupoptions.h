#pragma once

#include <optional>

struct TCommandLine;

// Applies the command line and puts this run's files in their folders (settings.ini's folder,
// the data folder as the working folder) before any of them is read. Gives the exit status when
// the program must end here: after --help or --version, for a wrong option (2), or when a folder
// cannot be made (after saying so).
std::optional<int> ApplyStartupOptions(const TCommandLine &commandLine);
