// The link's messages and both halves of it, talking through the lines they would send.
#include "core/stationlink/linereader.h"
#include "core/stationlink/linkmessage.h"
#include "core/stationlink/stationlinkstate.h"
#include "core/stationlink/stationside.h"

#include <QTest>

using LinkMessage::From;
using LinkMessage::Kind;
using LinkMessage::TMessage;

// Checks the line format, the line splitter and the two state machines that keep a counter and a
// station agreed on who may use the station. Table rows feed roundTrip and refused, which test
// Build and Parse alone. The session tests join both halves through Pair, which passes each
// message as bytes and answers it at once, so no socket, timer or event loop takes part. The order
// that matters there is Connected, then the station's hello, then sessions. Time is a plain number
// handed to the counter, so a test can put an event at an exact millisecond.
Q_DECLARE_METATYPE(LinkMessage::From)
Q_DECLARE_METATYPE(LinkMessage::TMessage)

namespace {

const QString Boot1 = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
// Has to differ from Boot1: saved state from one boot id given to a station built with the other
// counts as a reboot, while the same id counts as a mere restart of the agent.
const QString Boot2 = QStringLiteral("11111111-2222-3333-4444-555555555555");
// Accounts go through Parse, which refuses letters and a string of 21 digits, so test accounts
// must be short and made of digits.
const QString AccountA = QStringLiteral("2612140042");
const QString AccountB = QStringLiteral("2612140043");

// A counter and a station joined by lines: every message goes through Build and Parse.
struct Pair
{
    // Has the same number as the station below; with different numbers the counter would drop the
    // hello and connect() would fail.
    TStationLinkState counter{3};
    TStationSide station;
    // Handed to the counter with each message. No test moves it, so a link in a Pair never goes
    // stale by time.
    int64_t now = 1000;
    // Records what the station asked for in answer to received messages. Actions returned by
    // Restore or WindowLost are not in it, because tests call those directly.
    QStringList actions;
    // Stays true once set, so a test that expects a second question, or none, must clear it first.
    bool askedReboot = false;
    QList<TStationLinkState::Notice> notices;

    explicit Pair(const TStationSide::TSaved &saved = {}, const QString &boot = Boot1)
        : station(3, saved, boot)
    {
        counter.SetPaired(true);
    }

    // Plays the station's end of the wire and its lock screen. A lock or unlock is reported back
    // through toCounter, which may call this function again with the counter's answer; the chain
    // ends when one side has nothing more to say. A QVERIFY that fails in here marks the test as
    // failed but leaves only this function, so the test body runs on.
    void toStation(const std::vector<TMessage> &messages)
    {
        for (const TMessage &message : messages) {
            const QByteArray line = LinkMessage::Build(message);
            // Build ends the line with a newline and Parse expects it without one, as a line
            // reader would hand it over.
            const auto parsed = LinkMessage::Parse(line.chopped(1), From::Counter);
            QVERIFY(parsed);
            const TStationSide::TResult result = station.Receive(*parsed);
            if (result.action == TStationSide::Action::Lock ||
                result.action == TStationSide::Action::Unlock) {
                const bool lock = result.action == TStationSide::Action::Lock;
                actions << (lock ? QStringLiteral("lock") : QStringLiteral("unlock"));
                // Done takes the state the screen is really in. Here it is the state asked for, so
                // each order succeeds; windowLostLocks passes the opposite value to play a
                // failure.
                toCounter(station.Done(lock));
            }
        }
    }

    void toCounter(const TMessage &message)
    {
        const QByteArray line = LinkMessage::Build(message);
        const auto parsed = LinkMessage::Parse(line.chopped(1), From::Station);
        QVERIFY(parsed);
        const TStationLinkState::TReply reply = counter.Receive(*parsed, now);
        // Both ends are paired and share a number, so a drop here means the protocol itself broke.
        QVERIFY(!reply.drop);
        askedReboot = askedReboot || reply.askReboot;
        if (reply.notice != TStationLinkState::Notice::None)
            notices << reply.notice;
        // Delivered before returning, so when connect() or a send is over, both halves have
        // settled and can be checked at once.
        toStation(reply.send);
    }

