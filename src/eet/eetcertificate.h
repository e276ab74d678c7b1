#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The till's certificate and key, taken once from the PKCS#12 file the Financial Administration
// issues and kept in the data folder as PEM, readable by the user only. The password is used for
// the reading and dropped.
inline const QString EetCertificateFile = QStringLiteral("eet-certifikat.pem");

struct TEetCertificateInfo
{
    QString cn;
    QString issuer;
    QDateTime notBefore;
    QDateTime notAfter;
};

struct TEetImportResult
{
    QString error; // empty on success
    TEetCertificateInfo info;
    bool ok() const { return error.isEmpty(); }
};

// Reads `pkcs12` (the old RC2-40 encryption of the test certificates too) and stores its RSA key
// and certificate in `folder`. Nothing is written when the file, the password or the key is wrong.
TEetImportResult ImportEetCertificate(const QByteArray &pkcs12, QByteArray password,
                                      const QString &folder);

// The stored certificate's details, without reading the key; empty when none is stored.
std::optional<TEetCertificateInfo> StoredEetCertificate(const QString &folder,
                                                        QString *error = nullptr);

// Loads OpenSSL's legacy provider beside the default one, once per process.
bool LoadLegacyProvider();
