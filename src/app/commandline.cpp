/*
 * Turns the program's arguments into a TCommandLine: an action with its values, or a refusal with
 * the text to show. ParseCommandLine registers the options and takes the first branch that fits,
 * so the order of the branches decides which option wins when several are given. What no branch
 * claims is a run, and parseRun reads its options. The code here prints nothing itself; the result
 * carries the text. IsConsoleRun then sorts a result into console work or the cash desk.
 */
#include "app/commandline.h"

#include "platform/core/exeversion.h"
#include "platform/core/programcommandline.h"

#include <QCommandLineParser>

namespace {

// A report's day as YYYY-MM-DD; false (and a refusal) for any other text.
bool ReadDate(const QCommandLineParser &parser, const QCommandLineOption &option, QDate &date,
              TCommandLine &result)
{
    // A missing option is no error: the date keeps the value it had in the result.
    if (!parser.isSet(option))
        return true;
    const QString text = parser.value(option);
    date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // The length is checked besides the date itself, so that only the full form with four, two and
    // two digits passes.
    if (date.isValid() && text.size() == 10)
        return true;
    // The refusal is written straight into the caller's result, so the caller only has to return
    // it.
    result.action = TCommandLine::Action::Refuse;
    result.text = QStringLiteral("Volba --%1 potřebuje datum ve tvaru RRRR-MM-DD, ne „%2“.")
                      .arg(option.names().first(), text);
    return false;
}

// The options that QGuiApplication and QApplication take out of the arguments themselves, with
// one dash or two and a value after "=" or in the next argument.
bool HoldsQtOption(const QStringList &arguments)
{
    // Names stand here without dashes and are compared whole and case-sensitively: "style"
    // matches, "styles" and "Style" do not.
    static const QStringList QtOptions = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("display"),       QStringLiteral("geometry"),
        QStringLiteral("title"),         QStringLiteral("name"),
        QStringLiteral("visual"),        QStringLiteral("ncols"),
        QStringLiteral("cmap"),          QStringLiteral("nograb"),
        QStringLiteral("dograb"),        QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),
        QStringLiteral("testability"),   QStringLiteral("dialogs"),
        QStringLiteral("fontengine"),    QStringLiteral("darkmode"),
    };
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // What follows a bare "--" is positional, even if it begins with a dash.
        if (argument == QStringLiteral("--"))
            break;
        if (!argument.startsWith(u'-'))
            continue;
        // Cuts the dashes and any value: "--style=fusion" and "-style" both give "style". A value
        // in the next argument needs no care unless it begins with a dash itself.
        const QString name =
            argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1).section(u'=', 0, 0);
        if (QtOptions.contains(name))
            return true;
    }
    return false;
}

// parseRun looks these options up by name, so the two texts must stay equal to those
// ParseCommandLine registers.
const QString ExportOption = QStringLiteral("export-prices");
const QString ImportOption = QStringLiteral("import-prices");

TCommandLine refuse(const QString &text)
{
    // Starts from a fresh result, so a refusal from parseRun carries none of the values read
    // before it.
    TCommandLine result;
    result.action = TCommandLine::Action::Refuse;
    result.text = text;
    return result;
}

