/*
 * Checks the account store: the exact bytes of users.dat, the handling of missing, damaged and
 * unusable files, password hashing, logon, and changes to accounts by index. Helpers build file
 * images without the store's code, so its reader and writer are measured against outside bytes. A
 * test normally makes a store on a path in its own temporary folder and calls Load first, which
 * without a file yields one default administrator at index 0. Changes then stay in memory until
 * Save, except that Load itself rewrites a damaged file.
 */
#include "core/users/userobject.h"
#include "platform/core/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Digests worked out independently: MD5 of the salt followed by the Windows-1250 bytes.
const QByteArray NoPasswordHex = "98fe5037c811dc8078891d5c18bf173d";
// Digest of "heslo", the password of every account namedRecord makes.
const QByteArray HesloHex = "67d806b37624b6a4a00ee750bc162ba7";

// One 84-byte account as users.dat holds it, built without the store's own writer.
QByteArray fileRecord(const QByteArray &name, char enabled, const QByteArray &digestHex, char role,
                      double created, double lastLogon)
{
    QByteArray out;
    // A length byte, then a field of 32 bytes filled up with zeros, so the name may have 32 bytes
    // at most. The 6 bytes of "Ivan ?" are followed by 26 zeros.
    out.append(char(name.size())).append(name).append(32 - name.size(), '\0');
    const QByteArray digest = QByteArray::fromHex(digestHex);
    out.append(enabled).append(char(digest.size())).append(digest);
    // The digest has the same layout as the name: a length byte of 16, the 16 bytes, then 16
    // zeros. The role follows at offset 67 and the two dates at 68 and 76, which makes 84 bytes.
    out.append(32 - digest.size(), '\0').append(role);
    for (double value : {created, lastLogon}) {
        quint64 bits;
        // Copies the bits of the double unchanged; qToLittleEndian then fixes their order in the
        // file whatever the machine's own order is.
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[8];
        qToLittleEndian(bits, bytes);
        out.append(bytes, 8);
    }
    return out;
}

// The file begins with this signed 32-bit count, so a damaged image can also claim -1 accounts.
QByteArray fileCount(qint32 count)
{
    char bytes[4];
    qToLittleEndian(count, bytes);
    return QByteArray(bytes, 4);
}

QByteArray namedRecord(const QByteArray &name)
{
    return fileRecord(name, 1, HesloHex, urUser, 45000.0, 0.0);
}

// A file that cannot be opened gives the same empty array as an empty file; comparing with
// non-empty bytes fails in both cases.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. It is closed on return, so a store can open it next.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// PasswordHash carries the plain password in Windows-1250 here: AddUser replaces it with the
// digest. The result is the index of the new account.
int addUser(TUserObject &store, const QString &name, const QString &password,
            TUserRole role = urUser, uint8_t enabled = 1)
{
    TUserRecord record;
    record.UserName = name;
    record.Enabled = enabled;
    record.PasswordHash = ToCp1250(password);
    record.Role = role;
    record.Created = 45000.0;
    return store.AddUser(record);
}

QStringList names(const TUserObject &store)
{
    QStringList out;
    for (int k = 0; k < store.Count(); ++k)
        out << store.GetUser(k).UserName;
    return out;
}

} // namespace

class TestUserStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaultAdministratorWithoutFile();
    void hashPassword_data();
    void hashPassword();
    void fileImageByteForByte();
    void digestWithZeroBytesSurvivesSaveAndLoad();
    void damagedOrOddFile_data();
    void damagedOrOddFile();
    void unreadableFileIsNeverReplaced();
    void saveFailureIsReported();
    void deleteUser_data();
    void deleteUser();
    void logon();
    void passwordLongerThanTheField();
    void updateUser();
    void indexOutsideTheStore();
    void rolesAndLists();

private:
    QString filePath(const QString &name = QStringLiteral("users.dat")) const
    {
        return m_dir->filePath(name);
    }

    // Assigning a new folder in init deletes the previous one with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and every data row, so no users.dat is left from
