/*
 * Keeps the staff accounts in memory as a list whose positions are the store indexes, and turns
 * that list into the bytes of users.dat and back. Load fills the list through parse, the editing
 * methods change it in memory only, and Save writes it out through toBytes, so an edit or a logon
 * time reaches the disk only with a later Save. Passwords are stored and compared as salted MD5
 * digests of their Windows-1250 bytes. parse and toBytes have to agree on the order of the fields.
 */
#include "core/users/userobject.h"

#include "core/users/md5.h"
#include "platform/core/binarystream.h"
#include "platform/core/cp1250.h"

#include <QFileInfo>

#include <stdexcept>
#include <string>

TUserObject UserObject;

namespace {

QByteArray hashBytes(const QByteArray &password)
{
    return MD5Digest(QByteArray(PasswordSalt) + password);
}

bool readRecord(BinaryReader &in, TUserRecord &record)
{
    // The 84 bytes are 33 + 1 + 33 + 1 + 8 + 8: two strings of a length byte and 32 characters,
    // two single bytes and two doubles. A shorter tail is not a record and ends the reading.
    if (in.remaining() < TUserRecord::FileSize)
        return false;
    QByteArray name;
    uint8_t role = 0;
    const bool ok =
        in.getShortString(name, TUserRecord::MaxNameLength) && in.getUInt8(record.Enabled) &&
        in.getShortString(record.PasswordHash, TUserRecord::MaxHashLength) && in.getUInt8(role) &&
        in.getDouble(record.Created) && in.getDouble(record.LastLogon);
    record.UserName = FromCp1250(name);
    record.Role = TUserRole(role);
    return ok;
}

} // namespace

QByteArray TUserObject::HashPassword(const QString &password)
{
    return hashBytes(ToCp1250(password));
}

void TUserObject::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// Keeps in memory exactly what the record's fields in users.dat can hold.
void TUserObject::fitRecord(TUserRecord &record)
{
    record.UserName = FromCp1250(ToCp1250(record.UserName).left(TUserRecord::MaxNameLength));
    record.PasswordHash.truncate(TUserRecord::MaxHashLength);
}

DataFileParse TUserObject::parse(const QByteArray &data)
{
    BinaryReader in(data);
    int32_t count = 0;
    // For example, a count of 3 over two whole records reads both and gives Damaged. A count of 0
    // over the same 168 bytes also reads both, since 168 / 84 is 2, and gives Damaged because no
    // valid count confirms them.
    const bool counted = in.getInt32(count) && count > 0;
    // The store never writes a count below 1: such a file still gets its whole records read.
    const qsizetype wanted = counted ? count : in.remaining() / TUserRecord::FileSize;
    TUserRecord record;
    while (FUsers.size() < wanted && readRecord(in, record))
        FUsers.append(record);
    if (counted && FUsers.size() == count && !in.damaged())
        return DataFileParse::Whole;
    // Rewritten without an account, the file would give a passwordless administrator next time.
    return FUsers.isEmpty() ? DataFileParse::NothingUsable : DataFileParse::Damaged;
}

UsersLoadResult TUserObject::Load()
{
    static const DataFile::Messages messages = {
        QStringLiteral("Users file %1 read error (corrupted)..."),
        QStringLiteral("Soubor %1 nelze přečíst: %2\nAplikace nebude spuštěna."),
        QStringLiteral("Soubor %2 je poškozený a nelze z něj načíst žádný uživatelský účet.\n"
                       "Aplikace nebude spuštěna; soubor zůstává beze změny.\n\n"
                       "Smažete-li soubor %1, při příštím spuštění vznikne znovu výchozí účet "
                       "Administrátor bez hesla."),
    };
    // parse appends to the list and judges the file by its size, so accounts left from an earlier
    // load would spoil the result.
    FUsers.clear();
    UsersLoadResult result;
    static_cast<DataFileLoad &>(result) = DataFile::Load(
        m_path, messages, [this](const QByteArray &data) { return parse(data); },
        [this] { return toBytes(); });
    // Save refuses to write while this is set, so accounts that were not loaded are not replaced
    // by an empty list.
    m_keepUnreadableFile = result.status == UsersLoadResult::Unreadable;
    if (result.status == UsersLoadResult::Defaulted) {
        TUserRecord admin;
        admin.UserName = QStringLiteral("Administrátor");
        admin.Enabled = 1;
        admin.PasswordHash = HashPassword(QString());
        admin.Role = urAdmin;
        admin.Created = OleNow();
        FUsers.append(admin);
    }
    return result;
}

