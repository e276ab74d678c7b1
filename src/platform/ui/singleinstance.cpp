#include "platform/ui/singleinstance.h"

#include "platform/core/instancelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A plain Unix socket and a QSocketNotifier: QLocalServer would bring Qt Network and the
// libraries behind it (Kerberos, proxy, resolver) into every start for one local connection.
namespace {

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Nobody else can reach a socket in a folder that only its owner may enter (the runtime folder).
bool privateFolder(const QString &path)
{
    struct stat folder;
    const QByteArray name = QFile::encodeName(path.left(path.lastIndexOf(u'/') + 1));
    return ::lstat(name.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
           folder.st_uid == ::geteuid() && (folder.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Binds so that the socket is never reachable by others: in place where the folder is private,
// else in a private folder of its own, restricted to the user, then moved into place.
bool bindForUser(int fd, const QString &path)
{
    sockaddr_un address;
    if (privateFolder(path))
        return socketAddress(path, address) &&
               ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
               ::chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0;
    QByteArray folderName = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    if (!::mkdtemp(folderName.data()))
        return false;
    const QString inside = QFile::decodeName(folderName) + QStringLiteral("/s");
    const bool bound = socketAddress(inside, address) &&
                       ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                       ::chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0 &&
                       ::rename(address.sun_path, QFile::encodeName(path).constData()) == 0;
    if (!bound)
        ::unlink(address.sun_path);
    ::rmdir(folderName.constData());
    return bound;
}

// Whether a file is there and belongs to another user, who is then `owner`.
bool foreign(const QString &path, uid_t &owner)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || info.st_uid == ::geteuid())
        return false;
    owner = info.st_uid;
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_path(InstancePath(name))
{}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        ::close(m_listener);
        QFile::remove(socketPath());
    }
}

bool SingleInstance::tryRun()
{
    m_lock = std::make_unique<InstanceLock>(lockPath());
    switch (m_lock->tryTake()) {
    case InstanceLockState::Taken:
        listen();
        return true;
    case InstanceLockState::Running:
        return !activateRunning();
    case InstanceLockState::Foreign:
        refuseForeign(lockPath(), m_lock->foreignOwner());
        return true;
    case InstanceLockState::Unusable:
        break;
    }
    // The guard itself cannot work (no folder to lock in): better two instances than none.
    qWarning("Cannot create the instance lock %s", qPrintable(lockPath()));
    return true;
}

void SingleInstance::listen()
{
    uid_t owner;
    if (foreign(socketPath(), owner)) {
        refuseForeign(socketPath(), owner);
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // We hold the lock, so a socket file left here belongs to a crashed instance.
    QFile::remove(socketPath());
    if (fd < 0 || !bindForUser(fd, socketPath()) || ::listen(fd, 8) != 0) {
        qWarning("Cannot listen at %s: %s", qPrintable(socketPath()), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_listener = fd;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        int connection;
        while ((connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            ::close(connection);
            Q_EMIT activationRequested();
        }
    });
}

bool SingleInstance::activateRunning()
{
    sockaddr_un address;
    if (!socketAddress(socketPath(), address))
        return true;
    // The first instance may have taken the lock and not be listening yet.
    const QDeadlineTimer deadline(2000);
    do {
        // Never a word to another user's socket: it would learn of us, or stop our start.
        uid_t owner;
        if (foreign(socketPath(), owner)) {
            refuseForeign(socketPath(), owner);
            return false;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return true;
        const bool connected =
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        if (connected)
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return true;
}

void SingleInstance::refuseForeign(const QString &path, uid_t owner)
{
    m_refusal = QStringLiteral("Soubor %1, podle kterého program pozná, že už je spuštěn, patří "
                               "jinému uživateli (%2).\n\nProgram se spustí, ale další spuštění "
                               "ho nepřivede do popředí. Požádejte správce počítače, aby soubor "
                               "odstranil.")
                    .arg(path, UserName(owner));
    qWarning("%s", qPrintable(m_refusal));
}