// an earlier one.
void TestUserStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestUserStore::defaultAdministratorWithoutFile()
{
    // Opened by bare name in the working folder, as the program does.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    TUserObject store;
    const UsersLoadResult result = store.Load();
    // Restored before the first check, because a failed check returns at once and would leave the
    // whole process in the temporary folder.
    QDir::setCurrent(previous);

    QCOMPARE(result.status, UsersLoadResult::Defaulted);
    QCOMPARE(store.Count(), 1);
    const TUserRecord admin = store.GetUser(0);
    QCOMPARE(admin.UserName, QStringLiteral("Administrátor"));
    QCOMPARE(admin.Enabled, 1);
    QCOMPARE(admin.Role, urAdmin);
    QCOMPARE(admin.LastLogon, 0.0);
    // Dates count in days, so this allows one minute.
    QVERIFY(qAbs(admin.Created - OleNow()) < 1.0 / 24 / 60);
    QVERIFY(store.HasNoPassword(0));

    QVERIFY(store.Logon(0, QString()));
    QCOMPARE(store.CurrentUser(), QStringLiteral("Administrátor"));
    QCOMPARE(store.CurrentRole(), urAdmin);
    // Neither Load nor Logon has written anything: the default account and its logon time are only
    // in memory.
    QVERIFY(!QFile::exists(filePath()));
}

void TestUserStore::hashPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("expectedHex");

    QTest::newRow("empty: the salt alone") << QString() << NoPasswordHex;
    QTest::newRow("ascii") << QStringLiteral("heslo") << HesloHex;
    // Each accented letter is one byte in Windows-1250 but two in UTF-8, so hashing UTF-8 would
    // give another digest.
    QTest::newRow("czech, as Windows-1250 bytes")
        << QStringLiteral("žluťoučký kůň") << QByteArray("2ade9d12628dcfaae847d692825d7b00");
}

void TestUserStore::hashPassword()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, expectedHex);
    QCOMPARE(TUserObject::HashPassword(password), QByteArray::fromHex(expectedHex));
}