QByteArray TUserObject::toBytes() const
{
    BinaryWriter out;
    out.reserve(4 + TUserRecord::FileSize * FUsers.size());
    out.putInt32(int32_t(FUsers.size()));
    for (const TUserRecord &user : FUsers) {
        out.putShortString(ToCp1250(user.UserName), TUserRecord::MaxNameLength);
        out.putUInt8(user.Enabled);
        out.putShortString(user.PasswordHash, TUserRecord::MaxHashLength);
        out.putUInt8(user.Role);
        out.putDouble(user.Created);
        out.putDouble(user.LastLogon);
    }
    return out.data();
}

FileResult TUserObject::Save() const
{
    if (m_keepUnreadableFile)
        return FileResult::failure(
            QStringLiteral("Soubor %1 nebyl při spuštění přečten, proto nebyl přepsán.")
                .arg(QFileInfo(m_path).absoluteFilePath()));
    return WriteFileAtomically(m_path, toBytes());
}

TUserRecord TUserObject::GetUser(int index) const
{
    checkIndex(index);
    return FUsers.at(index);
}

int TUserObject::AddUser(TUserRecord record)
{
    fitRecord(record);
    record.PasswordHash = hashBytes(record.PasswordHash);
    FUsers.append(record);
    return Count() - 1;
}

void TUserObject::UpdateUser(int index, TUserRecord record, bool passwordChanged)
{
    checkIndex(index);
    fitRecord(record);
    // Without a new password the field already holds a digest; hashing that again would lock the
    // account out.
    if (passwordChanged)
        record.PasswordHash = hashBytes(record.PasswordHash);
    FUsers[index] = record;
}

void TUserObject::DeleteUser(int index)
{
    checkIndex(index);
    // The last account fills the gap: of four, deleting index 1 moves index 3 to 1 and leaves 0
    // and 2 alone. A store index kept from before, as in a TUserListItem, may then mean another
    // account or none.
    if (index != Count() - 1)
        FUsers[index] = FUsers.last();
    FUsers.removeLast();
}

bool TUserObject::HasNoPassword(int index) const
{
    checkIndex(index);
    return FUsers.at(index).PasswordHash == HashPassword(QString());
}

bool TUserObject::Logon(int index, const QString &password)
{
    checkIndex(index);
    TUserRecord &user = FUsers[index];
    if (user.PasswordHash != HashPassword(password))
        return false;
    FCurrentUser = user.UserName;
    FCurrentRole = user.Role;
    user.LastLogon = OleNow();
    return true;
}

QString TUserObject::RoleName(TUserRole role, bool shortName)
{
    switch (role) {
    case urAdmin:
        return shortName ? QStringLiteral("admin") : QStringLiteral("administrátor");
    case urUser:
        return shortName ? QStringLiteral("user") : QStringLiteral("uživatel");
    }
    // Reached by a role byte other than 0 or 1, which readRecord takes from the file without a
    // check.
    return QString();
}

void TUserObject::ListRoles(QStringList &list)
{
    list.clear();
    list << RoleName(urAdmin, false) << RoleName(urUser, false);
}

void TUserObject::ListUsers(QList<TUserListItem> &list, bool all) const
{
    list.clear();
    for (int k = 0; k < Count(); ++k) {
        // Index keeps the store position, which differs from the list position once an account is
        // skipped: with the second of three inactive, the items carry 0 and 2.
        if (all || FUsers.at(k).Enabled != 0)
            list.append({FUsers.at(k).UserName, k});
    }
}
