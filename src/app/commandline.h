#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the command line asks for: the cash desk (with --data-dir DIR and --backup-days N), the
// console modes --report [--from DATE] [--to DATE] [--html FILE], --verify-events, --export-prices
// FILE [--utf8] and --import-prices FILE, or --help and --version, which answer on standard output
// and end the program.
struct TCommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Report,
        VerifyEvents,
        ExportPrices,
        ImportPrices,
        Refuse // a wrong option or argument; `text` says which
    };
    Action action = Action::Run;
    QString dataDir;
    QDate reportFrom; // invalid when not given
    QDate reportTo;
    QString reportHtml;
    QString priceFile;   // the CSV file of --export-prices or --import-prices
    bool utf8 = false;   // export in UTF-8 (with a byte-order mark) instead of Windows-1250
    int backupDays = -1; // --backup-days; -1 when not given
    QString text;        // the help, the version or the reason of the refusal
    // Refused for an option the parser does not know while the arguments hold one of Qt's own
    // (-style, -session ...): only the application object takes those out, so the parse is
    // repeated after it. Any other refusal is told before a window system is touched.
    bool unknownOption = false;
};

// `arguments` with the program first: main's own, or QCoreApplication::arguments() once Qt's own
// options are taken out. Needs no application object.
TCommandLine ParseCommandLine(const QStringList &arguments);

// Whether the command line is answered on the console, without a display: --help, --version, the
// report, the price-list modes and a refusal that Qt's own options cannot explain.
bool IsConsoleRun(const TCommandLine &commandLine);
