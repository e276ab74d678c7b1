#pragma once

#include "platform/core/datafile.h"
#include "platform/core/fileio.h"
#include "platform/core/oledatetime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

enum TUserRole : uint8_t
{
    urAdmin = 0,
    urUser = 1,
};

// One staff account. In users.dat it is an 84-byte record; text is Windows-1250 there.
struct TUserRecord
{
    static constexpr int MaxNameLength = 32;
    static constexpr int MaxHashLength = 32;
    static constexpr int FileSize = 84;

    QString UserName;
    uint8_t Enabled = 0; // any value but 0 is active
    // The stored digest. AddUser, and UpdateUser with a changed password, take the plain
    // password's Windows-1250 bytes here instead.
    QByteArray PasswordHash;
    TUserRole Role = urAdmin;
    TDateTime Created = 0.0;
    TDateTime LastLogon = 0.0; // 0 = never
};

// Part of the file format: users.dat of one installation is read by any other.
inline constexpr char PasswordSalt[] = "7D41B0A2-3C95-4E6F-9B28-D0C4E7F15A63";

struct TUserListItem
{
    QString Name;
    int Index = -1; // store index
};

// How loading users.dat went. Unreadable (the file could not be read, or not one account could
// be read from it) means that the program must not start; the file is then left as it is.
struct UsersLoadResult : DataFileLoad
{
    // No file: the default administrator, nothing written.
    static constexpr Status Defaulted = Missing;
};

// The staff accounts, addressed by store index (the 0-based position in file order), and the
// logged-on user. Operations taking a store index throw std::out_of_range for one outside the
// store and change nothing.
class TUserObject
{
public:
    static inline const QString DefaultFile = QStringLiteral("users.dat");

    explicit TUserObject(const QString &path = DefaultFile) : m_path(path) {}

    static QByteArray HashPassword(const QString &password);

    UsersLoadResult Load();
    // Replaces the file with all accounts; on failure the accounts in memory stay as they are.
    FileResult Save() const;

    int Count() const { return int(FUsers.size()); }
    TUserRecord GetUser(int index) const;
    // Hashes the plain password in `record.PasswordHash` (its first 32 bytes) and appends the
    // account; returns its store index.
    int AddUser(TUserRecord record);
    // With `passwordChanged`, `record.PasswordHash` is the plain new password and is hashed;
    // otherwise it is the stored digest and is kept as it is.
    void UpdateUser(int index, TUserRecord record, bool passwordChanged);
    // The last account takes the deleted one's store index; no other account moves.
    void DeleteUser(int index);
    bool HasNoPassword(int index) const;
    // Compares the whole typed password; Enabled is not looked at, nothing is written.
    bool Logon(int index, const QString &password);

    static QString RoleName(TUserRole role, bool shortName);
    // The display texts, so that an item's position is the role value.
    static void ListRoles(QStringList &list);
    void ListUsers(QList<TUserListItem> &list, bool all) const;

    const QString &CurrentUser() const { return FCurrentUser; }
    TUserRole CurrentRole() const { return FCurrentRole; }

private:
    void checkIndex(int index) const;
    static void fitRecord(TUserRecord &record);
    DataFileParse parse(const QByteArray &data);
    QByteArray toBytes() const;

    QString m_path;
    QList<TUserRecord> FUsers;
    QString FCurrentUser;
    TUserRole FCurrentRole = urAdmin;
    bool m_keepUnreadableFile = false;
};

// The process-wide store; start-up loads it before the logon dialog.
extern TUserObject UserObject;
