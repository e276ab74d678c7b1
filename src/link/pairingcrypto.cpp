/*
 * Makes and reads the one-time codes and computes the values both sides compare. The code and salt
 * go through Stretch to become a key, Transcript gathers what is to be bound, and the two proof
 * functions run HMAC over it with that key. Failures come back as empty arrays, which SameProof
 * never accepts, so an error cannot pass for a match.
 */
#include "link/pairingcrypto.h"

#include <QSslCertificate>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>

namespace PairingCrypto {

namespace {

// 32 symbols, so five bits index it exactly; I, L, O and U are left out.
const char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int GroupSize = 4;

QByteArray Hmac(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (key.isEmpty() || !HMAC(EVP_sha256(), key.constData(), int(key.size()),
                               reinterpret_cast<const unsigned char *>(data.constData()),
                               size_t(data.size()), out, &size))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(size));
}

// Ends the program when no random bytes can be had, rather than go on with a predictable code or
// salt.
QByteArray Random(int bytes)
{
    QByteArray data(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(data.data()), bytes) != 1)
        qFatal("libcrypto gave no random bytes");
    return data;
}

} // namespace

QString NewCode()
{
    // 5 bits of each byte: every symbol equally likely.
    const QByteArray random = Random(CodeSymbols);
    QString code;
    for (int i = 0; i < CodeSymbols; ++i) {
        if (i > 0 && i % GroupSize == 0)
            code += u'-';
        // 256 is a multiple of 32, so each symbol stands for eight byte values. Byte 171 gives 171
        // & 31 = 11, which is B.
        code += QLatin1Char(Alphabet[quint8(random[i]) & 31]);
    }
    return code;
}

std::optional<QString> ReadCode(const QString &typed)
{
    QString symbols;
    for (QChar c : typed.toUpper()) {
        if (c == u'-' || c.isSpace())
            continue;
        if (c == u'O')
            c = u'0';
        else if (c == u'I' || c == u'L')
            c = u'1';
        // The range is checked before the cast to char, which could turn a wider character into a
        // valid symbol. The null character needs its own test because strchr also finds the
        // terminating zero.
        if (c.unicode() > 127 || !std::strchr(Alphabet, char(c.unicode())) || c == QChar())
            return std::nullopt;
        symbols += c;
    }
    if (symbols.size() != CodeSymbols)
        return std::nullopt;
    QString code;
    for (int i = 0; i < CodeSymbols; ++i) {
        if (i > 0 && i % GroupSize == 0)
            code += u'-';
        code += symbols[i];
    }
    return code;
}

QByteArray NewSalt()
{
    return Random(SaltBytes);
}

// The code is stretched with its dashes, so both sides must pass the form NewCode and ReadCode
// return. The limit comes to 64 MiB + 1 MiB.
QByteArray Stretch(const QString &code, const QByteArray &salt)
{
    const QByteArray password = code.toLatin1();
    QByteArray key(ProofBytes, '\0');
    // The memory limit must admit the chosen cost: 128 * r * N plus a little.
    const uint64_t memory = 128 * ScryptR * ScryptN + 1024 * 1024;
    if (EVP_PBE_scrypt(password.constData(), size_t(password.size()),
                       reinterpret_cast<const unsigned char *>(salt.constData()),
                       size_t(salt.size()), ScryptN, ScryptR, ScryptP, memory,
                       reinterpret_cast<unsigned char *>(key.data()), size_t(key.size())) != 1)
        return {};
    return key;
}

QByteArray Transcript(const QByteArray &salt, const QSslCertificate &counter,
                      const QSslCertificate &station)
{
    return QByteArrayLiteral("velmorin-pair-1\n") + salt +
           counter.digest(QCryptographicHash::Sha256) + station.digest(QCryptographicHash::Sha256);
}

// The differing prefixes keep a station's proof from being sent back as the counter's.
QByteArray StationProof(const QByteArray &key, const QByteArray &transcript)
{
    return Hmac(key, QByteArrayLiteral("station\n") + transcript);
}

QByteArray CounterProof(const QByteArray &key, const QByteArray &transcript, int station)
{
    return Hmac(key, QByteArrayLiteral("counter\n") + transcript + QByteArray::number(station));
}

// The sizes are checked first, since the comparison reads 32 bytes from both.
bool SameProof(const QByteArray &a, const QByteArray &b)
{
    return a.size() == ProofBytes && b.size() == ProofBytes &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(ProofBytes)) == 0;
}

} // namespace PairingCrypto
