#pragma once

#include "platform/core/fileio.h"

#include <QSslCertificate>
#include <QSslKey>

#include <optional>

// One side's own certificate and key for the link: self-signed, made once, kept user-only.
struct TLinkIdentity
{
    QSslCertificate certificate;
    QSslKey key;
};

namespace LinkIdentity {

inline const QString CertificateFile = QStringLiteral("link-cert.pem");
inline const QString KeyFile = QStringLiteral("link-key.pem");

// The identity kept in `folder`; made there first when there is none.
std::optional<TLinkIdentity> LoadOrCreate(const QString &folder, const QString &commonName,
                                          QString *error);

// The SHA-256 fingerprint as people compare it: "AB:CD:…".
QString Fingerprint(const QSslCertificate &certificate);

} // namespace LinkIdentity
