#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs, filled to the last byte after the original files were written.
class FullDisk
{
public:
    FullDisk()
    {
        if (::geteuid() != 0 || !m_folder.isValid())
            return;
        const QByteArray where = QFile::encodeName(m_folder.path());
        m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Remounted read-only or writable again, its files kept.
    bool setReadOnly(bool readOnly) const
    {
        const QByteArray where = QFile::encodeName(m_folder.path());
        return ::mount("tmpfs", where.constData(), "tmpfs",
                       MS_REMOUNT | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL),
                       "size=64k") == 0;
    }
    QString file(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    void fill() const
    {
        const int fd = ::open(QFile::encodeName(file(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(512, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const QByteArray byte(1, 'x');
        while (::write(fd, byte.constData(), 1) > 0) {
        }
        QCOMPARE(errno, ENOSPC);
        ::close(fd);
    }
    QStringList entries() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};
