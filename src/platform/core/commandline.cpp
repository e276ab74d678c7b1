#include "platform/core/commandline.h"

#include "platform/core/exeversion.h"

#include <QCommandLineParser>

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velmorin, the cash desk of an internet café."));
    // Our own help and version options: Qt's add --help-all, which would have to list the options
    // that QApplication has taken out already.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the price list, the staff accounts, the open accounts and the "
                       "journals in <dir>."),
        QStringLiteral("dir"));
    parser.addOption(dataDir);

    TCommandLine result;
    if (!parser.parse(arguments)) {
        result.action = TCommandLine::Action::Refuse;
        result.text = parser.errorText();
    } else if (parser.isSet(help)) {
        result.action = TCommandLine::Action::ShowHelp;
        result.text = parser.helpText();
    } else if (parser.isSet(version)) {
        const TExeVersion v = GetExeVersion();
        result.action = TCommandLine::Action::ShowVersion;
        result.text = QStringLiteral("Velmorin %1.%2.%3.%4\n")
                          .arg(v.Major)
                          .arg(v.Minor)
                          .arg(v.Release)
                          .arg(v.Build);
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = TCommandLine::Action::Refuse;
        result.text =
            QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
    } else if (parser.isSet(dataDir)) {
        result.dataDir = parser.value(dataDir);
        if (result.dataDir.isEmpty()) {
            result.action = TCommandLine::Action::Refuse;
            result.text = QStringLiteral("The option --data-dir needs a folder.");
        }
    }
    return result;
}