void TestUserStore::fileImageByteForByte()
{
    // 4 bytes of count and three records of 84, 256 bytes in all. \x8E is Ž and \xE1 is á in
    // Windows-1250.
    const QByteArray expected =
        fileCount(3) + fileRecord("\x8Eofie Nov\xE1kov\xE1", 1, HesloHex, urUser, 45000.5, 0.0) +
        fileRecord("ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB", 0, NoPasswordHex, urAdmin, 1.25, 45123.75) +
        fileRecord("Ivan ?", 1, HesloHex, urAdmin, 2.0, 3.0);

    TUserObject store(filePath());
    QCOMPARE(store.Load().status, UsersLoadResult::Defaulted);
    // Removes the default administrator, so that the accounts added below get the indexes 0, 1 and
    // 2.
    store.DeleteUser(0);

    TUserRecord record;
    record.UserName = QStringLiteral("Žofie Nováková");
    record.Enabled = 1;
    record.PasswordHash = "heslo";
    record.Role = urUser;
    record.Created = 45000.5;
    QCOMPARE(store.AddUser(record), 0);

    // 40 characters for a field of 32: the name is cut after the fourth "AB", and GetUser shows it
    // cut before anything is saved.
    record.UserName = QStringLiteral("ABCDEFGHIJ").repeated(4);
    record.Enabled = 0;
    record.PasswordHash.clear();
    record.Role = urAdmin;
    record.Created = 1.25;
    record.LastLogon = 45123.75;
    QCOMPARE(store.AddUser(record), 1);

    // 中 has no Windows-1250 code and becomes a question mark in the file. The record is reused, so
    // this account is an administrator like the one before.
    record.UserName = QStringLiteral("Ivan 中");
    record.Enabled = 1;
    record.PasswordHash = "heslo";
    record.Created = 2.0;
    record.LastLogon = 3.0;
    QCOMPARE(store.AddUser(record), 2);
    QCOMPARE(store.GetUser(1).UserName, QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB"));

    QVERIFY(store.Save());
    QCOMPARE(readFile(filePath()), expected);

    // Bytes past a short string's length are ignored when read and written as 0.
    QByteArray untidy = expected;
    // Past the 4-byte count and the length byte, this is byte 20 of the first name field; the name
    // takes only 14.
    untidy[4 + 1 + 20] = 'X';
    // In the second record the digest's length is at offset 34 and its bytes start at 35, so this
    // is the first byte after the 16 of the digest.
    untidy[4 + 84 + 34 + 1 + 16] = '\x7F';
    QVERIFY(writeFile(filePath(), untidy));
    TUserObject reread(filePath());
    QCOMPARE(reread.Load().status, UsersLoadResult::Loaded);
    QCOMPARE(names(reread), (QStringList{QStringLiteral("Žofie Nováková"),
                                         QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB"),
                                         QStringLiteral("Ivan ?")}));
    const TUserRecord second = reread.GetUser(1);
    QCOMPARE(second.Enabled, 0);
    QCOMPARE(second.Role, urAdmin);
    QCOMPARE(second.Created, 1.25);
    QCOMPARE(second.LastLogon, 45123.75);
    QVERIFY(reread.HasNoPassword(1));
    QVERIFY(reread.Save());
    QCOMPARE(readFile(filePath()), expected);
}

// Code that handled a digest as zero-terminated text would take the first one for empty and lose
// the end of the other. Saving from one store and loading into another makes both digests pass
// through the file.
void TestUserStore::digestWithZeroBytesSurvivesSaveAndLoad()
{
    // Both digests have a 0 byte: first for "heslo369", last for the Czech password.
    const QByteArray leadingZero = QByteArray::fromHex("00b8c0b383b49fe036e728fbd3352d7c");
    const QString czech = QStringLiteral("žluťoučký kůň");
    {
        TUserObject store(filePath());
        store.Load();
        addUser(store, QStringLiteral("A"), QStringLiteral("heslo369"));
        TUserRecord record = store.GetUser(0);
        record.PasswordHash = "\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"; // the Czech password, Windows-1250
        // GetUser returned the stored digest; with the last argument true, UpdateUser takes
        // PasswordHash as a plain password and hashes it.
        store.UpdateUser(0, record, true);
        QVERIFY(store.Save());
    }
    TUserObject store(filePath());
    QCOMPARE(store.Load().status, UsersLoadResult::Loaded);
    QCOMPARE(store.GetUser(1).PasswordHash, leadingZero);
    QCOMPARE(store.GetUser(0).PasswordHash,
             QByteArray::fromHex("2ade9d12628dcfaae847d692825d7b00"));
    QVERIFY(!store.HasNoPassword(1));
    // A wrong and an empty password must both fail, which they might not if the comparison stopped
    // at the leading 0 byte.
    QVERIFY(!store.Logon(1, QStringLiteral("heslo36")));
    QVERIFY(!store.Logon(1, QString()));
    QVERIFY(store.Logon(1, QStringLiteral("heslo369")));
    QVERIFY(!store.Logon(0, czech.chopped(1)));
    QVERIFY(store.Logon(0, czech));
}

// The outcome depends on the whole 84-byte records present. If there are as many as the count
// says, the file is Loaded; if the count is wrong but at least one is whole, those are kept and
// the file is Damaged; with none it is Unreadable.
void TestUserStore::damagedOrOddFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("accounts");

    const QByteArray a = namedRecord("A"), b = namedRecord("B"), c = namedRecord("C");
    const int damaged = UsersLoadResult::Damaged;

    QTest::newRow("count 5, three whole records")
        << fileCount(5) + a + b + c << damaged << QStringList{"A", "B", "C"};
    QTest::newRow("count 2, a record and a half")
        << fileCount(2) + a + b.left(50) << damaged << QStringList{"A"};
    // Not one account: the file stays for the owner to decide, the program does not start.
    const int unusable = UsersLoadResult::Unreadable;
    QTest::newRow("shorter than the count") << QByteArray(2, '\1') << unusable << QStringList{};
    QTest::newRow("count 0, nothing else") << fileCount(0) << unusable << QStringList{};
    QTest::newRow("count 1, half a record")
        << fileCount(1) + a.left(60) << unusable << QStringList{};
    // The count is not believed over the content: the 168 bytes behind it are two whole records.
    QTest::newRow("count 0, whole records follow")
        << fileCount(0) + a + b << damaged << QStringList{"A", "B"};
    // The second record lacks just its last byte and is dropped.
    QTest::newRow("count -1, a record and a half")
        << fileCount(-1) + a + b.left(83) << damaged << QStringList{"A"};
    // That many records would take about 180 GB, so reading has to be bounded by the 88 bytes
    // really there.
    QTest::newRow("huge count, one record")
        << fileCount(0x7FFFFFFF) + a << damaged << QStringList{"A"};
    QTest::newRow("bytes after the last account are not read")
        << fileCount(2) + a + b + c.left(40) << int(UsersLoadResult::Loaded)
        << QStringList{"A", "B"};
    // The length says 255 in a field of 32, so the whole field becomes the name: A and 31 zero
    // characters. The account is kept, but the file counts as damaged although its count is right.
    QTest::newRow("name length above the field")
        << fileCount(2) + QByteArray(1, '\xFF') + a.mid(1) + b << damaged
        << QStringList{QStringLiteral("A").leftJustified(32, QChar(0)), "B"};
}

