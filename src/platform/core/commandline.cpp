/*
 * Turns the argument list into one TCommandLine that says what to do and carries the values for
 * it. The branches are tried in a fixed order and the first match decides: a parse error comes
 * before help, and help before version. Nothing is printed and the program is not ended here; the
 * text of the help, the version or a refusal goes back in the result. ReadDate writes its refusal
 * into that same result.
 */
#include "platform/core/commandline.h"

#include "platform/core/exeversion.h"

#include <QCommandLineParser>

namespace {

// A report's day as YYYY-MM-DD; false (and a refusal) for any other text.
bool ReadDate(const QCommandLineParser &parser, const QCommandLineOption &option, QDate &date,
              TCommandLine &result)
{
    // Not given is no error: `date` is left untouched, and so stays invalid for the caller to see.
    if (!parser.isSet(option))
        return true;
    const QString text = parser.value(option);
    date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Needs both a real day and ten characters: 2024-02-30 fails the first test, a text of any
    // other length the second.
    if (date.isValid() && text.size() == 10)
        return true;
    result.action = TCommandLine::Action::Refuse;
    // Both values go in with one arg() call, so a "%1" typed by the user is not taken for a
    // placeholder.
    result.text = QStringLiteral("The option --%1 needs a date as YYYY-MM-DD, not \"%2\".")
                      .arg(option.names().first(), text);
    return false;
}

} // namespace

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
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Print the takings of bills.csv per day and per user, then exit. Needs no "
                       "display and runs beside the cash desk."));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("With --report: the first day (YYYY-MM-DD); "
                                                 "the day of --to when not given."),
                                  QStringLiteral("date"));
    const QCommandLineOption to(
        QStringLiteral("to"),
        QStringLiteral("With --report: the last day (YYYY-MM-DD); today when not given."),
        QStringLiteral("date"));
    const QCommandLineOption html(
        QStringLiteral("html"),
        QStringLiteral("With --report: also write the report to <file> as "
                       "an HTML page."),
        QStringLiteral("file"));
    parser.addOptions({report, from, to, html});

    TCommandLine result;
    // parse() only reports a failure, where process() would show the message and exit by itself.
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
    } else if (parser.isSet(dataDir) && parser.value(dataDir).isEmpty()) {
        // Without this refusal, `--data-dir=` would give the same empty `dataDir` as leaving the
        // option out.
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("The option --data-dir needs a folder.");
    } else if (parser.isSet(report)) {
        // Set before the days are read, because ReadDate replaces it with Refuse when a date is
        // wrong.
        result.action = TCommandLine::Action::Report;
        result.dataDir = parser.value(dataDir);
        // The test stops at the first bad day, so `text` names --from when both are wrong.
        if (!ReadDate(parser, from, result.reportFrom, result) ||
            !ReadDate(parser, to, result.reportTo, result))
            return result;
        result.reportHtml = parser.value(html);
        // value() is empty for an absent option and for `--html=` alike; isSet() tells them apart.
        if (parser.isSet(html) && result.reportHtml.isEmpty()) {
            result.action = TCommandLine::Action::Refuse;
            result.text = QStringLiteral("The option --html needs a file.");
        }
    } else if (const QStringList names = parser.optionNames();
               names.contains(from.names().first()) || names.contains(to.names().first()) ||
               names.contains(html.names().first())) {
        // Reached only without --report. Each of the three options has a single name, so looking
        // for its first one finds every use.
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("The options --from, --to and --html go with --report.");
    } else {
        // The action keeps its default, Run; `dataDir` is empty when the option was not given.
        result.dataDir = parser.value(dataDir);
    }
    return result;
}
