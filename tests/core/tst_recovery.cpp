/*
 * Tests the keeping of open accounts in restore.dat and their return after a crash. The file is
 * either built by RestoreFile::Build from live accounts or put together field by field with small
 * byte helpers, written to a temporary folder and read back by a TRecovery over fresh accounts.
 * Its messages are gathered in one list, which the tests check together with the accounts, the
 * file and its .bad copy. The later tests follow the writer thread: when it writes, when it
 * sleeps, and what happens when the file is locked, unreadable or removed. Folder and list are
 * emptied before each test.
 */
#include "core/catalogue/previouspricelist.h"
#include "core/eventlog/eventlog.h"
#include "core/recovery/recovery.h"
#include "core/settlement/billrecord.h"
#include "core/stations/accounts.h"
#include "eventlogsupport.h"
#include "fulldisk.h"
#include "platform/core/cp1250.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The whole part counts days and the fraction is the time: 0.25 of a day is 6 hours, so Started +
// 0.1 is 8:24.
const TDateTime Started = 46005.25; // 14.12.2025 6:00

// The instant of a local date-time.
TInstant at(TDateTime local)
{
    return InstantFromOleDate(local).value();
}

GoodsCatalogue TwoGoods()
{
    // The order gives the indexes used in the tests: counts {0, 1} mean one Chips for 25, and
    // AddGoods(0) adds a Pivo for 35.
    GoodsCatalogue goods;
    goods.AddItem(QStringLiteral("Pivo"), 35);
    goods.AddItem(QStringLiteral("Chips"), 25);
    return goods;
}

