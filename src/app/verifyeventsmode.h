#pragma once

struct TCommandLine;

// `velmorin --verify-events`: a console run like --report, so it needs no display and writes
// nothing. Prints "v pořádku" or the first line that breaks the chain. The exit status: 0 when the
// chain holds, 1 when it is broken, 3 when events.csv cannot be read.
int RunVerifyEvents(const TCommandLine &commandLine);
