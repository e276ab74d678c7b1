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

// The identity kept in `folder`; made there first when there is none. Qt makes no keys, so the
// `openssl` command makes them: one run at the first start, and nothing of libcrypto's interface
// for this program to follow across versions.
std::optional<TLinkIdentity> LoadOrCreate(const QString &folder, const QString &commonName,
                                          QString *error);

// The SHA-256 fingerprint as people compare it: "AB:CD:…".
QString Fingerprint(const QSslCertificate &certificate);

// Six digits from both certificates: the station prints them, the counter shows them, and a
// machine in between, which cannot present both certificates, makes other digits.
QString PairingCode(const QSslCertificate &counter, const QSslCertificate &station);

} // namespace LinkIdentity