QByteArray int32(int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray float64(double value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray text(const QByteArray &bytes)
{
    // The length comes first, in bytes, and no terminator follows: an account number of 10
    // characters takes 14 bytes.
    return int32(int32_t(bytes.size())) + bytes;
}

// A child process that holds an advisory lock on a file until it is killed.
class LockHolder
{
public:
    // The parent's read waits for the byte that the child writes after its flock call, so a test
    // cannot run ahead of the lock. When no pipe can be made, no child is started and nothing is
    // locked.
    explicit LockHolder(const QString &path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // A flock belongs to an open file, so the child opens its own; pause keeps the process
            // alive, and the lock lasts until it ends and the descriptor is closed.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            ::flock(fd, LOCK_EX);
            (void)!::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char byte;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() { release(); }
    void release()
    {
        // Covers a failed fork as well, where m_pid is -1: kill with -1 would signal every process
        // this user may signal. A second call, from the destructor, finds 0 and does nothing.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_reports;

    QString file() const { return m_dir.filePath(QStringLiteral("restore.dat")); }
    // The time restore.dat was last written, as the file system keeps it.
    void setWritten(const QDateTime &when) const
    {
        // ReadWrite keeps the content, and setFileTime needs the file open. A failure ends the
        // program, since a test with the wrong time would check something else.
        QFile restore(file());
        if (!restore.open(QIODevice::ReadWrite) ||
            !restore.setFileTime(when, QFileDevice::FileModificationTime))
            qFatal("cannot set the file's time");
    }
    // /proc's status of the writer thread, found by its name.
    static QString writerStatus()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            // A thread may end between the listing and this read, so one that cannot be opened is
            // passed over.
            if (!status.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(status.readAll());
            if (text.startsWith(QStringLiteral("Name:\trestore.dat")))
                return text;
        }
        return QString();
    }
    // A tick as the timer runs it, waited for, with its outcome told.
    static void tick(TRecovery &keeper)
    {
        // The order matters: the tick hands the state over, the wait lets the writer finish, and
        // processEvents then delivers what was queued for this thread, so reports and signals are
        // there when the test looks.
        keeper.TimerTick();
        keeper.WaitForWrites();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TRecovery> makeRecovery(TAccounts &accounts)
    {
        // The accounts must outlive the result, so the tests declare them first and they are
        // destroyed last. The callback captures the test object, which outlives both.
        return std::make_unique<TRecovery>(
            accounts, [this](const QString &text) { m_reports << text; }, file());
    }

    // Direct sale 2612140001 with one Chips; station 3 open since Started with one Pivo.
    static QByteArray example()
    {
        // Layout: the number of goods, the direct sale's number and its counts, then for an open
        // station its position from 0, start time, number and counts. Position 2 is station 3. The
        // sizes are 4 + 14 + 8 for the head and 4 + 8 + 14 + 8 for the station, 60 bytes in all.
        return int32(2) + text("2612140001") + int32(0) + int32(1) + int32(2) + float64(Started) +
               text("2612140003") + int32(1) + int32(0);
    }

private Q_SLOTS:
    // Start times are stored as local wall-clock time, so the zone must be fixed for the expected
    // instants to hold.
    void initTestCase() { PinPragueTimeZone(); }

    void init()
    {
        m_reports.clear();
        // One test makes a folder named restore.dat, so folders are removed as well; a .bad copy
        // or a bills.csv left behind would change the next test.
        for (const QString &name :
             QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFileInfo info(m_dir.filePath(name));
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

    void buildsTheExampleByteForByte()
    {
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(4, goods);
        accounts.DirectSaleAccount().RestoreAccount(QStringLiteral("2612140001"), {0, 1});
        accounts.Station(3).StartSessionAt(at(Started));
        accounts.Station(3).RestoreAccount(QStringLiteral("2612140003"), {1, 0});
        const QByteArray built = RestoreFile::Build(accounts);
        QCOMPARE(built.size(), 60);
        QCOMPARE(built, example());

        // With nothing open: the header alone.
        accounts.Station(3).EndSession();
        accounts.DirectSaleAccount().Clear();
        // A closed station leaves no record, while the direct sale keeps its number and two
        // counts: 26 bytes with the number of goods.
        QCOMPARE(RestoreFile::Build(accounts).size(), 4 + 14 + 8);
    }

    void roundTrip()
    {
        const GoodsCatalogue goods = TwoGoods();
        {
            TAccounts before(12, goods);
            before.DirectSaleAccount().AddGoods(1);
            before.Station(1).StartSessionAt(at(Started));
            before.Station(7).StartSessionAt(at(Started + 0.5));
            before.Station(7).AddGoods(0);
            before.Station(7).AddGoods(0);
            before.Station(12).StartSessionAt(at(Started + 0.25));
            QVERIFY(WriteBytes(file(), RestoreFile::Build(before)));

            TAccounts after(12, goods);
            after.Select(5);
            auto restoring = makeRecovery(after);
            restoring->RestoreAccounts();
            QVERIFY(m_reports.isEmpty());
            QCOMPARE(after.DirectSaleAccount().AccountNo(), before.DirectSaleAccount().AccountNo());
            QCOMPARE(after.DirectSaleAccount().GoodsCounts(), (std::vector<int32_t>{0, 1}));
            QVERIFY(after.DirectSaleAccount().HasPopup());
            for (int k = 1; k <= 12; ++k) {
                QCOMPARE(after.Station(k).Active(), before.Station(k).Active());
                if (!before.Station(k).Active())
                    continue;
                QCOMPARE(after.Station(k).AccountNo(), before.Station(k).AccountNo());
                QCOMPARE(UtcOf(after.Station(k).StartTime()), UtcOf(before.Station(k).StartTime()));
                QCOMPARE(after.Station(k).GoodsCounts(), before.Station(k).GoodsCounts());
            }
            QCOMPARE(after.Station(7).GoodsTotal(), 70.0);
            QCOMPARE(after.Station(7).Hint(), QStringLiteral("2x Pivo"));
            // Restoring selects nothing; the file stays for a crash right after the start.
            QCOMPARE(after.Selected(), 5);
            QCOMPARE(ReadBytes(file()), RestoreFile::Build(after));
        }
    }

    // The file keeps the local wall-clock time, which the hour the clocks are put back shows twice:
    // a start in it comes back as its first pass.
    void startsAcrossTheChangeOfSummerTime_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<QTime>("saved"); // the wall clock on the night
        QTest::addColumn<QDateTime>("restored");
        const QDate spring(2027, 3, 28);
        const QDate autumn(2027, 10, 31);
        // Prague is two hours ahead of UTC before the change and one after it, so 0:40 and 1:40
        // UTC both read 2:40 on the wall; the file cannot tell them apart and the first is taken.
        const QDateTime firstPass(autumn, QTime(0, 40), Qt::UTC);
        // In spring the clock jumps from 2:00 to 3:00 at 1:00 UTC, so two starts one minute apart
        // read 1:59 and 3:00 on the wall.
        QTest::newRow("spring, before") << QDateTime(spring, QTime(0, 59), Qt::UTC) << QTime(1, 59)
                                        << QDateTime(spring, QTime(0, 59), Qt::UTC);
        QTest::newRow("spring, after") << QDateTime(spring, QTime(1, 0), Qt::UTC) << QTime(3, 0)
                                       << QDateTime(spring, QTime(1, 0), Qt::UTC);
        QTest::newRow("autumn, first pass") << firstPass << QTime(2, 40) << firstPass;
        QTest::newRow("autumn, second pass")
            << QDateTime(autumn, QTime(1, 40), Qt::UTC) << QTime(2, 40) << firstPass;
    }
    void startsAcrossTheChangeOfSummerTime()
    {
        QFETCH(QDateTime, started);
        QFETCH(QTime, saved);
        QFETCH(QDateTime, restored);
        const GoodsCatalogue goods = TwoGoods();
        TAccounts before(2, goods);
        before.Station(2).StartSessionAt(InstantOf(started));
        const QByteArray file = RestoreFile::Build(before);
        // The offset of 30 skips the goods count, the direct sale's number, its two counts and the
        // station's position, and lands on the start time.
        QCOMPARE(file.mid(4 + 14 + 8 + 4, 8), float64(WallClock(started.date(), saved)));
        QVERIFY(WriteBytes(this->file(), file));

        TAccounts after(2, goods);
        makeRecovery(after)->RestoreAccounts();
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(UtcOf(after.Station(2).StartTime()), restored);
    }

    // A start time that is no date is damage; the records around it are restored.
    void startThatIsNoDate_data()
    {
        QTest::addColumn<double>("start");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        // OLE dates begin at -657434, 1 January 100, so this is one day too early.
        QTest::newRow("before year 100") << -657435.0;
        QTest::newRow("beyond 64 bits") << 1e300;
    }
    void startThatIsNoDate()
    {
        QFETCH(double, start);
        const GoodsCatalogue goods = TwoGoods();
        // Station 6 has the bad start and station 8 follows it. The bad record has its full
        // length, so the reader can go past it and still find the next one.
        const QByteArray data = example() + int32(5) + float64(start) + text("2612140006") +
                                int32(2) + int32(3) + int32(7) + float64(Started) +
                                text("2612140008") + int32(0) + int32(1);
        QVERIFY(WriteBytes(file(), data));
        TAccounts accounts(8, goods);
        makeRecovery(accounts)->RestoreAccounts();
        QCOMPARE(m_reports, QStringList{QStringLiteral("Data file restore.dat read error "
                                                       "(corrupted)...")});
        QVERIFY(accounts.Station(3).Active());
        QVERIFY(!accounts.Station(6).Active());
        QVERIFY(accounts.Station(8).Active());
        QCOMPARE(accounts.Station(8).AccountNo(), QStringLiteral("2612140008"));
        QCOMPARE(UtcOf(accounts.Station(8).StartTime()), UtcOf(at(Started)));
        // The .bad copy keeps the damaged bytes unchanged, while restore.dat itself is written
        // anew from what was restored.
        QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), data);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
    }

    void headerOnlyRestoresTheDirectSaleNumber()
    {
        const GoodsCatalogue goods = TwoGoods();
        // Both counts are 0: the number is taken over, but without goods the account does not
        // count as open and gets no popup.
        QVERIFY(WriteBytes(file(), int32(2) + text("2612149999") + int32(0) + int32(0)));
        TAccounts accounts(3, goods);
        makeRecovery(accounts)->RestoreAccounts();
        QCOMPARE(accounts.DirectSaleAccount().AccountNo(), QStringLiteral("2612149999"));
        QVERIFY(!accounts.DirectSaleAccount().HasPopup());
        QVERIFY(!accounts.AnyAccountOpen());
        QVERIFY(m_reports.isEmpty());
    }

    // Another price list: nothing restored, the file kept as restore.dat.bad with a message.
    void priceListChanged()
    {
        const GoodsCatalogue goods = TwoGoods();
        // The file counts three goods and the catalogue has two, so the counts cannot be matched
        // to items.
        const QByteArray original = int32(3) + text("2612140001") + int32(0) + int32(1) + int32(0) +
                                    int32(2) + float64(Started) + text("2612140003") + int32(1) +
                                    int32(0) + int32(0);
        QVERIFY(WriteBytes(file(), original));
        TAccounts accounts(4, goods);
        makeRecovery(accounts)->RestoreAccounts();
        QVERIFY(!accounts.AnyAccountOpen());
        QVERIFY(!accounts.Station(3).Active());
        QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), original);
        QCOMPARE(m_reports,
                 QStringList{QStringLiteral("Otevřené účty nelze obnovit, protože se od "
                                            "posledního spuštění změnil ceník. Původní data jsou "
                                            "uložena v souboru %1.bad.")
                                 .arg(file())});
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
    }

    // A desk killed (kill -9) after an item appended with accounts open reached zbozi.dat, before
    // restore.dat counted it: the accounts come back with the new item at 0. A price list that
    // changed otherwise (an item renamed or removed, or no older list to tell) still sets them
    // aside.
    void killedBetweenThePriceListAndTheAccounts_data()
    {
        QTest::addColumn<QStringList>("outside"); // a list put in place afterwards, "name=price"
        QTest::addColumn<bool>("keepOlder");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("item appended") << QStringList() << true << true;
        QTest::newRow("renamed and appended")
            << QStringList{QStringLiteral("Pivo 12=35"), QStringLiteral("Chips=25"),
                           QStringLiteral("Kofola=20")}
            << true << false;
        QTest::newRow("price changed and appended")
            << QStringList{QStringLiteral("Pivo=36"), QStringLiteral("Chips=25"),
                           QStringLiteral("Kofola=20")}
            << true << false;
        QTest::newRow("item removed") << QStringList{QStringLiteral("Chips=25")} << true << false;
        QTest::newRow("no older list") << QStringList() << false << false;
    }
    void killedBetweenThePriceListAndTheAccounts()
    {
        QFETCH(QStringList, outside);
        QFETCH(bool, keepOlder);
        QFETCH(bool, reopened);
        const QString zbozi = m_dir.filePath(GoodsCatalogue::DefaultFile);
        const GoodsCatalogue before = TwoGoods();
        QVERIFY(before.SaveGoods(zbozi).ok);
        {
            // The block ends the keeper before the fork, leaving restore.dat as it was with two
            // goods: one Chips on station 2 and one Pivo on the direct sale.
            TAccounts accounts(3, before);
            auto keeper = makeRecovery(accounts);
            accounts.Station(2).StartSession();
            accounts.Station(2).AddGoods(1);
            accounts.DirectSaleAccount().AddGoods(0);
            QVERIFY(keeper->WaitForWrites().ok);
        }
        const QByteArray restore = ReadBytes(file());
        GoodsCatalogue edited = before;
        edited.AddItem(QStringLiteral("Kofola"), 20);

        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t desk = ::fork();
        if (desk == 0) {
            // The child says whether the save succeeded and then waits to be killed, so no
            // destructor or exit handler runs after the save, as in a real kill -9.
            const bool saved = PreviousPriceList::SaveEdit(before, edited, zbozi).ok;
            (void)!::write(ready[1], saved ? "s" : "f", 1);
            ::pause();
            ::_exit(0);
        }
        char saved = 0;
        // The read waits for the child's byte, so the kill comes after SaveEdit has returned.
        QCOMPARE(::read(ready[0], &saved, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::kill(desk, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(desk, &status, 0), desk);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(saved, 's');
        QCOMPARE(ReadBytes(file()), restore);

        // Puts another list over the edited one. An entry splits at the equals sign: Pivo 12=35 is
        // the name Pivo 12 and the price 35.
        if (!outside.isEmpty()) {
            GoodsCatalogue replaced;
            for (const QString &item : outside)
                replaced.AddItem(item.section(u'=', 0, 0), item.section(u'=', 1).toDouble());
            QVERIFY(replaced.SaveGoods(zbozi).ok);
        }
        // Without the older list, the recovery has nothing to show that the first two items are
        // unchanged, and the accounts are set aside.
        if (!keepOlder)
            QVERIFY(QFile::remove(zbozi + PreviousPriceList::Suffix));
        GoodsCatalogue goods;
        QCOMPARE(goods.LoadGoods(zbozi).status, GoodsLoadResult::Loaded);
        TAccounts accounts(3, goods);
        auto keeper = makeRecovery(accounts);
        keeper->RestoreAccounts();
        tick(*keeper);
        QCOMPARE(accounts.Station(2).Active(), reopened);
        if (reopened) {
            QVERIFY(m_reports.isEmpty());
            QCOMPARE(accounts.Station(2).GoodsCounts(), (std::vector<int32_t>{0, 1, 0}));
            QCOMPARE(accounts.DirectSaleAccount().GoodsCounts(), (std::vector<int32_t>{1, 0, 0}));
            QCOMPARE(accounts.Station(2).GoodsTotal(), 25.0);
            QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        } else {
            QCOMPARE(m_reports.size(), 1);
            QVERIFY(m_reports[0].contains(QStringLiteral("změnil ceník")));
            QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), restore);
        }
    }

    void cutInsideTheSecondStation_data()
    {
        QTest::addColumn<int>("cut"); // bytes of the second record that remain
        QTest::addColumn<bool>("secondOpen");
        // The second record has 34 bytes: position 0 to 3, start 4 to 11, number 12 to 25, counts
        // 26 to 33. A station is reopened once its start is whole, so a cut at 9 leaves it closed
        // and one at 15 opens it.
        QTest::newRow("inside its position") << 2 << false;
        QTest::newRow("inside its start time") << 9 << false;
        QTest::newRow("inside its number") << 15 << true;
        QTest::newRow("inside its counts") << 30 << true;
    }
    void cutInsideTheSecondStation()
    {
        QFETCH(int, cut);
        QFETCH(bool, secondOpen);
        const GoodsCatalogue goods = TwoGoods();
        const QByteArray second =
            int32(5) + float64(Started + 0.1) + text("2612140006") + int32(2) + int32(3);
        const QByteArray whole = example() + second;
        // The first 60 bytes are example(), which stays whole in each row, so station 3 must come
        // back.
        QVERIFY(WriteBytes(file(), whole.left(60 + cut)));
        TAccounts accounts(8, goods);
        makeRecovery(accounts)->RestoreAccounts();

        QCOMPARE(m_reports, QStringList{QStringLiteral("Data file restore.dat read error "
                                                       "(corrupted)...")});
        QVERIFY(accounts.Station(3).Active());
        QCOMPARE(accounts.Station(3).AccountNo(), QStringLiteral("2612140003"));
        QCOMPARE(accounts.Station(6).Active(), secondOpen);
        // Just the start is compared, since the cut at 15 has taken part of the number.
        if (secondOpen)
            QCOMPARE(UtcOf(accounts.Station(6).StartTime()), UtcOf(at(Started + 0.1)));
        QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), whole.left(60 + cut));
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
    }

    void damagedTexts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("negative byte count") << QByteArray(int32(2) + int32(-1));
        QTest::newRow("byte count past the end") << QByteArray(int32(2) + int32(1000) + "26");
        QTest::newRow("counts past the end") << QByteArray(int32(2) + text("1") + int32(0));
        // Too short even for the first int32. The length is given because the literal holds zero
        // bytes, at which a plain conversion would stop.
        QTest::newRow("three bytes") << QByteArray("\x02\x00\x00", 3);
    }
    void damagedTexts()
    {
        QFETCH(QByteArray, data);
        const GoodsCatalogue goods = TwoGoods();
        QVERIFY(WriteBytes(file(), data));
        TAccounts accounts(2, goods);
        makeRecovery(accounts)->RestoreAccounts();
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].startsWith(QStringLiteral("Data file restore.dat")));
        QVERIFY(!accounts.AnyAccountOpen());
    }

    // Records for a station the grid no longer has are not reopened: the file is kept as .bad and
    // the stations named. A second record for a station, or a negative position, is read past;
    // the last int32 position once overflowed into a station number below the grid.
    void recordsOutsideTheGridAreSetAside()
    {
        const GoodsCatalogue goods = TwoGoods();
        // Positions count from 0, so 9 is PC 10 and the largest int32 is PC 2147483648, which
        // needs more than 32 bits. Position 1 comes twice, and -1 is no station.
        const QByteArray data =
            int32(2) + text("2612140001") + int32(0) + int32(0) + int32(9) + float64(Started) +
            text("2612140010") + int32(1) + int32(1) + int32(std::numeric_limits<int32_t>::max()) +
            float64(Started) + text("z") + int32(1) + int32(0) + int32(1) + float64(Started) +
            text("2612140002") + int32(0) + int32(4) + int32(1) + float64(Started + 1) + text("x") +
            int32(0) + int32(0) + int32(-1) + float64(Started) + text("y") + int32(0) + int32(0);
        QVERIFY(WriteBytes(file(), data));
        TAccounts accounts(4, goods);
        makeRecovery(accounts)->RestoreAccounts();
        // Just the two stations beyond the grid are named; the repeated and the negative record
        // are left out of the message.
        QCOMPARE(m_reports,
                 QStringList{QStringLiteral("Účty stanic PC 10, PC 2147483648 nelze obnovit, "
                                            "protože počet stanic je nyní 4.\nPůvodní data jsou "
                                            "uložena v souboru %1.bad.")
                                 .arg(file())});
        QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), data);
        QVERIFY(accounts.Station(2).Active());
        QCOMPARE(accounts.Station(2).AccountNo(), QStringLiteral("2612140002"));
        // These are the counts and, below, the start of the first record for station 2; the second
        // had {0, 0} and a start one day later.
        QCOMPARE(accounts.Station(2).GoodsCounts(), (std::vector<int32_t>{0, 4}));
        QCOMPARE(UtcOf(accounts.Station(2).StartTime()), UtcOf(at(Started)));
        for (int k : {1, 3, 4})
            QVERIFY(!accounts.Station(k).Active());
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
    }

    // An account whose bill reached bills.csv before restore.dat caught up (a crash right after
    // the settlement) is not reopened; the same number at another place, or settled before the
    // session started, is another account and is.
    void settledAccountsAreSetAside()
    {
        const GoodsCatalogue goods = TwoGoods();
        const QByteArray data = int32(2) + text("2612140001") + int32(0) + int32(2) + int32(2) +
                                float64(Started) + text("2612140003") + int32(1) + int32(0) +
                                int32(3) + float64(Started) + text("2612140004") + int32(1) +
                                int32(0) + int32(4) + float64(Started) + text("2612140005") +
                                int32(0) + int32(1);
        QVERIFY(WriteBytes(file(), data));
        const QString tail = QStringLiteral(";Jana;60;15,00;0,00;35,00;0,00;0,00;50,00;21,00;"
                                            "8,68;41,32;50,00;0,00;Kč\r\n");
        // Against a start at 6:00 on the 14th, the first bill is that of station 3. The second has
        // another place, PC 07 for PC 04, and the third was settled the evening before, so
        // stations 4 and 5 reopen.
        const QString bills = QString::fromLatin1(BillsHeader()) +
                              QStringLiteral("#2612140003;2025-12-14T06:30:00;PC 03") + tail +
                              QStringLiteral("#2612140004;2025-12-14T06:30:00;PC 07") + tail +
                              QStringLiteral("#2612140005;2025-12-13T20:00:00;PC 05") + tail +
                              QStringLiteral("#2612140001;2025-12-14T06:31:00;přímý prodej") + tail;
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("bills.csv")), ToCp1250(bills)));
        // The file holds no start time for the direct sale, so the time it was last written is
        // used: 6:30:40 is before the bill of 6:31:00, which makes that account settled.
        setWritten(QDateTime(QDate(2025, 12, 14), QTime(6, 30, 40)));
        TAccounts accounts(8, goods);
        // The log is one object for the whole process, so its folder is changed just around the
        // restore.
        EventLog.SetFolder(m_dir.path());
        EventLog.Reset();
        makeRecovery(accounts)->RestoreAccounts();
        EventLog.SetFolder(QString());
        // The file set aside and the accounts reopened are logged.
        QStringList logged;
        for (const QStringList &row : EventRows(m_dir.filePath(EventsFile)))
            logged << row.value(2) + u'|' + row.value(6);
        QCOMPARE(
            logged,
            (QStringList{
                QStringLiteral("Poškozený soubor|restore.dat: uloženo jako %1.bad").arg(file()),
                QStringLiteral("Obnova účtů|#2612140004 (PC 04), #2612140005 (PC 05)"),
            }));
        QVERIFY(!accounts.Station(3).Active());
        QVERIFY(accounts.Station(4).Active());
        QVERIFY(accounts.Station(5).Active());
        // The settled number must not be used again, so the direct sale goes on under another one
        // and without goods.
        QVERIFY(accounts.DirectSaleAccount().AccountNo() != QStringLiteral("2612140001"));
        QCOMPARE(accounts.DirectSaleAccount().Units(), 0);
        QCOMPARE(m_reports,
                 QStringList{QStringLiteral("Účty #2612140001 (přímý prodej), #2612140003 (PC "
                                            "03) už jsou zaúčtovány v souboru bills.csv, "
                                            "proto nebyly znovu otevřeny.\nPůvodní data jsou "
                                            "uložena v souboru %1.bad.")
                                 .arg(file())});
        QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), data);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
    }

    // A direct sale whose number an earlier bill of the day drew too is reopened: that bill was
    // settled before the file last held this account open. One settled after it is this one's.
    void directSaleNumberDrawnTwice_data()
    {
        QTest::addColumn<QTime>("settled");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("earlier account") << QTime(6, 10, 0) << true;
        // bills.csv keeps whole seconds, so a bill of 6:30:40 may be later than the file written
        // at 6:30:40.700; a tie counts as settled.
        QTest::newRow("the same second") << QTime(6, 30, 40) << false;
        QTest::newRow("after the last write") << QTime(6, 31, 5) << false;
    }
    void directSaleNumberDrawnTwice()
    {
        QFETCH(QTime, settled);
        QFETCH(bool, reopened);
        const GoodsCatalogue goods = TwoGoods();
        // The bill has the same amount, 70,00 for two Pivo, in each row, so its time alone makes
        // the difference.
        QVERIFY(WriteBytes(file(), int32(2) + text("2612140001") + int32(2) + int32(0)));
        const QString bill = QStringLiteral("#2612140001;2025-12-14T%1;přímý prodej;Jana;0;0,00;"
                                            "0,00;70,00;0,00;0,00;70,00;21,00;12,15;57,85;70,00;"
                                            "0,00;Kč\r\n")
                                 .arg(settled.toString(QStringLiteral("HH:mm:ss")));
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("bills.csv")),
                           BillsHeader() + ToCp1250(bill)));
        setWritten(QDateTime(QDate(2025, 12, 14), QTime(6, 30, 40, 700)));
        TAccounts accounts(2, goods);
        makeRecovery(accounts)->RestoreAccounts();
        QCOMPARE(accounts.DirectSaleAccount().AccountNo() == QStringLiteral("2612140001"),
                 reopened);
        QCOMPARE(accounts.DirectSaleAccount().Units(), reopened ? 2 : 0);
        QCOMPARE(m_reports.size(), reopened ? 0 : 1);
    }

    // An account that ends is on the disk when the change returns; other changes follow at once
    // on the writer thread, the newest state winning.
    void changesReachTheDisk()
    {
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(4, goods);
        auto keeper = makeRecovery(accounts);
        accounts.Station(2).StartSession();
        // i % 2 alternates the items, 25 of each. The changes may come faster than they are
        // written, and just the last state has to be in the file after the wait.
        for (int i = 0; i < 50; ++i)
            accounts.Station(2).AddGoods(i % 2);
        accounts.DirectSaleAccount().AddGoods(1);
        QVERIFY(keeper->WaitForWrites().ok);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));

        // No wait comes before the comparison: the write of an ended account has to be finished
        // when EndSession returns, and likewise after Clear.
        accounts.Station(2).EndSession();
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        accounts.DirectSaleAccount().Clear();
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        QVERIFY(m_reports.isEmpty());
    }

    // Counts come back within 0 .. 9999, however the file got them.
    void countsOutsideTheirBounds()
    {
        const GoodsCatalogue goods = TwoGoods();
        // -7 becomes 0, and both the largest int32 and 10000 become 9999, while 3 stays.
        const QByteArray data = int32(2) + text("2612140001") + int32(-7) +
                                int32(std::numeric_limits<int32_t>::max()) + int32(0) +
                                float64(Started) + text("2612140002") + int32(10000) + int32(3);
        QVERIFY(WriteBytes(file(), data));
        TAccounts accounts(1, goods);
        makeRecovery(accounts)->RestoreAccounts();
        // A count out of bounds is corrected without being treated as damage: no message is shown.
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(accounts.DirectSaleAccount().GoodsCounts(), (std::vector<int32_t>{0, 9999}));
        QCOMPARE(accounts.Station(1).GoodsCounts(), (std::vector<int32_t>{9999, 3}));
        QCOMPARE(accounts.Station(1).GoodsTotal(), 9999 * 35.0 + 3 * 25.0);
    }

    // A file another process holds locked is left alone at start and skipped at a tick.
    void busyFile()
    {
        const GoodsCatalogue goods = TwoGoods();
        QVERIFY(WriteBytes(file(), example()));
        LockHolder holder(file());
        TAccounts accounts(4, goods);
        auto keeper = makeRecovery(accounts);
        QVERIFY(keeper->FileBusy());
        keeper->RestoreAccounts();
        QVERIFY(!accounts.AnyAccountOpen());
        accounts.Station(1).StartSession();
        tick(*keeper);
        QCOMPARE(ReadBytes(file()), example());
        // The newest state's outcome, not that of an earlier write.
        accounts.DirectSaleAccount().AddGoods(0);
        QVERIFY(!keeper->SaveAccounts().ok);
        accounts.DirectSaleAccount().Clear();
        // The state has changed twice since the tick, and the answer must be a failure both times,
        // as neither state reached the file.
        QVERIFY(!keeper->SaveAccounts().ok);

        holder.release();
        QVERIFY(!keeper->FileBusy());
        tick(*keeper);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        QVERIFY(keeper->SaveAccounts().ok);
        // Being locked out is not reported; the first tick after the release has caught up.
        QVERIFY(m_reports.isEmpty());
    }

    // The writer thread is woken only by a state that needs writing: ticks with nothing changed
    // leave it asleep (its count of context switches stays).
    void writerSleepsWhileNothingChanges()
    {
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(2, goods);
        auto keeper = makeRecovery(accounts);
        accounts.Station(1).StartSession();
        QVERIFY(keeper->WaitForWrites().ok);
        const QString status = writerStatus();
        QVERIFY2(!status.isEmpty(), "no thread named restore.dat");
        const auto switches = [this] {
            const QString text = writerStatus();
            qint64 sum = 0;
            // Adds up the voluntary and the nonvoluntary switches, as both lines hold this text.
            for (const QString &line : text.split(u'\n'))
                if (line.contains(QStringLiteral("ctxt_switches")))
                    sum += line.section(u':', 1).trimmed().toLongLong();
            return sum;
        };
        // Waits until the thread has gone back to its wait after the write.
        QTRY_VERIFY(writerStatus().contains(QStringLiteral("State:\tS")));
        // Taken after the thread is seen asleep; a count read earlier could still grow from the
        // last write and fail the comparison.
        const qint64 before = switches();
        for (int i = 0; i < 20; ++i)
            tick(*keeper);
        QCOMPARE(switches(), before);
        accounts.Station(1).AddGoods(0);
        QVERIFY(keeper->WaitForWrites().ok);
        // Shows that the count does grow with a write, so the equality above means something.
        QVERIFY(switches() > before);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
    }

    // A file that cannot be read is reported and never replaced in this run.
    void unreadableFileIsKept()
    {
        const GoodsCatalogue goods = TwoGoods();
        // A folder under the file's name exists but cannot be read as a file, also when the test
        // runs as root, where permissions would not stop it.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("restore.dat")));
        TAccounts accounts(2, goods);
        auto keeper = makeRecovery(accounts);
        keeper->RestoreAccounts();
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].contains(QStringLiteral("restore.dat")));
        // After the failed read the tick must neither replace the folder nor report again.
        tick(*keeper);
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(QFileInfo(file()).isDir());
    }

    // Of a run of failed writes only the first is reported; the lasting mark stays on until a
    // write succeeds.
    void failedWritesReportedOnce()
    {
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(2, goods);
        // The folder does not exist yet, so a write to a file inside it fails until the mkdir
        // below.
        const QString folder = m_dir.filePath(QStringLiteral("gone"));
        TRecovery keeper(
            accounts, [this](const QString &text) { m_reports << text; },
            folder + QStringLiteral("/restore.dat"));
        QSignalSpy mark(&keeper, &TRecovery::failingChanged);
        tick(keeper);
        tick(keeper);
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].contains(folder));
        QCOMPARE(mark.size(), 1);
        QCOMPARE(mark[0][0].toString(), m_reports[0]);
        QVERIFY(QDir().mkdir(folder));
        tick(keeper);
        QVERIFY(QFile::exists(folder + QStringLiteral("/restore.dat")));
        QCOMPARE(mark.size(), 2);
        QCOMPARE(mark[1][0].toString(), QString());
        // Taking the folder away starts a new run of failures after a success, so there is a
        // second message and a third signal.
        QVERIFY(QDir(folder).removeRecursively());
        tick(keeper);
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(mark.size(), 3);
    }

    // Giving the accounts up on a read-only file system fails and says so; the removal is tried
    // again at the end of the run, and nothing writes the file in between.
    void failedRemovalIsRetried()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("needs root for a tmpfs of its own");
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(2, goods);
        TRecovery keeper(
            accounts, [this](const QString &text) { m_reports << text; },
            disk.file(QStringLiteral("restore.dat")));
        accounts.Station(1).StartSession();
        QVERIFY(keeper.WaitForWrites().ok);
        // From here the file cannot be removed. The write was waited for above, so there is a file
        // to remove.
        QVERIFY(disk.setReadOnly(true));
        const FileResult removed = keeper.RemoveFile();
        QVERIFY(!removed.ok);
        QVERIFY(removed.error.contains(QStringLiteral("restore.dat")));
        // A newly opened station and a tick would normally cause a write; after RemoveFile, even a
        // failed one, they must not, and a failed write would show up in m_reports.
        accounts.Station(2).StartSession();
        tick(keeper);
        QVERIFY(disk.setReadOnly(false));
        // Still there on the writable disk, so it is RetryRemoval that deletes it.
        QVERIFY(QFile::exists(disk.file(QStringLiteral("restore.dat"))));
        QVERIFY(keeper.RetryRemoval().ok);
        QVERIFY(!QFile::exists(disk.file(QStringLiteral("restore.dat"))));
        QVERIFY(keeper.RetryRemoval().ok);
        QVERIFY(m_reports.isEmpty());
    }

    // An unchanged state is not written again while the file is the one written; a change, and a
    // file removed or overwritten by someone else, are.
    void unchangedStateIsNotWrittenAgain()
    {
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(2, goods);
        auto keeper = makeRecovery(accounts);
        const auto inode = [this] {
            // A write puts a new file in the place of the old one, so another inode number means a
            // write and the same number means none. 0 stands for a file that is not there.
            struct stat status;
            return ::stat(QFile::encodeName(file()).constData(), &status) == 0 ? status.st_ino
                                                                               : ino_t(0);
        };
        tick(*keeper);
        const ino_t first = inode();
        QVERIFY(first != 0);
        tick(*keeper);
        QCOMPARE(inode(), first);

        accounts.Station(1).StartSession();
        tick(*keeper);
        const ino_t second = inode();
        QVERIFY(second != first);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        tick(*keeper);
        QCOMPARE(inode(), second);

        // The accounts have not changed here; the missing file alone has to cause the write, and
        // further down the foreign content.
        QVERIFY(QFile::remove(file()));
        tick(*keeper);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        QVERIFY(WriteBytes(file(), QByteArray("damaged")));
        tick(*keeper);
        QCOMPARE(ReadBytes(file()), RestoreFile::Build(accounts));
        QVERIFY(m_reports.isEmpty());
    }

    void removeFileStopsTheWrites()
    {
        const GoodsCatalogue goods = TwoGoods();
        TAccounts accounts(2, goods);
        auto keeper = makeRecovery(accounts);
        QVERIFY(keeper->SaveAccounts().ok);
        keeper->RemoveFile();
        QVERIFY(!QFile::exists(file()));
        // Gives the writer thread and the event loop 50 ms in which a late write would bring the
        // file back.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(file()));
    }
};

// The main function made here creates no GUI application. The moc file is included after it
// because the Q_OBJECT class is declared in this source, not in a header.
QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
