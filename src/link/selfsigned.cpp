#include "link/selfsigned.h"

#include "platform/core/freedby.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace SelfSigned {

namespace {

// Long enough for a link that is paired once and kept.
constexpr long ValidDays = 36500;

QByteArray Pem(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, qsizetype(size)) : QByteArray();
}

bool AddExtension(X509 *certificate, X509V3_CTX *context, int nid, const char *value)
{
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

QString LastError()
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return QStringLiteral("libcrypto: ") + QString::fromLatin1(text);
}

} // namespace

std::optional<TPem> Make(const QString &commonName, QString *error)
{
    ERR_clear_error();
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    const Owned<X509, X509_free> certificate(X509_new());
    const Owned<BIGNUM, BN_free> serial(BN_new());
    if (!key || !certificate || !serial) {
        *error = LastError();
        return std::nullopt;
    }
    X509 *x = certificate.get();
    // A random positive serial of 127 bits, as the command-line tool makes it.
    bool ok = X509_set_version(x, X509_VERSION_3) == 1 &&
              BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(x)) != nullptr &&
              X509_gmtime_adj(X509_getm_notBefore(x), 0) != nullptr &&
              X509_time_adj_ex(X509_getm_notAfter(x), int(ValidDays), 0, nullptr) != nullptr &&
              X509_set_pubkey(x, key.get()) == 1;
    const QByteArray name = commonName.toUtf8();
    X509_NAME *subject = X509_get_subject_name(x);
    ok = ok &&
         X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                    reinterpret_cast<const unsigned char *>(name.constData()),
                                    int(name.size()), -1, 0) == 1 &&
         X509_set_issuer_name(x, subject) == 1;
    // The extensions the command-line tool gives a self-signed certificate: the pinned
    // certificate is its own trust anchor.
    X509V3_CTX context;
    X509V3_set_ctx(&context, x, x, nullptr, nullptr, 0);
    ok = ok && AddExtension(x, &context, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(x, &context, NID_subject_key_identifier, "hash") &&
         AddExtension(x, &context, NID_authority_key_identifier, "keyid:always") &&
         X509_sign(x, key.get(), EVP_sha256()) > 0;
    const Owned<BIO, BIO_free> certificatePem(BIO_new(BIO_s_mem()));
    const Owned<BIO, BIO_free> keyPem(BIO_new(BIO_s_mem()));
    ok = ok && certificatePem && keyPem && PEM_write_bio_X509(certificatePem.get(), x) == 1 &&
         PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ==
             1;
    if (!ok) {
        *error = LastError();
        return std::nullopt;
    }
    return TPem{Pem(certificatePem.get()), Pem(keyPem.get())};
}

} // namespace SelfSigned