void TestUserStore::damagedOrOddFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QStringList, accounts);

    const QString bad = filePath(QStringLiteral("users.dat.bad"));
    // An older copy is already there, so the test shows when it is replaced and when it is left
    // alone.
    QVERIFY(writeFile(bad, "an older damaged file"));
    QVERIFY(writeFile(filePath(), file));

    TUserObject store(filePath());
    const UsersLoadResult result = store.Load();
    QCOMPARE(int(result.status), status);
    QCOMPARE(names(store), accounts);

    // Only a damaged file is set aside and rewritten; in the other cases both files keep their
    // bytes.
    if (status != UsersLoadResult::Damaged) {
        QCOMPARE(readFile(filePath()), file);
        QCOMPARE(readFile(bad), QByteArray("an older damaged file"));
    }
    if (status == UsersLoadResult::Loaded)
        return;
    if (status == UsersLoadResult::Unreadable) {
        QVERIFY(result.message.contains(QDir::toNativeSeparators(filePath())));
        QVERIFY(result.message.contains(QStringLiteral("Smažete-li soubor users.dat")));
        QVERIFY(result.message.contains(QStringLiteral("Administrátor")));
        // The store now has an account, yet Save still refuses: after an Unreadable load it must
        // not replace the file, even if the store is no longer empty.
        addUser(store, QStringLiteral("X"), QString());
        QVERIFY(!store.Save().ok);
        QCOMPARE(readFile(filePath()), file);
        return;
    }
    QCOMPARE(result.message, QStringLiteral("Users file users.dat read error (corrupted)..."));
    QVERIFY2(result.rewritten.ok, qPrintable(result.rewritten.error));
    // The damaged original is kept byte for byte and takes the place of the older copy.
    QCOMPARE(readFile(bad), file);

    // What was read in full is on disk at once: the next start loads it.
    TUserObject next(filePath());
    QCOMPARE(next.Load().status, UsersLoadResult::Loaded);
    QCOMPARE(names(next), accounts);
    // The last account logs on, so the digests and not just the names came through the rewrite.
    QVERIFY(next.Logon(int(accounts.size()) - 1, QStringLiteral("heslo")));
}

