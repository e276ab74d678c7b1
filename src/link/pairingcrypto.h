#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QSslCertificate;

// The pairing's one-time code and the proofs made with it: the code stretched by scrypt keys an
// HMAC-SHA256 over both certificates as each side saw them, so that a machine in between, which
// shows each side another certificate, cannot make a proof the other side accepts.
namespace PairingCrypto {

// 12 symbols of Crockford's base 32: 60 bits.
constexpr int CodeSymbols = 12;
// scrypt's cost: 128 * r * N bytes = 64 MiB and 0.1 to 0.3 s a try on a PC.
constexpr uint64_t ScryptN = uint64_t(1) << 16;
constexpr uint64_t ScryptR = 8;
constexpr uint64_t ScryptP = 1;
constexpr int SaltBytes = 16;
constexpr int ProofBytes = 32;

// A new code as people read it: "K7QX-M2PD-9WTE".
QString NewCode();
// The code as typed, in that form; nothing when it cannot be one. Case, blanks and dashes do not
// matter, and O, I and L are read as 0, 1 and 1.
std::optional<QString> ReadCode(const QString &typed);
QByteArray NewSalt();

// scrypt(code, salt): the proofs' key; empty when libcrypto fails.
QByteArray Stretch(const QString &code, const QByteArray &salt);

// What each side binds its proof to: the salt and both certificates as this side sees them.
QByteArray Transcript(const QByteArray &salt, const QSslCertificate &counter,
                      const QSslCertificate &station);
QByteArray StationProof(const QByteArray &key, const QByteArray &transcript);
// The counter's proof also binds the station's number it hands out.
QByteArray CounterProof(const QByteArray &key, const QByteArray &transcript, int station);
// Compares two proofs in constant time.
bool SameProof(const QByteArray &a, const QByteArray &b);

} // namespace PairingCrypto