    // The counter must know of the connection before the hello arrives. Its answer to the hello
    // carries whatever start or stop the station missed.
    void connect()
    {
        counter.Connected();
        toCounter(station.Hello());
    }
};

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// it is named after. Each test builds its own objects, so none depends on another having run.
class TestStationLink : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void lineReader();
    void startStopAndRepeats();
    void sessionsWhileDisconnected();
    void counterRestarted();
    void agentRestartedAndRebooted();
    void windowLostLocks();
    void heartbeatsKeepTheMark();
    void strangersDropped();
};

void TestStationLink::roundTrip_data()
{
    QTest::addColumn<TMessage>("message");
    const auto make = [](Kind kind, const QString &account) {
        TMessage m;
        m.kind = kind;
        // The highest station number: 65 is among the refused lines.
        m.station = 64;
        m.account = account;
        // The largest sequence number, so digits lost on the way through JSON would show up when
        // the messages are compared.
        m.seq = LinkMessage::MaxSeq;
        return m;
    };
    QTest::newRow("start") << make(Kind::Start, AccountA);
    QTest::newRow("stop") << make(Kind::Stop, AccountA);
    QTest::newRow("lock without account") << make(Kind::Lock, QString());
    QTest::newRow("unlock") << make(Kind::Unlock, AccountA);
    TMessage text = make(Kind::Message, QString());
    // Quotes need escaping in JSON, and the emoji takes two QString units and four UTF-8 bytes, so
    // this text catches both broken escaping and broken encoding.
    text.text = QStringLiteral("Za 5 minut zavíráme \"dnes\" – děkujeme 😀");
    QTest::newRow("message") << text;
    TMessage price = make(Kind::Price, AccountA);
    price.text = QStringLiteral("12,50 Kč");
    price.elapsed = 3725;
    QTest::newRow("price") << price;
    TMessage hello = make(Kind::Hello, AccountA);
    hello.boot = Boot1;
    hello.ack = 17;
    hello.locked = false;
    QTest::newRow("hello") << hello;
    TMessage state = make(Kind::State, QString());
    state.locked = false;
    state.failed = true;
    QTest::newRow("state") << state;
    QTest::newRow("heartbeat") << make(Kind::Heartbeat, QString());
    TMessage paired = make(Kind::Paired, QString());
    // Bytes with the high bit set, which would not survive being put into the line as plain text.
    paired.proof = QByteArray(LinkMessage::ProofBytes, '\xa5');
    QTest::newRow("paired") << paired;
    // The pairing's first steps, before the station has a number.
    TMessage pair = make(Kind::Pair, QString());
    // Zero is valid for the pairing steps up to the proof, and there it is required: a pair
    // message with number 1 is refused, and so is a paired message with number 0.
    pair.station = 0;
    QTest::newRow("pair") << pair;
    TMessage challenge = make(Kind::Challenge, QString());
    challenge.station = 0;
    challenge.salt = QByteArray(LinkMessage::SaltBytes, '\x01');
    QTest::newRow("challenge") << challenge;
    TMessage proof = make(Kind::Proof, QString());
    proof.station = 0;
    // 64 hex digits make 32 bytes of 0xff, the length a proof must have to be parsed back.
    proof.proof = QByteArray::fromHex(QByteArray(64, 'f'));
    QTest::newRow("proof") << proof;
}

void TestStationLink::roundTrip()
{
    QFETCH(TMessage, message);
    const QByteArray line = LinkMessage::Build(message);
    QVERIFY(line.endsWith('\n'));
    // The reader splits on newlines, so a second one inside the line would cut the message in two.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.size() <= LinkMessage::MaxLine);
    const From from = LinkMessage::Sender(message.kind);
    const auto parsed = LinkMessage::Parse(line.chopped(1), from);
    QVERIFY(parsed);
    QCOMPARE(*parsed, message);
    // Each side takes only what the other side sends.
    const From other = from == From::Counter ? From::Station : From::Counter;
    QVERIFY(!LinkMessage::Parse(line.chopped(1), other));
}