void TestUserStore::unreadableFileIsNeverReplaced()
{
    // A folder named users.dat exists but cannot be read as a file. Unlike a missing file, it must
    // not lead to the default administrator.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("users.dat")));
    TUserObject store(filePath());
    const UsersLoadResult result = store.Load();
    QCOMPARE(result.status, UsersLoadResult::Unreadable);
    QVERIFY(result.message.contains(QStringLiteral("users.dat")));
    QCOMPARE(store.Count(), 0);

    addUser(store, QStringLiteral("A"), QString());
    QVERIFY(!store.Save().ok);
    QVERIFY(QFileInfo(filePath()).isDir());
}

void TestUserStore::saveFailureIsReported()
{
    // The folder does not exist, so Load finds no file and makes the default account, while Save
    // has nowhere to write and does not create the folder.
    TUserObject store(filePath(QStringLiteral("no such folder/users.dat")));
    store.Load();
    const FileResult saved = store.Save();
    QVERIFY(!saved.ok);
    QVERIFY(saved.error.contains(QStringLiteral("users.dat")));
    // A failed Save leaves the accounts in memory.
    QCOMPARE(store.Count(), 1);
}

void TestUserStore::deleteUser_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("remaining");

    // DeleteUser fills the gap with the last account instead of moving the rest down: A, B, C
    // without index 0 is C, B. An index kept from before a deletion can therefore mean another
    // account.
    QTest::newRow("first: the last takes its place") << 0 << QStringList{"C", "B"};
    QTest::newRow("middle") << 1 << QStringList{"A", "C"};
    QTest::newRow("last") << 2 << QStringList{"A", "B"};
}

void TestUserStore::deleteUser()
{
    QFETCH(int, index);
    QFETCH(QStringList, remaining);

    TUserObject store(filePath());
    store.Load();
    store.DeleteUser(0);
    // Each password is the account's name in lower case, so the logons at the end show that name
    // and digest moved together.
    for (const char *name : {"A", "B", "C"})
        addUser(store, QString::fromLatin1(name), QString::fromLatin1(name).toLower());
    store.DeleteUser(index);
    QCOMPARE(names(store), remaining);
    // The moved account keeps its password.
    for (int k = 0; k < store.Count(); ++k)
        QVERIFY(store.Logon(k, remaining.at(k).toLower()));
}

void TestUserStore::logon()
{
    TUserObject store(filePath());
    store.Load();
    // Enabled is 0, and the correct password is still accepted below: Logon leaves that flag to
    // its callers.
    const int inactive =
        addUser(store, QStringLiteral("Pavel"), QStringLiteral("tajne"), urUser, 0);

    // Letter case and a trailing space both count.
    QVERIFY(!store.Logon(inactive, QStringLiteral("Tajne")));
    QVERIFY(!store.Logon(inactive, QStringLiteral("tajne ")));
    // Failed attempts change nothing. With nobody logged on, CurrentRole already gives urAdmin, so
    // only the empty CurrentUser shows that state.
    QCOMPARE(store.CurrentUser(), QString());
    QCOMPARE(store.CurrentRole(), urAdmin);
    QCOMPARE(store.GetUser(inactive).LastLogon, 0.0);

    QVERIFY(store.Logon(inactive, QStringLiteral("tajne")));
    QCOMPARE(store.CurrentUser(), QStringLiteral("Pavel"));
    QCOMPARE(store.CurrentRole(), urUser);
    QVERIFY(qAbs(store.GetUser(inactive).LastLogon - OleNow()) < 1.0 / 24 / 60);
    // The logon time changes for the account that logged on, not for the others.
    QCOMPARE(store.GetUser(0).LastLogon, 0.0);
    QVERIFY(!QFile::exists(filePath()));
}

// AddUser cuts the password to 32 bytes before hashing, but Logon does not cut what is typed. All
// 40 characters therefore fail, and only the first 32 match.
void TestUserStore::passwordLongerThanTheField()
{
    const QString password = QStringLiteral("0123456789").repeated(4);
    TUserObject store(filePath());
    store.Load();
    const int index = addUser(store, QStringLiteral("Dlouhé heslo"), password);

    QVERIFY(!store.Logon(index, password));
    QVERIFY(!store.Logon(index, password.left(31)));
    QVERIFY(store.Logon(index, password.left(32)));
}

