/*
 * Reads the till's key and certificate from one PEM file and uses them to put an XML signature
 * into a SOAP message. Load starts the libraries and hands out a signer only when both parts were
 * read. A sign call then parses the message, registers two ids, lets xmlsec fill in the Signature
 * element already there and writes the tree out again. Both methods write their error texts
 * through the pointer unchecked, so callers must pass a valid one.
 */
#include "eet/eetsigner.h"

#include "eet/eetcertificate.h"
#include "platform/core/fileio.h"

#include <QDir>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <mutex>

// Owns the xmlsec key for the signer's whole life; sign() works on duplicates of it.
struct TEetSigner::Key
{
    xmlSecKeyPtr key = nullptr;
    ~Key()
    {
        if (key)
            xmlSecKeyDestroy(key);
    }
};

namespace {

// The first call does the work and later calls return the stored result, so a failed start stays
// failed until the process ends. The steps are joined by &&, so the first failing one stops the
// rest.
bool initialise()
{
    static bool ready = false;
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // Never taken down: the libraries are the process's for its whole life.
        ready = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 &&
                xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
    });
    return ready;
}

// Frees the tree on every way out of sign(), including its early returns.
struct Doc
{
    xmlDocPtr doc = nullptr;
    ~Doc()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
};

// Declared after the Doc in sign(), so it is destroyed first, while the nodes it worked on still
// exist.
struct Context
{
    xmlSecDSigCtxPtr ctx = nullptr;
    ~Context()
    {
        if (ctx)
            xmlSecDSigCtxDestroy(ctx);
    }
};

// Makes the wsu:Id of an element an ID, so that a "#id" reference finds it.
bool registerId(xmlDocPtr doc, const xmlChar *name, const xmlChar *ns, const QString &id)
{
    xmlNodePtr node = xmlSecFindNode(xmlDocGetRootElement(doc), name, ns);
    if (!node)
        return false;
    xmlAttrPtr attr = xmlHasNsProp(node, BAD_CAST "Id",
                                   BAD_CAST "http://docs.oasis-open.org/wss/2004/01/"
                                            "oasis-200401-wss-wssecurity-utility-1.0.xsd");
    if (!attr)
        return false;
    // The ID is taken from the caller, not from the attribute's own value, so both must be the
    // same text for the "#id" reference to resolve. xmlAddID gives null for an ID the document
    // already has, which makes a duplicate a failure.
    const QByteArray value = id.toLatin1();
    return xmlAddID(nullptr, doc, BAD_CAST value.constData(), attr) != nullptr;
}

} // namespace

std::unique_ptr<TEetSigner> TEetSigner::Load(const QString &folder, QString *error)
{
    if (!initialise()) {
        *error = QStringLiteral("Knihovnu pro podpis zpráv (xmlsec) nelze spustit.");
        return nullptr;
    }
    const QString path = QDir(folder).filePath(EetCertificateFile);
    QByteArray pem = ReadWholeFile(path, 1 << 20).data;
    if (pem.isEmpty()) {
        *error = QStringLiteral("Certifikát pokladny není načten.");
        return nullptr;
    }
    std::unique_ptr<TEetSigner> signer(new TEetSigner);
    signer->m_key = std::make_unique<Key>();
    // The same PEM text is read twice: here for the private key, below for the certificate.
    signer->m_key->key = xmlSecCryptoAppKeyLoadMemory(
        reinterpret_cast<const xmlSecByte *>(pem.constData()), static_cast<xmlSecSize>(pem.size()),
        xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // The text holds the private key, so it is overwritten as soon as both parsers are done. A
    // return placed between the read and this line would skip that.
    OPENSSL_cleanse(pem.data(), size_t(pem.size()));
    if (cert) {
        // With a null pointer i2d_X509 allocates the buffer itself, so it goes back through
        // OPENSSL_free after QByteArray has copied it.
        unsigned char *der = nullptr;
        const int size = i2d_X509(cert, &der);
        if (size > 0)
            signer->m_certificate = QByteArray(reinterpret_cast<const char *>(der), size);
        OPENSSL_free(der);
        X509_free(cert);
    }
    // OpenSSL keeps its errors in a queue per thread; leftovers from parsing would otherwise show
    // up in a later, unrelated check.
    ERR_clear_error();
    if (!signer->m_key->key || signer->m_certificate.isEmpty()) {
        *error = QStringLiteral("Certifikát pokladny není načten nebo je poškozený: %1")
                     .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    return signer;
}

// Defined here because unique_ptr needs the complete Key to delete it, and the header only
// declares that type.
TEetSigner::~TEetSigner() = default;

QByteArray TEetSigner::sign(const QByteArray &envelope, const QString &bodyId,
                            const QString &tokenId, QString *error) const
{
    const auto fail = [error](const char *what) {
        *error = QStringLiteral("Zprávu pro EET nelze podepsat (%1).").arg(QLatin1String(what));
        ERR_clear_error();
        return QByteArray();
    };
    // No network, no entities: the message is our own text.
    Doc doc{xmlReadMemory(envelope.constData(), int(envelope.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOBLANKS)};
    if (!doc.doc)
        return fail("XML");
    if (!registerId(doc.doc, BAD_CAST "Body", BAD_CAST "http://schemas.xmlsoap.org/soap/envelope/",
                    bodyId) ||
        !registerId(doc.doc, BAD_CAST "BinarySecurityToken",
                    BAD_CAST "http://docs.oasis-open.org/wss/2004/01/"
                             "oasis-200401-wss-wssecurity-secext-1.0.xsd",
                    tokenId))
        return fail("Id");
    // The envelope must bring its Signature element along; signing fills in that template and does
    // not create one.
    xmlNodePtr signature =
        xmlSecFindNode(xmlDocGetRootElement(doc.doc), xmlSecNodeSignature, xmlSecDSigNs);
    if (!signature)
        return fail("Signature");
    Context context{xmlSecDSigCtxCreate(nullptr)};
    if (!context.ctx)
        return fail("context");
    // The context destroys its signKey when it ends, so it gets a duplicate; handing over m_key's
    // own pointer would leave the next message with a freed key.
    context.ctx->signKey = xmlSecKeyDuplicate(m_key->key);
    if (!context.ctx->signKey)
        return fail("key");
    // The reference may point at the Body only; xmlsec's KeyInfo writer passes over the token
    // reference, which it does not know.
    context.ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    if (xmlSecDSigCtxSign(context.ctx, signature) < 0)
        return fail("xmlsec");
    xmlChar *bytes = nullptr;
    int size = 0;
    // Written without reformatting: added whitespace inside the Body would change the digest that
    // was just signed.
    xmlDocDumpMemoryEnc(doc.doc, &bytes, &size, "UTF-8");
    QByteArray result(reinterpret_cast<const char *>(bytes), size);
    xmlFree(bytes);
    return result;
}