// The rows that name a field break one rule in a line that is otherwise well formed. Keep the rest
// of such a line valid when changing it, or the row will pass for a different reason than its name
// says.
void TestStationLink::refused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<From>("from");
    const From C = From::Counter;
    const From S = From::Station;
    QTest::newRow("empty") << QByteArray() << C;
    QTest::newRow("garbage") << QByteArray("\x01\xff{{") << C;
    QTest::newRow("array") << QByteArray("[1,2]") << C;
    // The first object alone would be valid; a line must hold one object and nothing after it.
    QTest::newRow("two objects") << QByteArray(
                                        R"({"type":"lock","station":1,"account":"","seq":1}{})")
                                 << C;
    QTest::newRow("unknown type") << QByteArray(
                                         R"({"type":"shell","station":1,"account":"","seq":1})")
                                  << C;
    QTest::newRow("type not text")
        << QByteArray(R"({"type":1,"station":1,"account":"","seq":1})") << C;
    // Unknown fields are refused, not skipped, so a field added to a message on one side alone
    // makes the other side refuse the whole line.
    QTest::newRow("extra field")
        << QByteArray(R"({"type":"lock","station":1,"account":"","seq":1,"cmd":"rm"})") << C;
    QTest::newRow("missing seq") << QByteArray(R"({"type":"lock","station":1,"account":""})") << C;
    QTest::newRow("station 0") << QByteArray(R"({"type":"lock","station":0,"account":"","seq":1})")
                               << C;
    QTest::newRow("station 65") << QByteArray(
                                       R"({"type":"lock","station":65,"account":"","seq":1})")
                                << C;
    // Must not be cut down to station 1.
    QTest::newRow("station fraction")
        << QByteArray(R"({"type":"lock","station":1.5,"account":"","seq":1})") << C;
    QTest::newRow("station text") << QByteArray(
                                         R"({"type":"lock","station":"1","account":"","seq":1})")
                                  << C;
    QTest::newRow("seq 0") << QByteArray(R"({"type":"lock","station":1,"account":"","seq":0})")
                           << C;
    // This is 2^53 + 1, the first whole number a double cannot hold; it would round to 2^53, and
    // two different numbers would then look like a repeat.
    QTest::newRow("seq above 2^53")
        << QByteArray(R"({"type":"lock","station":1,"account":"","seq":9007199254740993})") << C;
    QTest::newRow("seq negative") << QByteArray(
                                         R"({"type":"lock","station":1,"account":"","seq":-4})")
                                  << C;
    QTest::newRow("account letters")
        << QByteArray(R"({"type":"lock","station":1,"account":"12a","seq":1})") << C;
    QTest::newRow("start without account")
        << QByteArray(R"({"type":"start","station":1,"account":"","seq":1})") << C;
    QTest::newRow("account too long")
        << QByteArray(R"({"type":"stop","station":1,"account":"123456789012345678901","seq":1})")
        << C;
    QTest::newRow("message empty")
        << QByteArray(R"({"type":"message","station":1,"account":"","seq":1,"text":""})") << C;
    // In a raw string the escape reaches Parse as six plain characters, so the control character
    // appears only after JSON decoding and has to be looked for in the decoded text.
    QTest::newRow("message control character")
        << QByteArray(R"({"type":"message","station":1,"account":"","seq":1,"text":"a\u001b[2J"})")
        << C;
    QTest::newRow("message too long")
        << QByteArray(R"({"type":"message","station":1,"account":"","seq":1,"text":")") +
               QByteArray(LinkMessage::MaxText + 1, 'x') + "\"}"
        << C;
    // JSON allows trailing spaces, so the length is the one thing wrong with this line.
    QTest::newRow("over 4 KiB") << QByteArray(
                                       R"({"type":"lock","station":1,"account":"","seq":1})") +
                                       QByteArray(LinkMessage::MaxLine, ' ')
                                << C;
    QTest::newRow("price elapsed negative")
        << QByteArray(
               R"({"type":"price","station":1,"account":"1","seq":1,"amount":"1","elapsed":-1})")
        << C;
    QTest::newRow("hello bad boot")
        << QByteArray(
               R"({"type":"hello","station":1,"account":"","seq":1,"boot":"../x","ack":0,"locked":true})")
        << S;
    QTest::newRow("hello locked not bool")
        << QByteArray(
               R"({"type":"hello","station":1,"account":"","seq":1,"boot":"ab","ack":0,"locked":1})")
        << S;
    QTest::newRow("pair with a number")
        << QByteArray(R"({"type":"pair","station":1,"account":"","seq":1})") << S;
    QTest::newRow("proof short")
        << QByteArray(R"({"type":"proof","station":0,"account":"","seq":1,"proof":"abcd"})") << S;
    // Upper case would decode to bytes just as well, but a proof has a single accepted spelling.
    QTest::newRow("proof upper case")
        << QByteArray(R"({"type":"proof","station":0,"account":"","seq":1,"proof":")") +
               QByteArray(64, 'A') + "\"}"
        << S;
    QTest::newRow("paired without a number")
        << QByteArray(R"({"type":"paired","station":0,"account":"","seq":1,"proof":")") +
               QByteArray(64, 'a') + "\"}"
        << C;
    QTest::newRow("state missing failed")
        << QByteArray(R"({"type":"state","station":1,"account":"","seq":1,"locked":true})") << S;
}