void TestUserStore::updateUser()
{
    TUserObject store(filePath());
    store.Load();
    const int index = addUser(store, QStringLiteral("Jana"), QStringLiteral("staré"));

    TUserRecord record = store.GetUser(index);
    record.UserName = QStringLiteral("Jana Malá");
    record.Role = urAdmin;
    record.Enabled = 0;
    // The record came from GetUser, so PasswordHash holds a digest. With false the password stays
    // as it is; with true the digest would be hashed as if it were a new password.
    store.UpdateUser(index, record, false);
    QCOMPARE(store.GetUser(index).UserName, QStringLiteral("Jana Malá"));
    QCOMPARE(store.GetUser(index).Role, urAdmin);
    QCOMPARE(store.GetUser(index).Enabled, 0);
    QVERIFY(store.Logon(index, QStringLiteral("staré")));

    record.PasswordHash = "nov\xE9"; // "nové" in Windows-1250
    store.UpdateUser(index, record, true);
    QVERIFY(!store.Logon(index, QStringLiteral("staré")));
    QVERIFY(store.Logon(index, QStringLiteral("nové")));

    // An empty password with true stores the digest of the salt alone, which HasNoPassword
    // recognises.
    record.PasswordHash.clear();
    store.UpdateUser(index, record, true);
    QVERIFY(store.HasNoPassword(index));
    QCOMPARE(store.Count(), 2);
}

// With one account, 1 is the first index too high and -1 the first too low. The calls throw before
// they change anything.
void TestUserStore::indexOutsideTheStore()
{
    TUserObject store(filePath());
    store.Load();
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.GetUser(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.Logon(-1, QString()));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.DeleteUser(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.UpdateUser(1, TUserRecord(), false));
    QCOMPARE(store.Count(), 1);
}

void TestUserStore::rolesAndLists()
{
    QCOMPARE(TUserObject::RoleName(urAdmin, true), QStringLiteral("admin"));
    QCOMPARE(TUserObject::RoleName(urAdmin, false), QStringLiteral("administrátor"));
    QCOMPARE(TUserObject::RoleName(urUser, true), QStringLiteral("user"));
    QCOMPARE(TUserObject::RoleName(urUser, false), QStringLiteral("uživatel"));
    // A value that is neither role gives an empty name, not an exception.
    QCOMPARE(TUserObject::RoleName(TUserRole(2), false), QString());

    // The lists are emptied before they are filled, so what the caller left in them does not stay.
    QStringList roles{QStringLiteral("left over")};
    TUserObject::ListRoles(roles);
    QCOMPARE(roles, (QStringList{QStringLiteral("administrátor"), QStringLiteral("uživatel")}));

    TUserObject store(filePath());
    store.Load();
    addUser(store, QStringLiteral("Eva"), QString(), urUser, 0);
    // A second Eva is accepted: names need not be unique, so accounts are told apart by index.
    // Enabled 2 counts as enabled, like any value but 0 in these tests.
    addUser(store, QStringLiteral("Eva"), QString(), urUser, 2);

    QList<TUserListItem> list{{QStringLiteral("left over"), 9}};
    // With false the account with Enabled 0 is left out. Index is the place in the store and not
    // in the list: the second item has Index 2.
    store.ListUsers(list, false);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).Index, 0);
    QCOMPARE(list.at(1).Name, QStringLiteral("Eva"));
    QCOMPARE(list.at(1).Index, 2);

    // With true the disabled Eva is listed too, at her store index 1.
    store.ListUsers(list, true);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(1).Name, QStringLiteral("Eva"));
    QCOMPARE(list.at(1).Index, 1);
}

QTEST_GUILESS_MAIN(TestUserStore)
#include "tst_userstore.moc"
