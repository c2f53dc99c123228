/*
 * Hashes credentials for the command channel, compares digests or tokens, and makes the process's
 * token from OpenSSL's random generator.
 */
#include "zvcredentials.h"

#include "zvrender/foundation/stringconversion.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

QString credentialDigest(const std::wstring &text)
{
    const std::string utf8 = wideToUtf8(text);
    const QByteArray digest = QCryptographicHash::hash(QByteArray(utf8.data(), int(utf8.size())),
                                                       QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex());
}

bool digestsEqual(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // CRYPTO_memcmp needs equal lengths; only the length can end the comparison early.
    if (x.size() != y.size()) return false;
    return CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

QString localClientToken()
{
    // Initialised once, even when several threads call at the same time. If it throws, the next
    // call tries again. The 32 bytes become 64 hexadecimal characters.
    static const QString token = [] {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for the client token");
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
    }();
    return token;
}