void TestStationLink::refused()
{
    QFETCH(QByteArray, line);
    QFETCH(From, from);
    QVERIFY(!LinkMessage::Parse(line, from));
}

void TestStationLink::lineReader()
{
    TLineReader reader(LinkMessage::MaxLine);
    reader.Append("ab");
    // No value means the line is not finished. An empty line, as the next reads show, is a value
    // that holds nothing.
    QVERIFY(!reader.Next());
    reader.Append("c\n\nde");
    QCOMPARE(*reader.Next(), QByteArray("abc"));
    QCOMPARE(*reader.Next(), QByteArray());
    QVERIFY(!reader.Next());
    // The "f" completes the "de" left over from the previous append, and the line after it is
    // exactly as long as allowed.
    reader.Append("f\n" + QByteArray(LinkMessage::MaxLine, 'x') + "\n");
    QCOMPARE(*reader.Next(), QByteArray("def"));
    QCOMPARE(reader.Next()->size(), LinkMessage::MaxLine);
    // With nothing buffered there is room for the longest line and its newline.
    QCOMPARE(reader.Room(), LinkMessage::MaxLine + 1);

    // One byte over, even in pieces and with a good line behind it, is bad for good.
    reader.Append(QByteArray(LinkMessage::MaxLine, 'y'));
    QVERIFY(!reader.Bad());
    // MaxLine bytes are waiting, so only a newline still fits. The "z" that comes next takes its
    // place and makes the line one byte too long.
    QCOMPARE(reader.Room(), 1);
    reader.Append("z\nok\n");
    QVERIFY(reader.Bad());
    QVERIFY(!reader.Next());
    // No room is left once the reader is bad, so a caller that reads no more than Room() stops
    // taking input.
    QCOMPARE(reader.Room(), 0);
    reader.Append("more\n");
    QVERIFY(!reader.Next());
}

void TestStationLink::startStopAndRepeats()
{
    Pair pair;
    pair.connect();
    // A station without saved state already wants to be locked, and the counter has no session, so
    // connecting changes nothing.
    QCOMPARE(pair.actions, QStringList{});
    QVERIFY(pair.station.WantLocked());

    // Kept in a variable so that the very same message, with the same sequence number, can be sent
    // again below.
    const std::vector<TMessage> start = pair.counter.StartSession(AccountA);
    pair.toStation(start);
    QCOMPARE(pair.actions, QStringList{QStringLiteral("unlock")});
    // The counter learns this from the station's report, not from having sent the start.
    QVERIFY(!pair.counter.StationLocked());
    QCOMPARE(pair.station.Saved().account, AccountA);

    pair.toStation(pair.counter.Price(QStringLiteral("3,00 Kč"), 65));
    QCOMPARE(pair.station.Amount(), QStringLiteral("3,00 Kč"));
    QCOMPARE(pair.station.Elapsed(), 65);

    const std::vector<TMessage> stop = pair.counter.EndSession();
    pair.toStation(stop);
    QCOMPARE(pair.actions, (QStringList{QStringLiteral("unlock"), QStringLiteral("lock")}));
    QVERIFY(pair.counter.StationLocked());
    QVERIFY(pair.station.Saved().account.isEmpty());

    // The start again, and the stop again: both already applied, nothing happens.
    pair.toStation(start);
    pair.toStation(stop);
    // Their sequence numbers are not above the last one applied. Without that check the repeated
    // start would unlock a station whose session is over.
    QCOMPARE(pair.actions.size(), 2);
    QVERIFY(pair.station.WantLocked());

    // A late price of the ended account is not shown.
    const std::vector<TMessage> second = pair.counter.StartSession(AccountB);
    pair.toStation(second);
    TMessage late = pair.counter.Price(QStringLiteral("9,00 Kč"), 1).at(0);
    // The counter has given this price a fresh number, so it does not look like a repeat; what
    // keeps it off the screen is that its account is not the running one.
    late.account = AccountA;
    pair.toStation({late});
    QVERIFY(pair.station.Amount().isEmpty());
}