// The options of a run: the cash desk or one of the console modes.
TCommandLine parseRun(const QCommandLineParser &parser)
{
    TCommandLine result;
    // Presence is tested first, because value() gives an empty text both for a missing option and
    // for "--data-dir=".
    if (parser.isSet(QStringLiteral("data-dir"))) {
        result.dataDir = parser.value(QStringLiteral("data-dir"));
        if (result.dataDir.isEmpty())
            return refuse(QStringLiteral("Volba --data-dir potřebuje složku."));
    }
    const bool exporting = parser.isSet(ExportOption);
    const bool importing = parser.isSet(ImportOption);
    if (exporting && importing)
        return refuse(QStringLiteral("Zadejte buď --export-prices, nebo --import-prices."));
    // Only the export chooses an encoding, so --utf8 is refused with an import and with a plain
    // run rather than silently ignored.
    if (parser.isSet(QStringLiteral("utf8")) && !exporting)
        return refuse(QStringLiteral("Volba --utf8 patří k --export-prices."));
    if (exporting || importing) {
        result.action =
            exporting ? TCommandLine::Action::ExportPrices : TCommandLine::Action::ImportPrices;
        // Exactly one of the two is set by now, so a single field can hold the file for either
        // direction.
        result.priceFile = parser.value(exporting ? ExportOption : ImportOption);
        result.utf8 = parser.isSet(QStringLiteral("utf8"));
        if (result.priceFile.isEmpty())
            return refuse(QStringLiteral("Volba --%1 potřebuje soubor.")
                              .arg(exporting ? ExportOption : ImportOption));
    }
    // Read for a plain run and for the price modes alike; when it is missing, backupDays keeps its
    // default.
    if (parser.isSet(QStringLiteral("backup-days"))) {
        bool ok = false;
        const QString text = parser.value(QStringLiteral("backup-days"));
        result.backupDays = text.toInt(&ok);
        // The order matters: an empty text already fails toInt, so at(0) is never reached with
        // nothing to read. The digit test refuses what toInt would accept, such as "+7", while
        // "-1" fails the range and "0" passes.
        if (!ok || result.backupDays < 0 || !text.at(0).isDigit())
            return refuse(QStringLiteral("Volba --backup-days potřebuje počet dní "
                                         "(0 zálohy vypne)."));
    }
    return result;
}

} // namespace

