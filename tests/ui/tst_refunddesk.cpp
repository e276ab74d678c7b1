/*
 * Checks refunding a settled bill from end to end, with real journal files in a temporary folder
 * and message boxes answered by a responder. A helper settles a bill through the same number
 * source that the refund desk uses, and the desk is then asked to refund it under a declined
 * question, an accepted one, a repeat and an unknown number. The responder and the status
 * callbacks gather texts in the shared lists, so a test reads the last entry after each call. The
 * working folder and the responder must be in place before a bill is settled, and are put back at
 * the end.
 */
#include "billfixture.h"
#include "core/eventlog/eventlog.h"
#include "core/settlement/documentnumbers.h"
#include "core/settlement/journals.h"
#include "eventlogsupport.h"
#include "platform/ui/messagebox.h"
#include "testsupport.h"
#include "ui/receipt/receiptdesk.h"
#include "ui/report/dailyreportform.h"
#include "ui/report/refunddesk.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// "Vrátit účet…": the question first, default "Ne"; a refund once; its receipt and event.
class TestRefundDesk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_startDir;
    TSettings m_settings;
    QStringList m_questions;
    QList<QMessageBox::StandardButton> m_defaults;
    QStringList m_errors;
    QStringList m_status;
    bool m_answer = false;

    QString settle(TDocumentNumbers &numbers)
    {
        const TSettlementInput input = BillFixture::stationBill();
        const TSettlementTotals totals = ComputeSettlement(input, m_settings);
        // The entry draws its document number from the caller's source, so the refund made later
        // continues the same series.
        TJournalEntry entry(
            MakeBillRecord(u"2701020001"_s, u"PC 03"_s, u"Jana"_s, input, totals, m_settings),
            m_settings, QString(), {}, TJournalSet::LogsAndBills, &numbers);
        // A failed write gives an empty string instead of a number.
        return entry.Write().ok ? entry.Bill().Doklad : QString();
    }

    // Counts line ends, so the difference between two calls is the number of lines booked in
    // between.
    int billLines() const { return int(ReadBytes(BillsFile).count('\n')); }

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        m_startDir = QDir::currentPath();
        // The bill and event files are read by bare name, so the current folder has to be the
        // temporary one.
        QDir::setCurrent(m_dir.path());
        EventLog.SetFolder(m_dir.path());
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            // Questions and plain messages go to separate lists, so a refusal is never mistaken
            // for a question.
            if (request.kind == MessageBox::Kind::Question) {
                m_questions << request.text;
                m_defaults << request.defaultButton;
                return m_answer ? QMessageBox::Yes : QMessageBox::No;
            }
            m_errors << request.text;
            return QMessageBox::Ok;
        });
    }
    void cleanupTestCase()
    {
        // The responder captures this object, so it is removed while the object still exists.
        MessageBox::setResponder({});
        QDir::setCurrent(m_startDir);
    }

    void refundAfterTheQuestion()
    {
        TDocumentNumbers numbers;
        numbers.Load();
        const QString original = settle(numbers);
        TReceiptDesk receipts(nullptr, m_settings,
                              [this](const QString &text) { m_status << text; });
        TRefundDesk refunds(m_settings, numbers, receipts,
                            [this](const QString &text) { m_status << text; });

        // "Ne", the default, books nothing.
        m_answer = false;
        // Taken after the original was settled, so that bill is already counted and only the
        // refund can raise the number.
        const int before = billLines();
        QVERIFY(!refunds.RefundDocument(nullptr, u"admin"_s, original));
        QCOMPARE(m_defaults, QList<QMessageBox::StandardButton>{QMessageBox::No});
        QVERIFY2(
            m_questions.last().startsWith(u"Opravdu vrátit účet s dokladem č. %1?"_s.arg(original)),
            qPrintable(m_questions.last()));
        QVERIFY(m_questions.last().contains(u"Celkem 119,00 Kč, placeno hotově."_s));
        QCOMPARE(billLines(), before);

        m_answer = true;
        QVERIFY(refunds.RefundDocument(nullptr, u"admin"_s, original));
        QCOMPARE(billLines(), before + 1);
        // The refund took the latest number, so this is its own document number, not the
        // original's.
        const QString refund = numbers.Last();
        QCOMPARE(m_status.last(),
                 u"Účet s dokladem č. %1 vrácen opravným dokladem č. %2."_s.arg(original, refund));
        QVERIFY(ReadBytes(EventsFile)
                    .contains(ToCp1250(u"doklad %1 k dokladu %2, hotov"_s.arg(refund, original))));
        // The receipt kept for a reprint is the refund's.
        receipts.PrintLast();

        // Once only; an unknown number is refused with what is wrong.
        QVERIFY(!refunds.RefundDocument(nullptr, u"admin"_s, original));
        QCOMPARE(m_errors.last(), u"Účet s dokladem č. %1 již byl vrácen."_s.arg(original));
        QVERIFY(!refunds.RefundDocument(nullptr, u"admin"_s, u"1999-000001"_s));
        QCOMPARE(m_errors.last(), u"Účet s dokladem č. 1999-000001 nebyl nalezen."_s);
        QCOMPARE(billLines(), before + 1);
    }

    // The day report window offers the refund only with a refund desk (the administrator's).
    void dayReportOffersIt()
    {
        TDocumentNumbers numbers;
        TReceiptDesk receipts(nullptr, m_settings, {});
        TRefundDesk refunds(m_settings, numbers, receipts, {});
        TDailyReportForm withRefunds(nullptr, QDir(m_dir.path()).filePath(BillsFile), m_settings,
                                     &refunds, u"admin"_s);
        auto *button = withRefunds.findChild<QPushButton *>(u"BB_Refund"_s);
        QVERIFY(button);
        QCOMPARE(button->text(), u"&Vrátit účet…"_s);
        TDailyReportForm without(nullptr, QDir(m_dir.path()).filePath(BillsFile), m_settings);
        // Looked up by object name, so the button must be absent from the window, not just hidden
        // or disabled.
        QVERIFY(!without.findChild<QPushButton *>(u"BB_Refund"_s));
    }
};

QTEST_MAIN(TestRefundDesk)
#include "tst_refunddesk.moc"