void TestStationLink::sessionsWhileDisconnected()
{
    Pair pair;
    pair.connect();
    pair.counter.Disconnected();
    // Nothing waits for the station: the session opens and nothing is sent.
    QVERIFY(pair.counter.StartSession(AccountA).empty());
    // The unlock comes out of the counter's answer to the hello: the station reports no account
    // while the counter has one open.
    pair.connect();
    QCOMPARE(pair.actions, QStringList{QStringLiteral("unlock")});
    QCOMPARE(pair.station.Saved().account, AccountA);

    pair.counter.Disconnected();
    // The same in reverse: the station still runs the account when it reconnects, and the counter
    // answers with the stop.
    QVERIFY(pair.counter.EndSession().empty());
    pair.connect();
    QCOMPARE(pair.actions, (QStringList{QStringLiteral("unlock"), QStringLiteral("lock")}));
    QVERIFY(pair.station.WantLocked());
    QVERIFY(!pair.askedReboot);
}

void TestStationLink::counterRestarted()
{
    Pair pair;
    pair.connect();
    pair.toStation(pair.counter.StartSession(AccountA));
    // Drives the numbering up, so that a new counter counting from the start would send numbers
    // the station has already passed.
    for (int i = 0; i < 5; ++i)
        pair.toStation(pair.counter.Price(QStringLiteral("1,00 Kč"), i));
    const int64_t applied = pair.station.Saved().applied;

    // A new counter restored from restore.dat: the running session runs on untouched, and
    // its numbering goes on past what the station applied.
    pair.counter = TStationLinkState(3);
    pair.counter.SetPaired(true);
    // Must come before connecting. A counter that knows of no session answers the hello by
    // stopping the one on the station, as the end of this test shows.
    pair.counter.Restored(AccountA);
    pair.connect();
    QCOMPARE(pair.actions, QStringList{QStringLiteral("unlock")});
    QVERIFY(!pair.askedReboot);
    // A stop numbered at or below what the station applied would be ignored and leave it unlocked,
    // so the lock recorded here proves that the numbering moved on.
    pair.toStation(pair.counter.EndSession());
    QCOMPARE(pair.actions, (QStringList{QStringLiteral("unlock"), QStringLiteral("lock")}));
    QVERIFY(pair.station.Saved().applied > applied);

    // Restarted with no accounts open while the station ran one: it is stopped.
    pair.toStation(pair.counter.StartSession(AccountB));
    pair.counter = TStationLinkState(3);
    pair.counter.SetPaired(true);
    pair.connect();
    QCOMPARE(pair.actions.last(), QStringLiteral("lock"));
    QVERIFY(pair.station.Saved().account.isEmpty());
}

