/*
 * Feeds argument lists to ParseCommandLine and compares the action, data folder and text it gives
 * back. Each row of parse_data holds the arguments without a program name and the three expected
 * results; parse adds the name, parses once and checks them.
 */
#include "platform/core/commandline.h"
#include "platform/core/exeversion.h"

#include <QtTest>

using Action = TCommandLine::Action;
// QTest keeps table cells by metatype, so Action has to be one to serve as a column.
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
        // The folder's space needs no quoting, since the whole option is one list element.
        QTest::newRow("--data-dir=DIR") << QStringList{QStringLiteral("--data-dir=data dir")}
                                        << Action::Run << "data dir" << QString();
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << Action::ShowHelp
                                << QString() << "--data-dir <dir>";
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << Action::ShowHelp << QString()
                            << "--data-dir <dir>";
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << Action::Refuse
                                    << QString() << "help-all";
        // The expected text is built from the version numbers in use, so a new version needs no
        // change here.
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
        // An empty folder is refused, not taken as if the option were absent, which would give Run
        // as in the first row.
        QTest::newRow("--data-dir empty") << QStringList{QStringLiteral("--data-dir=")}
                                          << Action::Refuse << QString() << "--data-dir";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        // The parser expects the program name first, as in argv.
        arguments.prepend(QStringLiteral("velmorin"));
        const TCommandLine commandLine = ParseCommandLine(arguments);
        QTEST(commandLine.action, "action");
        QTEST(commandLine.dataDir, "dataDir");
        // The Run rows expect no particular text, and an empty string is contained in any other,
        // so this check passes for them.
        QVERIFY2(commandLine.text.contains(text), qPrintable(commandLine.text));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
