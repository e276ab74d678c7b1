/*
 * Keeps a station's or counter's TLS identity as two PEM files in one folder, a certificate and
 * its EC key. LoadOrCreate reads them and makes a new pair only when both are missing; damaged or
 * incomplete files are reported and left as they are. Fingerprint turns a certificate into text
 * that people can compare.
 */
#include "link/linkidentity.h"

#include "link/selfsigned.h"

#include <QCryptographicHash>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LinkIdentity {

namespace {

// 64 * 1024 = 65536 bytes, applied to each file separately.
constexpr qint64 MaxPem = 64 * 1024;

// Has three results: nullopt when neither file exists, an identity with *error empty when both are
// good, and an identity with *error set when something is wrong. A certificate without its key is
// the third case, so the caller does not replace it.
std::optional<TLinkIdentity> Read(const QString &folder, QString *error)
{
    const QString certificatePath = QDir(folder).filePath(CertificateFile);
    const QString keyPath = QDir(folder).filePath(KeyFile);
    const ReadResult certificate = ReadWholeFile(certificatePath, MaxPem);
    const ReadResult key = ReadWholeFile(keyPath, MaxPem);
    if (certificate.status == ReadStatus::Missing && key.status == ReadStatus::Missing)
        return std::nullopt;
    // The certificate is checked first, so its fault is the one reported when both files have one.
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
    // The key is read as EC; a PEM key of another algorithm comes out null and is reported as
    // invalid.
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
    // Read() signals damage only through this text, so an old message left in it would make good
    // files look broken.
    error->clear();
    if (auto identity = Read(folder, error)) {
        if (!error->isEmpty())
            return std::nullopt;
        return identity;
    }
    const std::optional<SelfSigned::TPem> pem = SelfSigned::Make(commonName, error);
    if (!pem)
        return std::nullopt;
    // The new PEM is parsed back before anything is written, so a pair that Qt cannot read never
    // reaches the folder.
    const std::optional<TLinkIdentity> made = TLinkIdentity{
        QSslCertificate(pem->certificate, QSsl::Pem), QSslKey(pem->key, QSsl::Ec, QSsl::Pem)};
    if (made->certificate.isNull() || made->key.isNull()) {
        *error = QStringLiteral("libcrypto: nový certifikát nelze přečíst");
        return std::nullopt;
    }
    // The key first: a certificate never stands without its key.
    FileResult written = WriteFileAtomically(QDir(folder).filePath(KeyFile), made->key.toPem(),
                                             FileAccess::OwnerOnly);
    if (written)
        written = WriteFileAtomically(QDir(folder).filePath(CertificateFile),
                                      made->certificate.toPem(), FileAccess::OwnerOnly);
    // A pair that could not be stored is not handed out, since the next start would not find the
    // same identity.
    if (!written) {
        *error = written.error;
        return std::nullopt;
    }
    return made;
}

// SHA-256 gives 32 bytes, so the text is 64 hex digits and 31 colons, 95 characters in all.
QString Fingerprint(const QSslCertificate &certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

} // namespace LinkIdentity
