#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. The program has one option of its own, --data-dir DIR;
// --help and --version answer on standard output and end the program.
struct TCommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Refuse // a wrong option or argument; `text` says which
    };
    Action action = Action::Run;
    QString dataDir;
    QString text; // the help, the version or the reason of the refusal
};

// `arguments` as QCoreApplication::arguments() gives them: the program first, Qt's own options
// already taken out.
TCommandLine ParseCommandLine(const QStringList &arguments);