void TestStationLink::agentRestartedAndRebooted()
{
    Pair pair;
    pair.connect();
    pair.toStation(pair.counter.StartSession(AccountA));

    // The agent restarts on the same boot: the session stays unlocked, nothing is asked.
    TStationSide restarted(3, pair.station.Saved(), Boot1);
    // The saved boot id matches, so the screen is already in the saved state and there is nothing
    // to do.
    QCOMPARE(restarted.Restore(), TStationSide::Action::None);
    pair.station = restarted;
    pair.counter.Disconnected();
    pair.connect();
    QVERIFY(!pair.askedReboot);
    QCOMPARE(pair.actions, QStringList{QStringLiteral("unlock")});

    // A reboot: it comes up locked and the counter asks before anything unlocks it.
    TStationSide rebooted(3, pair.station.Saved(), Boot2);
    QCOMPARE(rebooted.Restore(), TStationSide::Action::Lock);
    QVERIFY(rebooted.Saved().locked);
    // The account outlives the reboot although the station is locked; without it the counter could
    // not offer to continue the session.
    QCOMPARE(rebooted.Saved().account, AccountA);
    pair.station = rebooted;
    pair.counter.Disconnected();
    pair.connect();
    QVERIFY(pair.askedReboot);
    // Still just the first unlock. The lock from Restore is not counted, since it did not come
    // through toStation.
    QCOMPARE(pair.actions.size(), 1);

    // An answer for another account sends nothing and does not use up the question, as the next
    // call still works.
    QVERIFY(pair.counter.Continue(AccountB, true).empty());
    pair.toStation(pair.counter.Continue(AccountA, true));
    QCOMPARE(pair.actions, (QStringList{QStringLiteral("unlock"), QStringLiteral("unlock")}));

    // "Ne" leaves it locked; a reconnection on the same boot asks nothing again.
    pair.askedReboot = false;
    // The saved state now belongs to Boot2, so going back to Boot1 counts as one more reboot.
    pair.station = TStationSide(3, pair.station.Saved(), Boot1);
    pair.counter.Disconnected();
    pair.connect();
    QVERIFY(pair.askedReboot);
    QVERIFY(pair.counter.Continue(AccountA, false).empty());
    pair.askedReboot = false;
    pair.counter.Disconnected();
    pair.connect();
    // The counter has already seen this boot, so the hello raises no new question even though the
    // session is still open and the station locked.
    QVERIFY(!pair.askedReboot);
    QVERIFY(pair.station.WantLocked());
}

void TestStationLink::windowLostLocks()
{
    using Lock = TStationLinkState::LockState;
    Pair pair;
    QCOMPARE(pair.counter.Lock(), Lock::Unknown);
    pair.connect();
    QCOMPARE(pair.counter.Lock(), Lock::Locked);
    pair.toStation(pair.counter.StartSession(AccountA));
    QCOMPARE(pair.counter.Lock(), Lock::Unlocked);
    // Returns the action and a request to save, but tells the counter nothing. The caller locks
    // first and then reports through Done, which is why no notice exists yet.
    const TStationSide::TResult result = pair.station.WindowLost();
    QCOMPARE(result.action, TStationSide::Action::Lock);
    QVERIFY(result.save);
    QVERIFY(pair.notices.isEmpty());
    // The station now wants to be locked, so this report matches its own wish and counts as
    // locking itself, not as a failure.
    pair.toCounter(pair.station.Done(true));
    QVERIFY(pair.counter.StationLocked());
    QVERIFY(!pair.counter.LockFailed());
    // The staff hear of it, and may unlock it.
    QCOMPARE(pair.notices, QList{TStationLinkState::Notice::LockedItself});
    QVERIFY(pair.counter.LockedInSession(pair.now));
    QCOMPARE(pair.counter.Lock(), Lock::Locked);
    // A reconnection on the same boot does not unlock it or ask about a reboot; meanwhile the
    // panel keeps what it was last told.
    pair.counter.Disconnected();
    // False while disconnected, although Lock() keeps its last value: the staff cannot unlock a
    // station that is not there.
    QVERIFY(!pair.counter.LockedInSession(pair.now));
    QCOMPARE(pair.counter.Lock(), Lock::Locked);
    pair.connect();
    QVERIFY(!pair.askedReboot);
    QVERIFY(pair.station.WantLocked());
    // The hello tells of a locked station with an open session, so the notice is given a second
    // time.
    QCOMPARE(pair.notices.size(), 2);

    // An unlock that does not take is reported, never a false "unlocked".
    pair.notices.clear();
    // Pair reports this unlock as done, so for a moment the counter believes it. The Done(true)
    // that follows contradicts the order, and with no WindowLost before it, it is taken as a
    // failed unlock.
    pair.toStation(pair.counter.Continue(AccountA, true));
    QVERIFY(!pair.counter.LockedInSession(pair.now));
    pair.toCounter(pair.station.Done(true));
    QVERIFY(pair.counter.StationLocked());
    // True for a failure in either direction; Lock() tells the two apart.
    QVERIFY(pair.counter.LockFailed());
    QCOMPARE(pair.notices, QList{TStationLinkState::Notice::UnlockFailed});
    QCOMPARE(pair.counter.Lock(), Lock::UnlockFailed);

    // Nor a lock: "Ukončit" with a lock screen that does not come up.
    pair.notices.clear();
    pair.toStation(pair.counter.EndSession());
    pair.toCounter(pair.station.Done(false));
    QVERIFY(pair.counter.LockFailed());
    QCOMPARE(pair.notices, QList{TStationLinkState::Notice::LockFailed});
    QVERIFY(!pair.counter.LockedInSession(pair.now));
    QCOMPARE(pair.counter.Lock(), Lock::LockFailed);
    // Until the station says otherwise; a station no longer paired says nothing.
    pair.toCounter(pair.station.Done(true));
    // A report that matches the order clears the failure. Unpairing, unlike a lost connection,
    // then forgets the lock state altogether.
    QCOMPARE(pair.counter.Lock(), Lock::Locked);
    pair.counter.SetPaired(false);
    QCOMPARE(pair.counter.Lock(), Lock::Unknown);
}

