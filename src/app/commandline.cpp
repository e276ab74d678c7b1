#include "app/commandline.h"

#include "platform/core/exeversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// A report's day as YYYY-MM-DD; false (and a refusal) for any other text.
bool ReadDate(const QCommandLineParser &parser, const QCommandLineOption &option, QDate &date,
              TCommandLine &result)
{
    if (!parser.isSet(option))
        return true;
    const QString text = parser.value(option);
    date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid() && text.size() == 10)
        return true;
    result.action = TCommandLine::Action::Refuse;
    result.text = QStringLiteral("The option --%1 needs a date as YYYY-MM-DD, not \"%2\".")
                      .arg(option.names().first(), text);
    return false;
}

const QString ExportOption = QStringLiteral("export-prices");
const QString ImportOption = QStringLiteral("import-prices");
const QString CertificateOption = QStringLiteral("eet-import-certificate");

TCommandLine refuse(const QString &text)
{
    TCommandLine result;
    result.action = TCommandLine::Action::Refuse;
    result.text = text;
    return result;
}

// The options of a run: the cash desk or one of the console modes.
TCommandLine parseRun(const QCommandLineParser &parser)
{
    TCommandLine result;
    if (parser.isSet(QStringLiteral("data-dir"))) {
        result.dataDir = parser.value(QStringLiteral("data-dir"));
        if (result.dataDir.isEmpty())
            return refuse(QStringLiteral("The option --data-dir needs a folder."));
    }
    const bool exporting = parser.isSet(ExportOption);
    const bool importing = parser.isSet(ImportOption);
    if (parser.isSet(CertificateOption)) {
        if (exporting || importing || parser.isSet(QStringLiteral("utf8")) ||
            parser.isSet(QStringLiteral("backup-days")))
            return refuse(QStringLiteral("The option --%1 goes alone or with --data-dir.")
                              .arg(CertificateOption));
        result.action = TCommandLine::Action::ImportEetCertificate;
        result.certificateFile = parser.value(CertificateOption);
        if (result.certificateFile.isEmpty())
            return refuse(QStringLiteral("The option --%1 needs a file.").arg(CertificateOption));
        return result;
    }
    if (exporting && importing)
        return refuse(QStringLiteral("Give either --export-prices or --import-prices."));
    if (parser.isSet(QStringLiteral("utf8")) && !exporting)
        return refuse(QStringLiteral("The option --utf8 goes with --export-prices."));
    if (exporting || importing) {
        result.action =
            exporting ? TCommandLine::Action::ExportPrices : TCommandLine::Action::ImportPrices;
        result.priceFile = parser.value(exporting ? ExportOption : ImportOption);
        result.utf8 = parser.isSet(QStringLiteral("utf8"));
        if (result.priceFile.isEmpty())
            return refuse(QStringLiteral("The option --%1 needs a file.")
                              .arg(exporting ? ExportOption : ImportOption));
    }
    if (parser.isSet(QStringLiteral("backup-days"))) {
        bool ok = false;
        const QString text = parser.value(QStringLiteral("backup-days"));
        result.backupDays = text.toInt(&ok);
        if (!ok || result.backupDays < 0 || !text.at(0).isDigit())
            return refuse(QStringLiteral("The option --backup-days needs a number of days "
                                         "(0 turns the backup off)."));
    }
    return result;
}

} // namespace

QStringList ArgumentsOf(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool IsConsoleRun(const TCommandLine &commandLine)
{
    switch (commandLine.action) {
    case TCommandLine::Action::Run:
        return false;
    case TCommandLine::Action::Refuse:
        return !commandLine.unknownOption;
    case TCommandLine::Action::ShowHelp:
    case TCommandLine::Action::ShowVersion:
    case TCommandLine::Action::Report:
    case TCommandLine::Action::VerifyEvents:
    case TCommandLine::Action::ExportPrices:
    case TCommandLine::Action::ImportPrices:
    case TCommandLine::Action::ImportEetCertificate:
        return true;
    }
    return false;
}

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
    const QCommandLineOption verifyEvents(
        QStringLiteral("verify-events"),
        QStringLiteral("Check that no line of events.csv was changed, removed or inserted, then "
                       "exit: 0 when the chain holds, 1 when it is broken, 3 when the file "
                       "cannot be read."));
    parser.addOption(verifyEvents);
    const QCommandLineOption exportPrices(
        QStringLiteral("export-prices"),
        QStringLiteral("Write the price list to <file> as CSV (Windows-1250, \";\" separated) "
                       "and exit."),
        QStringLiteral("file"));
    const QCommandLineOption importPrices(
        QStringLiteral("import-prices"),
        QStringLiteral("Replace the price list with the CSV <file> and exit; refused while the "
                       "cash desk runs or holds open accounts."),
        QStringLiteral("file"));
    const QCommandLineOption utf8(QStringLiteral("utf8"),
                                  QStringLiteral("Export in UTF-8 instead of Windows-1250."));
    const QCommandLineOption backupDays(
        QStringLiteral("backup-days"),
        QStringLiteral("Keep the daily backups of the data files for <days> days (30 unless "
                       "settings.ini says otherwise); 0 turns them off."),
        QStringLiteral("days"));
    const QCommandLineOption eetCertificate(
        CertificateOption,
        QStringLiteral("Take the till's EET certificate from the PKCS#12 <file>, its password read "
                       "from standard input, keep it in the data folder and exit."),
        QStringLiteral("file"));
    parser.addOptions({exportPrices, importPrices, utf8, backupDays, eetCertificate});

    TCommandLine result;
    if (!parser.parse(arguments)) {
        result.action = TCommandLine::Action::Refuse;
        result.text = parser.errorText();
        result.unknownOption = !parser.unknownOptionNames().isEmpty();
    } else if (parser.isSet(help)) {
        result.action = TCommandLine::Action::ShowHelp;
        result.text = parser.helpText();
        // Parsed before any application object, Qt cannot name the program itself.
        if (!QCoreApplication::instance() && !arguments.isEmpty())
            result.text.replace(QStringLiteral("<executable_name>"), arguments.first());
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
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("The option --data-dir needs a folder.");
    } else if (parser.isSet(report)) {
        result.action = TCommandLine::Action::Report;
        result.dataDir = parser.value(dataDir);
        if (!ReadDate(parser, from, result.reportFrom, result) ||
            !ReadDate(parser, to, result.reportTo, result))
            return result;
        result.reportHtml = parser.value(html);
        if (parser.isSet(html) && result.reportHtml.isEmpty()) {
            result.action = TCommandLine::Action::Refuse;
            result.text = QStringLiteral("The option --html needs a file.");
        }
    } else if (parser.isSet(verifyEvents)) {
        result.action = TCommandLine::Action::VerifyEvents;
        result.dataDir = parser.value(dataDir);
    } else if (const QStringList names = parser.optionNames();
               names.contains(from.names().first()) || names.contains(to.names().first()) ||
               names.contains(html.names().first())) {
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("The options --from, --to and --html go with --report.");
    } else {
        result = parseRun(parser);
    }
    return result;
}
