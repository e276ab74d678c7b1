/*
 * Runs `ProposedReportPrinter` over a table of printer setups and compares the proposed name. Each
 * row of `proposed_data` gives the two saved choices, the installed printers and the system
 * default; `proposed` puts the saved choices into fresh settings, so rows do not affect each
 * other. An empty result means there is nothing to propose.
 */
#include "core/report/reportprinterchoice.h"

#include <QtTest>

// The printer proposed for a report: the last report's, the default, or another one, but never
// the printer the receipts go to.
class TestReportPrinterChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proposed_data()
    {
        // The names and types here must match the `QFETCH` lines in `proposed`, and each row fills
        // the columns in this order.
        QTest::addColumn<QString>("receipts");
        QTest::addColumn<QString>("lastReport");
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<QString>("proposed");
        // The order matters: where neither the last report's printer nor the default will do, the
        // first other one is expected, so Kancelář comes before Sklad.
        const QStringList three{QStringLiteral("Pokladna"), QStringLiteral("Kancelář"),
                                QStringLiteral("Sklad")};
        QTest::newRow("the last report's") << "Pokladna"
                                           << "Sklad" << three << "Kancelář"
                                           << "Sklad";
        QTest::newRow("the last report's printer is gone") << "Pokladna"
                                                           << "Zrušená" << three << "Kancelář"
                                                           << "Kancelář";
        QTest::newRow("the default is the receipt printer") << "Pokladna"
                                                            << "" << three << "Pokladna"
                                                            << "Kancelář";
        // With no receipt printer saved, receipts go to the default, so Pokladna is ruled out here
        // too.
        QTest::newRow("receipts to the default printer") << ""
                                                         << "" << three << "Pokladna"
                                                         << "Kancelář";
        // The saved choice is refused, and the default Sklad wins although Kancelář stands earlier
        // in the list.
        QTest::newRow("the last report went to the receipt printer")
            << "Pokladna"
            << "Pokladna" << three << "Sklad"
            << "Sklad";
        QTest::newRow("only the receipt printer")
            << "Pokladna"
            << "" << QStringList{QStringLiteral("Pokladna")} << "Pokladna"
            << "";
        QTest::newRow("no printer") << ""
                                    << "" << QStringList() << ""
                                    << "";
    }
    void proposed()
    {
        QFETCH(QString, receipts);
        QFETCH(QString, lastReport);
        QFETCH(QStringList, printers);
        QFETCH(QString, defaultPrinter);
        QFETCH(QString, proposed);
        TSettings settings;
        settings.ReceiptPrinter = receipts;
        settings.ReportPrinter = lastReport;
        QCOMPARE(ProposedReportPrinter(settings, printers, defaultPrinter), proposed);
    }
};

QTEST_APPLESS_MAIN(TestReportPrinterChoice)
#include "tst_reportprinterchoice.moc"
