#pragma once

struct TCommandLine;

// Answers a command line that IsConsoleRun takes, before any window system is touched, and gives
// the exit status. Needs a QCoreApplication.
int RunConsole(const TCommandLine &commandLine);
