#include "link/linkidentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LinkIdentity {

namespace {

constexpr qint64 MaxPem = 64 * 1024;

std::optional<TLinkIdentity> Read(const QString &folder, QString *error)
{
    const QString certificatePath = QDir(folder).filePath(CertificateFile);
    const QString keyPath = QDir(folder).filePath(KeyFile);
    const ReadResult certificate = ReadWholeFile(certificatePath, MaxPem);
    const ReadResult key = ReadWholeFile(keyPath, MaxPem);
    if (certificate.status == ReadStatus::Missing && key.status == ReadStatus::Missing)
        return std::nullopt;
    for (const auto &[path, result] :
         {std::pair{certificatePath, &certificate}, std::pair{keyPath, &key}}) {
        if (result->status != ReadStatus::Ok) {
            *error = result->status == ReadStatus::Failed ? result->error
                     : result->status == ReadStatus::Missing
                         ? DescribeFileError(path, QStringLiteral("soubor chybí"))
                         : DescribeFileError(path, QStringLiteral("soubor je příliš velký"));
            return TLinkIdentity{QSslCertificate(), QSslKey()};
        }
    }
    TLinkIdentity identity{QSslCertificate(certificate.data, QSsl::Pem),
                           QSslKey(key.data, QSsl::Ec, QSsl::Pem)};
    if (identity.certificate.isNull())
        *error = DescribeFileError(certificatePath, QStringLiteral("není platný certifikát"));
    else if (identity.key.isNull())
        *error = DescribeFileError(keyPath, QStringLiteral("není platný klíč"));
    return identity;
}

} // namespace

std::optional<TLinkIdentity> LoadOrCreate(const QString &folder, const QString &commonName,
                                          QString *error)
{
    error->clear();
    if (auto identity = Read(folder, error)) {
        if (!error->isEmpty())
            return std::nullopt;
        return identity;
    }
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".link-XXXXXX")));
    if (!work.isValid()) {
        *error = DescribeFileError(folder, work.errorString());
        return std::nullopt;
    }
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("36500"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + commonName, QStringLiteral("-keyout"),
                   work.filePath(KeyFile), QStringLiteral("-out"), work.filePath(CertificateFile)});
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl: ") +
                 (openssl.error() == QProcess::FailedToStart
                      ? openssl.errorString()
                      : QString::fromLocal8Bit(openssl.readAll()).trimmed());
        return std::nullopt;
    }
    const std::optional<TLinkIdentity> made = Read(work.path(), error);
    if (!made || !error->isEmpty())
        return std::nullopt;
    // The key first: a certificate never stands without its key.
    FileResult written = WriteFileAtomically(QDir(folder).filePath(KeyFile), made->key.toPem(),
                                             FileAccess::OwnerOnly);
    if (written)
        written = WriteFileAtomically(QDir(folder).filePath(CertificateFile),
                                      made->certificate.toPem(), FileAccess::OwnerOnly);
    if (!written) {
        *error = written.error;
        return std::nullopt;
    }
    return made;
}

QString Fingerprint(const QSslCertificate &certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

QString PairingCode(const QSslCertificate &counter, const QSslCertificate &station)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(counter.toDer());
    hash.addData(station.toDer());
    const QByteArray digest = hash.result();
    const quint64 number = qFromBigEndian<quint64>(digest.constData());
    return QStringLiteral("%1").arg(number % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace LinkIdentity
