#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A new self-signed certificate (ECDSA P-256, SHA-256) and its key, made by libcrypto in this
// process, both as PEM: the link's identity needs no `openssl` command.
namespace SelfSigned {

struct TPem
{
    QByteArray certificate;
    QByteArray key;
};

std::optional<TPem> Make(const QString &commonName, QString *error);

} // namespace SelfSigned
