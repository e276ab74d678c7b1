// users.dat: load, the damage told and kept, then save and load again.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/users/accounthint.h"
#include "core/users/userobject.h"

#include <QtEndian>

namespace {

const QString File = QStringLiteral("users.dat");

// The file as the format defines it, worked out apart from the reader.
struct Expected
{
    bool whole = false;
    qsizetype accounts = 0;

    // Works out `accounts` and `whole` from the length, the count and two length bytes per record.
    // With room for 3 records, a count of 5 gives 3 accounts and a file that is not whole; a count
    // of 2 gives 2 accounts and a whole file, whatever follows them. A count of zero or below
    // takes the full records present, but the file is not whole.
    explicit Expected(const QByteArray &bytes)
    {
        if (bytes.size() < 4) {
            accounts = 0;
            return;
        }
        const qint32 count = qFromLittleEndian<qint32>(bytes.constData());
        // Integer division drops a cut-off last record, so the loop below never reads past the
        // end.
        const qsizetype present = (bytes.size() - 4) / TUserRecord::FileSize;
        accounts = count > 0 ? std::min<qsizetype>(count, present) : present;
        whole = count > 0 && count <= present;
        for (qsizetype k = 0; k < accounts; ++k) {
            const qsizetype at = 4 + k * TUserRecord::FileSize;
            // The cast to uchar matters: as a signed char, a length byte of 200 would be negative
            // and pass the test. The second offset skips the name's length byte, its MaxNameLength
            // bytes and one more byte. A bad length clears `whole` but leaves the account counted.
            if (uchar(bytes.at(at)) > TUserRecord::MaxNameLength ||
                uchar(bytes.at(at + 1 + TUserRecord::MaxNameLength + 1)) >
                    TUserRecord::MaxHashLength)
                whole = false;
        }
    }
};

bool sameUsers(const TUserObject &a, const TUserObject &b)
{
    if (a.Count() != b.Count())
        return false;
    for (int k = 0; k < a.Count(); ++k) {
        const TUserRecord x = a.GetUser(k);
        const TUserRecord y = b.GetUser(k);
        // Dates are compared by their bits, since a NaN read from the input would differ from
        // itself under `!=`.
        if (x.UserName != y.UserName || x.Enabled != y.Enabled ||
            x.PasswordHash != y.PasswordHash || x.Role != y.Role ||
            !Fuzz::SameBits(x.Created, y.Created) || !Fuzz::SameBits(x.LastLogon, y.LastLogon))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Input(data, size);
    const Expected expected(bytes);
    // A `.bad` file left by the input before would upset the checks for its presence below.
    Fuzz::ClearFolder();
    Fuzz::WriteFile(File, bytes);

    TUserObject users(Fuzz::Path(File));
    const UsersLoadResult loaded = users.Load();
    FUZZ_CHECK(users.Count() == expected.accounts);
    if (expected.accounts == 0) {
        // Nothing usable: the program must not start and the file stays as it was.
        FUZZ_CHECK(loaded.status == UsersLoadResult::Unreadable);
        FUZZ_CHECK(loaded.message.contains(Fuzz::Path(File)));
        FUZZ_CHECK(!Fuzz::Exists(File + QStringLiteral(".bad")));
        // After an unreadable load Save has to refuse, or it would replace the user's file with an
        // empty list.
        FUZZ_CHECK(!users.Save().ok);
        FUZZ_CHECK(Fuzz::ReadFile(File) == bytes);
        return 0;
    }
    if (expected.whole) {
        FUZZ_CHECK(loaded.status == UsersLoadResult::Loaded && loaded.message.isEmpty());
        FUZZ_CHECK(!Fuzz::Exists(File + QStringLiteral(".bad")));
    } else {
        FUZZ_CHECK(loaded.status == UsersLoadResult::Damaged);
        FUZZ_CHECK(loaded.message ==
                   QStringLiteral("Users file users.dat read error (corrupted)..."));
        FUZZ_CHECK(loaded.rewritten.ok);
        FUZZ_CHECK(Fuzz::ReadFile(File + QStringLiteral(".bad")) == bytes);
    }
    const QByteArray onDisk = Fuzz::ReadFile(File);
    // The user management dialog shows every account's dates as its hint.
    for (int k = 0; k < users.Count(); ++k)
        FUZZ_CHECK(!AccountHint(users.GetUser(k), users.HasNoPassword(k)).isEmpty());

    FUZZ_CHECK(users.Save().ok);
    // A damaged file was replaced at once with what Save writes.
    if (!expected.whole)
        FUZZ_CHECK(Fuzz::ReadFile(File) == onDisk);
    TUserObject again(Fuzz::Path(File));
    // Loaded is expected even when the input was damaged, because by now the file holds what Save
    // wrote.
    FUZZ_CHECK(again.Load().status == UsersLoadResult::Loaded);
    FUZZ_CHECK(sameUsers(users, again));
    return 0;
}
