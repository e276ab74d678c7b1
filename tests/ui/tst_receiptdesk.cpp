#include "core/receipt/receipttext.h"
#include "core/settlement/journals.h"
#include "platform/ui/messagebox.h"
#include "testsupport.h"
#include "ui/receipt/receiptdesk.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The choices of the settings page against a printer that the system does not have: the bill
// is settled before the desk is told, so all that can go wrong is one line in the status bar.
// The printing system is a server of the test's own (CUPS_SERVER): one that drops every
// connection (no printers), or one that takes the requests and answers nothing, as a slow or
// remote server does.
class TestReceiptDesk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QLocalServer m_cups;
    bool m_stall = false;
    QList<QLocalSocket *> m_held;
    QStringList m_questions;
    QList<QMessageBox::StandardButton> m_defaults;
    bool m_answer = false;
    QStringList m_status;

    std::unique_ptr<TJournalEntry> settledBill(const TSettings &settings)
    {
        TSettlementInput input;
        input.Counts = {1};
        input.Prices = {29};
        input.Received = 50;
        const TSettlementTotals totals = ComputeSettlement(input, settings);
        auto entry =
            std::make_unique<TJournalEntry>(MakeBillRecord(u"2612140001"_s, BillPlace(0), u"Jana"_s,
                                                           input, totals, settings, {u"Kofola"_s}),
                                            settings, m_dir.path());
        // QVERIFY leaves its function with a plain return, which does not compile where a pointer
        // is returned, hence the lambda. A failed write is recorded, but the entry is still
        // returned.
        [&] { QVERIFY(entry->Write().ok); }();
        return entry;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString socket = m_dir.filePath(u"cups.sock"_s);
        QVERIFY(m_cups.listen(socket));
        connect(&m_cups, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_cups.nextPendingConnection()) {
                if (m_stall)
                    m_held << client;
                else
                    delete client;
            }
        });
        // Read by the printing system's library at its first use, on whichever thread.
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        PinCzechRegionalSettings();
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            m_questions << request.text;
            m_defaults << request.defaultButton;
            return m_answer ? QMessageBox::Yes : QMessageBox::No;
        });
    }

    void init()
    {
        m_questions.clear();
        m_defaults.clear();
        m_status.clear();
    }

    void choices_data()
    {
        QTest::addColumn<TReceiptPrint>("print");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("printed");
        // Never is paired with Yes and Always with No, so a desk that followed the answer without
        // being set to ask would fail.
        QTest::newRow("nikdy") << TReceiptPrint::Never << true << false << false;
        QTest::newRow("na dotaz, Ne") << TReceiptPrint::Ask << false << true << false;
        QTest::newRow("na dotaz, Ano") << TReceiptPrint::Ask << true << true << true;
        QTest::newRow("vždy") << TReceiptPrint::Always << false << false << true;
    }

    void choices()
    {
        QFETCH(TReceiptPrint, print);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, printed);
        TSettings settings;
        settings.ReceiptPrint = print;
        settings.ReceiptPrinter = u"Vyřazená"_s;
        m_answer = answer;
        TReceiptDesk desk(nullptr, settings, [this](const QString &text) { m_status << text; });
        desk.Settled(*settledBill(settings));
        QCOMPARE(m_questions, asked ? QStringList{u"Vytisknout účtenku?"_s} : QStringList());
        if (asked)
            QCOMPARE(m_defaults.first(), QMessageBox::No);
        const QStringList missing{u"Účtenku nelze vytisknout: tiskárna Vyřazená není dostupná."_s};
        QTRY_COMPARE(m_status, printed ? missing : QStringList());

        // The last receipt prints again on demand, whatever the choice.
        desk.PrintLast();
        QTRY_COMPARE(m_status.size(), printed ? 2 : 1);
        QCOMPARE(m_status.last(), missing.first());
    }

    // A receipt reprinted after the paper was changed is laid out for the new paper.
    void reprintFitsTheNewPaper()
    {
        TSettings settings;
        settings.ReceiptPaper = TReceiptPaper::Roll80;
        TReceiptDesk desk(nullptr, settings, [this](const QString &text) { m_status << text; });
        desk.Settled(*settledBill(settings));
        const auto widest = [](const QStringList &lines) {
            qsizetype width = 0;
            for (const QString &line : lines)
                width = std::max(width, line.size());
            return width;
        };
        QCOMPARE(widest(desk.LastLines()), qsizetype(ReceiptColumns(TReceiptPaper::Roll80)));
        settings.ReceiptPaper = TReceiptPaper::Roll58;
        QVERIFY(widest(desk.LastLines()) <= ReceiptColumns(TReceiptPaper::Roll58));
        QVERIFY(desk.LastLines().join(u'\n').contains(u"Kofola"_s));
    }

    // A printing system that does not answer holds up neither the settlement nor the window:
    // the receipt waits on its own thread while the interface goes on, and its outcome comes
    // once the server lets go.
    void slowPrintingSystemHoldsNothingUp()
    {
        TSettings settings;
        settings.ReceiptPrint = TReceiptPrint::Always;
        settings.ReceiptPrinter = u"Vzdálená"_s;
        m_stall = true;
        TReceiptDesk desk(nullptr, settings, [this](const QString &text) { m_status << text; });
        desk.Settled(*settledBill(settings));
        // Back here while the request sits unanswered at the server.
        QTRY_VERIFY(!m_held.isEmpty());
        QVERIFY(m_status.isEmpty());
        m_stall = false;
        qDeleteAll(m_held);
        m_held.clear();
        QTRY_COMPARE(m_status,
                     QStringList{u"Účtenku nelze vytisknout: tiskárna Vzdálená není dostupná."_s});
    }

    void nothingToReprint()
    {
        TSettings settings;
        TReceiptDesk desk(nullptr, settings, [this](const QString &text) { m_status << text; });
        desk.PrintLast();
        QCOMPARE(m_status,
                 QStringList{u"Od spuštění nebyl vyúčtován žádný účet, není co tisknout."_s});
    }
};

QTEST_MAIN(TestReceiptDesk)
#include "tst_receiptdesk.moc"
