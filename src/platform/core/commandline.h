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
};

// `arguments` as QCoreApplication::arguments() gives them: the program first, Qt's own options
// already taken out.
TCommandLine ParseCommandLine(const QStringList &arguments);

// Whether the arguments name a console mode, told without a QCoreApplication (which the modes
// create before any window system is touched).
bool AsksForPriceListMode(int argc, const char *const *argv);
// Whether the raw command line asks only for --help or --version (answered without a display).
bool AsksForInformation(int argc, const char *const *argv);
