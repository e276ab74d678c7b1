/*
 * Converts a PKCS#12 file into one PEM file holding the private key and then the certificate, and
 * reads the certificate's details back from it. An import loads the OpenSSL providers, decodes the
 * container, opens it with the password, checks that key and certificate belong together, and then
 * writes. Both ways end in infoOf, so a fresh import and a later look at the stored file describe
 * a certificate alike.
 */
#include "eet/eetcertificate.h"

#include "platform/core/fileio.h"
#include "platform/core/freedby.h"

#include <QDir>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

using Bio = Owned<BIO, BIO_free_all>;
using Pkcs12 = Owned<PKCS12, PKCS12_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Cert = Owned<X509, X509_free>;
// Owned takes a function of one argument; this one frees the stack together with the certificates
// in it.
void freeCerts(STACK_OF(X509) * certs)
{
    sk_X509_pop_free(certs, X509_free);
}
using Certs = Owned<STACK_OF(X509), freeCerts>;

// Without the MSB escape flag, accented letters stay UTF-8 instead of turning into backslash
// codes. The text belongs to the BIO and is copied before that goes.
QString nameText(const X509_NAME *name)
{
    Bio bio(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, size);
}

QString commonName(const X509_NAME *name)
{
    // Starting at -1 searches from the first entry, so the first common name wins.
    const int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index < 0)
        return QString();
    const ASN1_STRING *value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char *utf8 = nullptr;
    const int size = ASN1_STRING_to_UTF8(&utf8, value);
    if (size < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), size);
    OPENSSL_free(utf8);
    return text;
}

QDateTime timeOf(const ASN1_TIME *time)
{
    struct tm parts = {};
    if (!ASN1_TIME_to_tm(time, &parts))
        return QDateTime();
    // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024. Certificate times
    // are UTC.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC)
        .toLocalTime();
}

TEetCertificateInfo infoOf(X509 *cert)
{
    return {commonName(X509_get_subject_name(cert)), nameText(X509_get_issuer_name(cert)),
            timeOf(X509_get0_notBefore(cert)), timeOf(X509_get0_notAfter(cert))};
}

QByteArray takeBio(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

// The key must never be readable by others, not even for the moment before a chmod.
FileResult writePrivately(const QString &path, const QByteArray &bytes)
{
    // The mask belongs to the whole process, so it is put back right after the write.
    const mode_t previous = ::umask(077);
    FileResult written = WriteFileAtomically(path, bytes);
    ::umask(previous);
    // A mask can take permission bits away but not set them; this makes the mode exactly 0600.
    if (written && ::chmod(QFile::encodeName(path).constData(), 0600) != 0)
        written = FileResult::failure(DescribeFileError(path, errno));
    return written;
}

} // namespace

// Concurrent first callers wait until both loads are done. The result is kept, so a failed load is
// not tried again.
bool LoadLegacyProvider()
{
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        // Loading one provider by name turns the implicit default off: both are loaded.
        static OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER *fallback = OSSL_PROVIDER_load(nullptr, "default");
        loaded = legacy && fallback;
        std::atexit([] {
            OSSL_PROVIDER_unload(legacy);
            OSSL_PROVIDER_unload(fallback);
        });
    });
    return loaded;
}

TEetImportResult ImportEetCertificate(const QByteArray &pkcs12, QByteArray password,
                                      const QString &folder)
{
    TEetImportResult result;
    const auto wipe = [&password] { OPENSSL_cleanse(password.data(), size_t(password.size())); };
    // Must come before the parse: without the old ciphers a correct password would be reported as
    // a wrong one.
    if (!LoadLegacyProvider()) {
        wipe();
        result.error = QStringLiteral("Knihovna OpenSSL nemá starší šifry (legacy), kterými jsou "
                                      "certifikáty EET zašifrované.");
        return result;
    }
    // Decoding the container needs no password, so a file of another kind gets its own message.
    Bio in(BIO_new_mem_buf(pkcs12.constData(), int(pkcs12.size())));
    Pkcs12 p12(d2i_PKCS12_bio(in.get(), nullptr));
    if (!p12) {
        wipe();
        result.error = QStringLiteral("Soubor není certifikát ve formátu PKCS#12 (.p12, .pfx).");
        return result;
    }
    EVP_PKEY *rawKey = nullptr;
    X509 *rawCert = nullptr;
    STACK_OF(X509) *rawChain = nullptr;
    const int parsed = PKCS12_parse(p12.get(), password.constData(), &rawKey, &rawCert, &rawChain);
    wipe();
    // Owned before the result is checked, so that every return below frees them. The chain is not
    // stored.
    Key key(rawKey);
    Cert cert(rawCert);
    Certs chain(rawChain);
    // Errors left in the thread's OpenSSL queue could be taken for those of a later, unrelated
    // call.
    ERR_clear_error();
    if (!parsed) {
        result.error = QStringLiteral("Certifikát nelze otevřít: nesprávné heslo nebo poškozený "
                                      "soubor.");
        return result;
    }
    if (!key || !cert || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA ||
        X509_check_private_key(cert.get(), key.get()) != 1) {
        ERR_clear_error();
        result.error = QStringLiteral("Soubor neobsahuje certifikát pokladny s jeho klíčem RSA.");
        return result;
    }
    // The key goes first and the certificate second, into one buffer; the null cipher leaves the
    // key without a passphrase.
    Bio out(BIO_new(BIO_s_secmem()));
    if (!PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ||
        !PEM_write_bio_X509(out.get(), cert.get())) {
        result.error = QStringLiteral("Certifikát nelze převést.");
        return result;
    }
    QByteArray pem = takeBio(out.get());
    const FileResult written = writePrivately(QDir(folder).filePath(EetCertificateFile), pem);
    // The copy holds the private key, so it is wiped whether or not the write succeeded.
    OPENSSL_cleanse(pem.data(), size_t(pem.size()));
    if (!written) {
        result.error = written.error;
        return result;
    }
    result.info = infoOf(cert.get());
    return result;
}

std::optional<TEetCertificateInfo> StoredEetCertificate(const QString &folder, QString *error)
{
    const QString path = QDir(folder).filePath(EetCertificateFile);
    QByteArray pem = ReadWholeFile(path, 1 << 20).data;
    // Only the certificate is parsed; the key in front of it stays untouched.
    Bio in(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    Cert cert(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
    // The bytes read include the key, although the parser skipped over it.
    OPENSSL_cleanse(pem.data(), size_t(pem.size()));
    ERR_clear_error();
    if (!cert) {
        if (error)
            *error = QStringLiteral("Certifikát pokladny není načten.");
        return std::nullopt;
    }
    return infoOf(cert.get());
}
