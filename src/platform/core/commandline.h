#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the command line asks for. The program has one option of its own, --data-dir DIR;
// --help and --version answer on standard output and end the program. --report [--from DATE]
// [--to DATE] [--html FILE] asks for the console report of bills.csv instead of the cash desk.
struct TCommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Report,
        Refuse // a wrong option or argument; `text` says which
    };
    Action action = Action::Run;
    QString dataDir;
    QDate reportFrom; // invalid when not given
    QDate reportTo;
    QString reportHtml;
    QString text; // the help, the version or the reason of the refusal
};

// `arguments` as QCoreApplication::arguments() gives them: the program first, Qt's own options
// already taken out.
TCommandLine ParseCommandLine(const QStringList &arguments);