bool IsConsoleRun(const TCommandLine &commandLine)
{
    switch (commandLine.action) {
    case TCommandLine::Action::Run:
        return false;
    case TCommandLine::Action::Refuse:
        // Options such as --style belong to Qt, and QApplication takes them out itself. A refusal
        // that may be due only to them is therefore not yet console business, while any other
        // refusal is.
        return !commandLine.unknownOption;
    case TCommandLine::Action::ShowHelp:
    case TCommandLine::Action::ShowVersion:
    case TCommandLine::Action::Report:
    case TCommandLine::Action::VerifyEvents:
    case TCommandLine::Action::ExportPrices:
    case TCommandLine::Action::ImportPrices:
        return true;
    }
    // Reached only by a value outside the enumerators. The switch has no default on purpose of
    // that kind, so a compiler can warn when a new action is not sorted above.
    return false;
}

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Our own help and version options: Qt's add --help-all, which would have to list the options
    // that QApplication has taken out already.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Vypíše tuto nápovědu a skončí."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Vypíše verzi a skončí."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Ceník, účty obsluhy, otevřené účty a deníky drží ve složce <složka>."),
        QStringLiteral("složka"));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Vypíše tržby ze souboru bills.csv po dnech a po uživatelích a skončí. "
                       "Nepotřebuje displej a běží i vedle spuštěné pokladny."));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("S --report: první den (RRRR-MM-DD); bez něj "
                                                 "den z --to."),
                                  QStringLiteral("datum"));
    const QCommandLineOption to(
        QStringLiteral("to"),
        QStringLiteral("S --report: poslední den (RRRR-MM-DD); bez něj dnešek."),
        QStringLiteral("datum"));
    const QCommandLineOption html(
        QStringLiteral("html"),
        QStringLiteral("S --report: zapíše report také do <soubor> jako stránku HTML."),
        QStringLiteral("soubor"));
    const QCommandLineOption verifyEvents(
        QStringLiteral("verify-events"),
        QStringLiteral("Ověří, že v events.csv žádný řádek nebyl změněn, odebrán ani vložen, a "
                       "skončí: 0, když řetězec drží, 1, když je přerušený, 3, když soubor nelze "
                       "přečíst."));
    const QCommandLineOption exportPrices(
        QStringLiteral("export-prices"),
        QStringLiteral("Zapíše ceník do <soubor> jako CSV (Windows-1250, oddělovač \";\") a "
                       "skončí."),
        QStringLiteral("soubor"));
    const QCommandLineOption importPrices(
        QStringLiteral("import-prices"),
        QStringLiteral("Nahradí ceník souborem CSV <soubor> a skončí; odmítne, když pokladna "
                       "běží nebo drží otevřené účty."),
        QStringLiteral("soubor"));
    const QCommandLineOption utf8(QStringLiteral("utf8"),
                                  QStringLiteral("Exportuje v UTF-8 místo Windows-1250."));
    const QCommandLineOption backupDays(
        QStringLiteral("backup-days"),
        QStringLiteral("Denní zálohy datových souborů drží <dny> dní (30, pokud settings.ini "
                       "neurčuje jinak); 0 je vypne."),
        QStringLiteral("dny"));
    // The same list feeds the parser and the help text, so an option added here appears in both;
    // one left out is unknown to the parser.
    const QList<QCommandLineOption> options = {help,         version,      dataDir, report,
                                               from,         to,           html,    verifyEvents,
                                               exportPrices, importPrices, utf8,    backupDays};
    parser.addOptions(options);

    TCommandLine result;
    // Errors come before help: "--help --bogus" is refused. Of the valid options help wins over
    // version, and both win over stray arguments and the modes below.
    if (!parser.parse(arguments)) {
        result.action = TCommandLine::Action::Refuse;
        result.text = CommandLineError(parser);
        // Both tests are needed: a known option lacking its value is an error without unknown
        // names, and a plain typo holds no Qt option. The raw arguments are searched because the
        // parser by default reads "-style" as the single letters s, t, y, l and e.
        result.unknownOption = !parser.unknownOptionNames().isEmpty() && HoldsQtOption(arguments);
    } else if (parser.isSet(help)) {
        result.action = TCommandLine::Action::ShowHelp;
        result.text =
            CommandLineHelp(arguments.isEmpty() ? QStringLiteral("velmorin") : arguments.first(),
                            QStringLiteral("Velmorin, pokladna internetové kavárny."), options);
    } else if (parser.isSet(version)) {
        const TExeVersion v = GetExeVersion();
        result.action = TCommandLine::Action::ShowVersion;
        result.text = QStringLiteral("Velmorin %1.%2.%3.%4\n")
                          .arg(v.Major)
                          .arg(v.Minor)
                          .arg(v.Release)
                          .arg(v.Build);
    } else if (!parser.positionalArguments().isEmpty()) {
        // No mode takes positional arguments, so a file name typed without its option is refused
        // here instead of starting the cash desk.
        result.action = TCommandLine::Action::Refuse;
        result.text =
            QStringLiteral("Nečekaný argument %1.").arg(parser.positionalArguments().first());
    } else if (parser.isSet(dataDir) && parser.value(dataDir).isEmpty()) {
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("Volba --data-dir potřebuje složku.");
    } else if (parser.isSet(report)) {
        // From here on this branch needs only the folder, the two dates and the HTML file;
        // parseRun is not called.
        result.action = TCommandLine::Action::Report;
        result.dataDir = parser.value(dataDir);
        // ReadDate has already turned the result into a refusal. With two bad dates only --from is
        // reported, as the second call is then skipped.
        if (!ReadDate(parser, from, result.reportFrom, result) ||
            !ReadDate(parser, to, result.reportTo, result))
            return result;
        result.reportHtml = parser.value(html);
        // An empty name is an error only if --html was given; without the option it simply means
        // that no page was asked for.
        if (parser.isSet(html) && result.reportHtml.isEmpty()) {
            result.action = TCommandLine::Action::Refuse;
            result.text = QStringLiteral("Volba --html potřebuje soubor.");
        }
    } else if (parser.isSet(verifyEvents)) {
        result.action = TCommandLine::Action::VerifyEvents;
        result.dataDir = parser.value(dataDir);
    } else if (const QStringList names = parser.optionNames();
               names.contains(from.names().first()) || names.contains(to.names().first()) ||
               names.contains(html.names().first())) {
        // Reached only without --report, where these three would have no effect; refusing them
        // tells the user that the report was not requested.
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("Volby --from, --to a --html patří k --report.");
    } else {
        // Replaces the whole result, including the action; without a price option the default
        // action stays.
        result = parseRun(parser);
    }
    return result;
}