void TestStationLink::heartbeatsKeepTheMark()
{
    TStationLinkState counter(3);
    QCOMPARE(counter.LinkMark(0), TStationLinkState::Mark::NotPaired);
    counter.SetPaired(true);
    QCOMPARE(counter.LinkMark(0), TStationLinkState::Mark::NotConnected);
    TStationSide station(3, {}, Boot1);
    counter.Connected();
    counter.Receive(station.Hello(), 0);
    // The limit is inclusive: a hello at 0 still counts at exactly LostAfterMs and is too old one
    // millisecond later.
    QCOMPARE(counter.LinkMark(TStationLinkState::LostAfterMs), TStationLinkState::Mark::Connected);
    QCOMPARE(counter.LinkMark(TStationLinkState::LostAfterMs + 1),
             TStationLinkState::Mark::NotConnected);
    const TMessage beat = station.Heartbeat();
    counter.Receive(beat, 10000);
    QCOMPARE(counter.LinkMark(10000 + TStationLinkState::LostAfterMs),
             TStationLinkState::Mark::Connected);
    // A repeated heartbeat is no sign of life.
    counter.Receive(beat, 20000);
    // This is 16000 ms after the first beat but 6000 after its repeat. The check can tell the two
    // apart only while LostAfterMs is at least 6000 and below 16000.
    QCOMPARE(counter.LinkMark(26000), TStationLinkState::Mark::NotConnected);
    // A stale mark does not stop sending; it takes Disconnected() for StartSession to return
    // nothing.
    QVERIFY(counter.StartSession(AccountA).size() == 1);
}

void TestStationLink::strangersDropped()
{
    TStationLinkState counter(3);
    counter.SetPaired(true);
    counter.Connected();
    TStationSide other(4, {}, Boot1);
    TStationSide station(3, {}, Boot1);
    // Anything before hello, another station's number, or a counter's message.
    QVERIFY(counter.Receive(station.Heartbeat(), 0).drop);
    QVERIFY(counter.Receive(other.Hello(), 0).drop);
    // Made by hand because Parse would already refuse a lock coming from a station; this shows
    // that Receive checks the kind itself.
    TMessage lock;
    lock.kind = Kind::Lock;
    lock.station = 3;
    lock.seq = 1;
    QVERIFY(counter.Receive(lock, 0).drop);
    // The drops before it leave the counter still willing to accept the right station.
    QVERIFY(!counter.Receive(station.Hello(), 0).drop);

    // The station ignores what is not for it.
    TStationSide::TSaved saved;
    TStationSide side(3, saved, Boot1);
    TMessage start;
    start.kind = Kind::Start;
    start.station = 4;
    start.account = AccountA;
    start.seq = 5;
    QCOMPARE(side.Receive(start).action, TStationSide::Action::None);
    // The same message with the same number 5 is now applied, so the one meant for station 4 did
    // not use that number up.
    start.station = 3;
    QCOMPARE(side.Receive(start).action, TStationSide::Action::Unlock);
    // Number 4 comes after 5 was applied, so it is old and ignored, and the session stays with the
    // first account.
    start.seq = 4;
    start.account = AccountB;
    QCOMPARE(side.Receive(start).action, TStationSide::Action::None);
    QCOMPARE(side.Saved().account, AccountA);
}

// Runs the tests without creating an application object, which is enough because nothing here
// needs an event loop.
QTEST_APPLESS_MAIN(TestStationLink)
#include "tst_stationlink.moc"
