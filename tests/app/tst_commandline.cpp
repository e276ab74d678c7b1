/*
 * Checks how ParseCommandLine() turns an argument list into an action with its values, and which
 * results IsConsoleRun() answers on the console. Each test is a pair: the slot ending in _data
 * fills a table, and Qt Test then calls the slot of the same name without that ending once per
 * row. The row's arguments go through the parser and the result is compared with the row's other
 * columns. The tables hold the rules, so a new case is normally just a new row with a value for
 * each column, in the order the columns were added.
 */
#include "app/commandline.h"
#include "platform/core/exeversion.h"

#include <QtTest>

using Action = TCommandLine::Action;
// Test columns travel in a QVariant, which can hold this enum only once it is declared as a
// metatype.
Q_DECLARE_METATYPE(Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("text"); // a part of the text shown
        QTest::newRow("none") << QStringList() << Action::Run << QString() << QString();
        QTest::newRow("--data-dir DIR")
            << QStringList{QStringLiteral("--data-dir"), QStringLiteral("/srv/kasa")} << Action::Run
            << "/srv/kasa" << QString();
        // The list is already split into arguments, so the blank inside the value must survive:
        // the folder is "data dir", not "data".
        QTest::newRow("--data-dir=DIR") << QStringList{QStringLiteral("--data-dir=data dir")}
                                        << Action::Run << "data dir" << QString();
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << Action::ShowHelp
                                << QString() << "--data-dir <složka>";
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << Action::ShowHelp << QString()
                            << "--data-dir <složka>";
        // QCommandLineParser offers --help-all next to --help when its own help option is added.
        // Here it has to be refused like an unknown option, and the refusal has to name it.
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << Action::Refuse
                                    << QString() << "help-all";
        const TExeVersion v = GetExeVersion();
        QTest::newRow("--version")
            << QStringList{QStringLiteral("--version")} << Action::ShowVersion << QString()
            << QStringLiteral("Velmorin %1.%2.%3.%4\n")
                   .arg(v.Major)
                   .arg(v.Minor)
                   .arg(v.Release)
                   .arg(v.Build);
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--bogus")} << Action::Refuse << QString() << "bogus";
        QTest::newRow("argument") << QStringList{QStringLiteral("zbozi.dat")} << Action::Refuse
                                  << QString() << "zbozi.dat";
        QTest::newRow("--data-dir without a folder") << QStringList{QStringLiteral("--data-dir")}
                                                     << Action::Refuse << QString() << "data-dir";
        // An empty value is a different case from the missing one above: the option does have a
        // value, yet it must not pass as "no folder given", which would mean an ordinary run.
        QTest::newRow("--data-dir empty") << QStringList{QStringLiteral("--data-dir=")}
                                          << Action::Refuse << QString() << "--data-dir";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        // The parser expects the program name first, as in argv. Without it the first real
        // argument would be taken for the name and skipped.
        arguments.prepend(QStringLiteral("velmorin"));
        const TCommandLine commandLine = ParseCommandLine(arguments);
        QTEST(commandLine.action, "action");
        QTEST(commandLine.dataDir, "dataDir");
        // A row with no text passes here with any text, as every string contains the empty one. On
        // failure the message shows the whole text received.
        QVERIFY2(commandLine.text.contains(text), qPrintable(commandLine.text));
    }

    void report_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text"); // a part of the refusal
        // Without --from and --to both dates stay null. The parser does not fill in the current
        // day, so whoever uses the result has to treat null as its own case.
        QTest::newRow("today") << QStringList{QStringLiteral("--report")} << Action::Report
                               << QDate() << QDate() << QString() << QString();
        // Mixes both ways of giving a value, "--from X" and "--to=X", and puts another option
        // before --report, so neither form nor order may matter.
        QTest::newRow("all options")
            << QStringList{QStringLiteral("--data-dir=d"),    QStringLiteral("--report"),
                           QStringLiteral("--from"),          QStringLiteral("2026-12-01"),
                           QStringLiteral("--to=2026-12-14"), QStringLiteral("--html"),
                           QStringLiteral("den.html")}
            << Action::Report << QDate(2026, 12, 1) << QDate(2026, 12, 14) << "den.html"
            << QString();
        // The date is a real one, only in the wrong form, so the refusal must show the form
        // wanted.
        QTest::newRow("Czech date")
            << QStringList{QStringLiteral("--report"), QStringLiteral("--from=14.12.2026")}
            << Action::Refuse << QDate() << QDate() << QString() << "RRRR-MM-DD";
        // The form is right but February 2026 has 28 days, so checking the pattern alone would not
        // be enough. The refusal must quote the date.
        QTest::newRow("no such day")
            << QStringList{QStringLiteral("--report"), QStringLiteral("--to=2026-02-30")}
            << Action::Refuse << QDate() << QDate() << QString() << "2026-02-30";
        QTest::newRow("--html empty")
            << QStringList{QStringLiteral("--report"), QStringLiteral("--html=")} << Action::Refuse
            << QDate() << QDate() << QString() << "--html";
        QTest::newRow("--from without --report")
            << QStringList{QStringLiteral("--from=2026-12-01")} << Action::Refuse << QDate()
            << QDate() << QString() << "--report";
    }
    void report()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        arguments.prepend(QStringLiteral("velmorin"));
        const TCommandLine commandLine = ParseCommandLine(arguments);
        QTEST(commandLine.action, "action");
        // The dates and the file count only for an accepted report. In the refused rows those
        // columns are mere fillers, needed because a row must supply all its columns.
        if (commandLine.action == Action::Report) {
            QTEST(commandLine.reportFrom, "from");
            QTEST(commandLine.reportTo, "to");
            QTEST(commandLine.reportHtml, "html");
        }
        QVERIFY2(commandLine.text.contains(text), qPrintable(commandLine.text));
    }

    void modesAndOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("priceFile");
        QTest::addColumn<bool>("utf8");
        // -1 stands for "option not given". It cannot be 0, because 0 is a value the user may ask
        // for, as the row "--backup-days 0" shows.
        QTest::addColumn<int>("backupDays");
        QTest::newRow("export") << QStringList{QStringLiteral("--export-prices"),
                                               QStringLiteral("cenik.csv")}
                                << Action::ExportPrices << "cenik.csv" << false << -1;
        // --utf8 comes before the mode it belongs to, so whether it is allowed can be judged only
        // after all arguments are read. The folder is given but not compared in this test.
        QTest::newRow("export in UTF-8 from a data folder")
            << QStringList{QStringLiteral("--utf8"), QStringLiteral("--export-prices=c.csv"),
                           QStringLiteral("--data-dir"), QStringLiteral("/srv")}
            << Action::ExportPrices << "c.csv" << true << -1;
        QTest::newRow("import") << QStringList{QStringLiteral("--import-prices"),
                                               QStringLiteral("c.csv")}
                                << Action::ImportPrices << "c.csv" << false << -1;
        QTest::newRow("both") << QStringList{QStringLiteral("--import-prices=a"),
                                             QStringLiteral("--export-prices=b")}
                              << Action::Refuse << QString() << false << -1;
        QTest::newRow("--utf8 alone")
            << QStringList{QStringLiteral("--utf8")} << Action::Refuse << QString() << false << -1;
        // --utf8 goes with the export only: an import refuses it just as a run without any price
        // mode does.
        QTest::newRow("--utf8 with import")
            << QStringList{QStringLiteral("--utf8"), QStringLiteral("--import-prices=a")}
            << Action::Refuse << QString() << false << -1;
        QTest::newRow("no file") << QStringList{QStringLiteral("--export-prices=")}
                                 << Action::Refuse << QString() << false << -1;
        QTest::newRow("--backup-days 0")
            << QStringList{QStringLiteral("--backup-days"), QStringLiteral("0")} << Action::Run
            << QString() << false << 0;
        QTest::newRow("--backup-days=7") << QStringList{QStringLiteral("--backup-days=7")}
                                         << Action::Run << QString() << false << 7;
        // Only plain digits pass. "+3" and " 3" are listed because QString::toInt() would read 3
        // from both, so a successful conversion is not proof enough. addRow() formats the row
        // name, which newRow() does not.
        for (const char *bad : {"-1", "x", "", "+3", " 3"})
            QTest::addRow("--backup-days=%s", bad)
                << QStringList{QStringLiteral("--backup-days=") + QLatin1String(bad)}
                << Action::Refuse << QString() << false << -1;
    }
    void modesAndOptions()
    {
        QFETCH(QStringList, arguments);
        arguments.prepend(QStringLiteral("velmorin"));
        const TCommandLine commandLine = ParseCommandLine(arguments);
        QTEST(commandLine.action, "action");
        // A refusal promises nothing about the other fields, so the remaining columns of such rows
        // are never compared. It also keeps refusals from the last check below, since their place
        // of answer depends on the reason, which consoleRun() covers.
        if (commandLine.action == Action::Refuse)
            return;
        QTEST(commandLine.priceFile, "priceFile");
        QTEST(commandLine.utf8, "utf8");
        QTEST(commandLine.backupDays, "backupDays");
        // Among accepted lines only the ordinary run is not a console run, so a mode added later
        // is expected on the console as well.
        QCOMPARE(IsConsoleRun(commandLine), commandLine.action != Action::Run);
    }

    // The command line is parsed before any application object, which alone knows Qt's own
    // options: a refusal they may explain waits for the application, any other is answered on the
    // console without a display.
    void consoleRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("console");
        QTest::newRow("cash desk") << QStringList{QStringLiteral("--data-dir=d")} << false;
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true;
        QTest::newRow("--report") << QStringList{QStringLiteral("--report")} << true;
        // "fusion" on its own would look like a stray argument, which the last row answers on the
        // console. After an option that Qt may know, the result must be false instead.
        QTest::newRow("Qt's -style")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion")} << false;
        QTest::newRow("--platform=offscreen")
            << QStringList{QStringLiteral("--platform=offscreen"), QStringLiteral("--data-dir=d")}
            << false;
        // Refused before any window system is touched, with Qt's own options or without them.
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << true;
        QTest::newRow("unknown option in a report")
            << QStringList{QStringLiteral("--report"), QStringLiteral("--bogus")} << true;
        // The option is known and only its value is bad, so Qt's options could not explain the
        // refusal and there is nothing to wait for.
        QTest::newRow("bad date") << QStringList{QStringLiteral("--report"),
                                                 QStringLiteral("--from=x")}
                                  << true;
        QTest::newRow("both price modes")
            << QStringList{QStringLiteral("--import-prices=a"), QStringLiteral("--export-prices=b")}
            << true;
        QTest::newRow("argument") << QStringList{QStringLiteral("zbozi.dat")} << true;
    }
    void consoleRun()
    {
        QFETCH(QStringList, arguments);
        arguments.prepend(QStringLiteral("velmorin"));
        // Only the place of the answer is compared, not the action, so a row for Qt's options says
        // nothing about how the parser reports them.
        QTEST(IsConsoleRun(ParseCommandLine(arguments)), "console");
    }
};

// This main creates a QCoreApplication rather than a GUI one, so the tests run without a display.
// The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
