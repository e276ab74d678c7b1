#pragma once

// `velmorin --verify-events`: a console run like --report, before any QApplication, so it needs
// no display and writes nothing.
bool IsVerifyEventsRun(int argc, char *argv[]);

// Prints "v pořádku" or the first line that breaks the chain. The exit status: 0 when the chain
// holds, 1 when it is broken, 3 when events.csv cannot be read, 2 for a wrong option.
int RunVerifyEvents(int argc, char *argv[]);
