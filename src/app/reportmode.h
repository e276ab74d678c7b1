#pragma once

struct TCommandLine;

// `velmorin --report`: a console run of the same executable. It starts before any QApplication,
// so it needs no display, takes no instance lock and writes nothing but the --html page. The
// exit status: 0 after the report, 1 when bills.csv, events.csv or the page cannot be read or
// written, 2 for a wrong option. Without events.csv the report has no table of its events.
int RunReport(const TCommandLine &commandLine);
