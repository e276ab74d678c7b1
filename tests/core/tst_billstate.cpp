/*
 * Drives TBillState through sequences of moves and checks which it allows and where the bill ends.
 * Each row names its moves and stages as words, which the two maps translate to and from the
 * enums. The test asks Can before Make for each move, so both have to agree and a refused move
 * must leave the stage alone. The kind of dialog sets the two constructor flags that decide which
 * moves exist at all.
 */
#include "core/settlement/billstate.h"

#include <QtTest>

#include <map>

namespace {

using Move = TBillState::Move;
using Stage = TBillState::Stage;

// The words are looked up with at(), which throws for an unknown one, so a misspelt move stops the
// test instead of passing unnoticed.
const std::map<QString, Move> Moves{
    {QStringLiteral("save"), Move::Save},     {QStringLiteral("part"), Move::WritePart},
    {QStringLiteral("resume"), Move::Resume}, {QStringLiteral("cancel"), Move::Cancel},
    {QStringLiteral("close"), Move::Close},   {QStringLiteral("end"), Move::SessionEnd},
};

// The checks of Frozen and Finished compare with the words open and part, so renaming them here
// means changing those checks too.
const std::map<Stage, QString> Stages{
    {Stage::Open, QStringLiteral("open")},           {Stage::PartlyWritten, QStringLiteral("part")},
    {Stage::Saved, QStringLiteral("saved")},         {Stage::Resumed, QStringLiteral("resumed")},
    {Stage::Cancelled, QStringLiteral("cancelled")}, {Stage::Closed, QStringLiteral("closed")},
    {Stage::LeftOpen, QStringLiteral("left open")},
};

} // namespace

// The three kinds differ in two flags: an edit has neither, a direct sale the first and a station
// both. The first goes with journals, cancelling and ending the account, the second with resuming.
class TestBillState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row: the dialog's kind, the moves tried in turn, which of them were allowed (+/-),
    // and where the bill ends.
    void moves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("endsAccount");

        QTest::newRow("settled") << "station"
                                 << "save"
                                 << "+"
                                 << "saved" << true;
        QTest::newRow("cancelled") << "station"
                                   << "cancel"
                                   << "+"
                                   << "cancelled" << true;
        // Resuming finishes the dialog but not the account, so a cancel that comes later must not
        // end it.
        QTest::newRow("resumed, not cancelled") << "station"
                                                << "resume cancel"
                                                << "+-"
                                                << "resumed" << false;
        // The refused resume leaves the bill open, which is why the cancel after it still works.
        QTest::newRow("direct sale cannot resume") << "direct"
                                                   << "resume cancel"
                                                   << "-+"
                                                   << "cancelled" << true;
        // Once part of the bill is in the files, only another attempt, saving or the session's end
        // may follow. A cancel here would leave a written entry for a cancelled bill.
        QTest::newRow("partly written: no cancel, no resume, no close")
            << "station"
            << "part cancel resume close"
            << "+---"
            << "part" << false;
        // A retry may fail again, so the move to partly written is allowed from that same stage.
        QTest::newRow("partly written, retried and settled") << "station"
                                                             << "part part save"
                                                             << "+++"
                                                             << "saved" << true;
        // The session's end is accepted even in the frozen stage, but the account is not ended by
        // it.
        QTest::newRow("partly written at the session's end") << "station"
                                                             << "part end cancel"
                                                             << "++-"
                                                             << "left open" << false;
        QTest::newRow("open at the session's end") << "direct"
                                                   << "end"
                                                   << "+"
                                                   << "left open" << false;
        QTest::newRow("nothing after settling") << "station"
                                                << "save cancel resume part end"
                                                << "+----"
                                                << "saved" << true;
        QTest::newRow("nothing after cancelling") << "direct"
                                                  << "cancel save end"
                                                  << "+--"
                                                  << "cancelled" << true;
        // Saving an edit finishes the bill and still ends no account, unlike the same move for a
        // station.
        QTest::newRow("edit saved") << "edit"
                                    << "save close"
                                    << "+-"
                                    << "saved" << false;
        QTest::newRow("edit closed: no cancel, no journal") << "edit"
                                                            << "cancel part resume close"
                                                            << "---+"
                                                            << "closed" << false;
        QTest::newRow("close is an edit's") << "station"
                                            << "close"
                                            << "-"
                                            << "open" << false;
    }
    void moves()
    {
        QFETCH(QString, kind);
        QFETCH(QString, moves);
        QFETCH(QString, allowed);
        QFETCH(QString, stage);
        QFETCH(bool, endsAccount);
        // The flags for edit are false and false, for direct true and false, for station true and
        // true.
        TBillState bill(kind != QStringLiteral("edit"), kind == QStringLiteral("station"));
        QCOMPARE(bill.Current(), Stage::Open);
        QString made;
        for (const QString &name : moves.split(u' ')) {
            const Move move = Moves.at(name);
            // Asked first, because Make changes the stage and the answer afterwards would be about
            // the next one.
            const bool can = bill.Can(move);
            QCOMPARE(bill.Make(move), can);
            made += can ? u'+' : u'-';
        }
        QCOMPARE(made, allowed);
        QCOMPARE(Stages.at(bill.Current()), stage);
        QCOMPARE(bill.EndsAccount(), endsAccount);
        // Partly written is the one frozen stage. It is not finished either, so Frozen and
        // Finished are never both true, and an open bill is neither.
        QCOMPARE(bill.Frozen(), stage == QStringLiteral("part"));
        QCOMPARE(bill.Finished(),
                 stage != QStringLiteral("open") && stage != QStringLiteral("part"));
    }
};

// QTEST_MAIN chooses the application class by the Qt modules that the test is built with.
QTEST_MAIN(TestBillState)
#include "tst_billstate.moc"
