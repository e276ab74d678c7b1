#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// main's arguments as a list, decoded as QCoreApplication decodes them.
QStringList ArgumentsOf(int argc, const char *const *argv);

// The help of a program in Czech, laid out as Qt lays out its own: the usage line, the
// description and one line (or more, wrapped) per option.
QString CommandLineHelp(const QString &program, const QString &description,
                        const QList<QCommandLineOption> &options);
// Why `parser` refused the arguments, in Czech (Qt's own texts are English).
QString CommandLineError(const QCommandLineParser &parser);
// Tells a refusal on standard error with the way to the help, and gives its status, 2.
int RefuseCommandLine(const QString &program, const QString &text);

// The command line of a small program (the agent, the station's window), read before any
// application object exists, so that the help and a refusal need no display: -h/--help and the
// program's own options, no positional arguments.
class TProgramCommandLine
{
public:
    TProgramCommandLine(const QString &program, const QString &description);

    void AddOptions(const QList<QCommandLineOption> &options);
    // Reads main's arguments. A value when the program is to end at once with it: 0 once the
    // help is printed, 2 once a refusal is told.
    std::optional<int> Parse(int argc, const char *const *argv);
    int Refuse(const QString &text) const { return RefuseCommandLine(m_program, text); }

    bool IsSet(const QCommandLineOption &option) const { return m_parser.isSet(option); }
    QString Value(const QCommandLineOption &option) const { return m_parser.value(option); }

private:
    QString m_program;
    QString m_description;
    QCommandLineOption m_help;
    QList<QCommandLineOption> m_options;
    QCommandLineParser m_parser;
};
