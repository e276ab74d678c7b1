#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Signs the messages of one till with its stored key: WS-Security over exactly the Body, through
// libxmlsec1 (exclusive canonicalisation, SHA-256, RSA-SHA256). Used on one thread at a time.
class TEetSigner
{
public:
    // Reads the key and the certificate that ImportEetCertificate stored in `folder`.
    static std::unique_ptr<TEetSigner> Load(const QString &folder, QString *error);
    ~TEetSigner();
    TEetSigner(const TEetSigner &) = delete;
    TEetSigner &operator=(const TEetSigner &) = delete;

    // The certificate (DER) that travels in every message.
    const QByteArray &certificate() const { return m_certificate; }
    // Signs an EetEnvelope message whose Body and token carry the ids `bodyId` and `tokenId`;
    // empty, with `error` set, when it cannot.
    QByteArray sign(const QByteArray &envelope, const QString &bodyId, const QString &tokenId,
                    QString *error) const;

private:
    TEetSigner() = default;
    struct Key;
    std::unique_ptr<Key> m_key;
    QByteArray m_certificate;
};
