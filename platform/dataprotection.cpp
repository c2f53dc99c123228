/*
 * Encrypts and authenticates small blobs with a key held in a file. protect and unprotect both get
 * the key through loadKey on each call, and only protect may create it. The blob carries its own
 * nonce and tag, so the key file is the only other thing needed to open it.
 */
#include "dataprotection.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr char kVersion = 1;

// Frees the context on every early return of the methods below.
struct CipherContext
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char *bytes(const QByteArray &a) { return reinterpret_cast<const unsigned char *>(a.constData()); }
unsigned char *bytes(QByteArray &a) { return reinterpret_cast<unsigned char *>(a.data()); }

} // namespace

DataProtection::DataProtection(const QString &keyFilePath) : m_keyFilePath(keyFilePath) {}

// An existing file of the wrong size is a failure even with create set: replacing the key would
// make all earlier blobs unreadable.
bool DataProtection::loadKey(QByteArray &key, bool create) const
{
    QFile file(m_keyFilePath);
    if (file.open(QIODevice::ReadOnly)) {
        // Asking for 33 bytes tells a file that is too long from one of exactly 32.
        key = file.read(kKeySize + 1);
        return key.size() == kKeySize;
    }
    if (!create) return false;

    key.resize(kKeySize);
    if (RAND_bytes(bytes(key), kKeySize) != 1) return false;
    // O_EXCL: never take over a key file that another process is creating.
    const QByteArray path = QFile::encodeName(m_keyFilePath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // The file may have appeared since the first try, so its key is used. With create false this
    // goes one level deep at most.
    if (fd < 0) return loadKey(key, false);
    const ssize_t length = key.size();
    const bool written = ::write(fd, key.constData(), size_t(length)) == length && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file would fail the size check at every later load and also block creating
    // a new one.
    if (!written) ::unlink(path.constData());
    return written;
}

QByteArray DataProtection::protect(const QByteArray &plain) const
{
    QByteArray key;
    if (!loadKey(key, true)) return {};

    // Five bytes of plain text make 1 + 12 + 5 + 16 = 34 bytes, with the tag at offset 18.
    QByteArray out(1 + kNonceSize + plain.size() + kTagSize, '\0');
    out[0] = kVersion;
    unsigned char *nonce = bytes(out) + 1;
    unsigned char *cipher = nonce + kNonceSize;
    // The nonce must be new for each message: GCM loses its protection when a key and nonce are
    // used twice.
    if (RAND_bytes(nonce, kNonceSize) != 1) return {};

    CipherContext c;
    int len = 0;
    if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, bytes(key), nonce) != 1) return {};
    if (!plain.isEmpty() && EVP_EncryptUpdate(c.ctx, cipher, &len, bytes(plain), plain.size()) != 1) return {};
    // GCM adds no padding, so this writes nothing and the tag follows directly after plain.size()
    // bytes.
    if (EVP_EncryptFinal_ex(c.ctx, cipher + len, &len) != 1) return {};
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) != 1) return {};
    return out;
}

bool DataProtection::unprotect(const QByteArray &blob, QByteArray &plain) const
{
    // The shortest blob has 29 bytes and holds an empty plain text.
    if (blob.size() < 1 + kNonceSize + kTagSize || blob[0] != kVersion) return false;
    QByteArray key;
    if (!loadKey(key, false)) return false;

    const unsigned char *nonce = bytes(blob) + 1;
    const unsigned char *cipher = nonce + kNonceSize;
    const int cipherSize = blob.size() - 1 - kNonceSize - kTagSize;
    QByteArray tag = blob.right(kTagSize);
    QByteArray out(cipherSize, '\0');

    CipherContext c;
    int len = 0;
    if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, bytes(key), nonce) != 1) return false;
    if (cipherSize > 0 && EVP_DecryptUpdate(c.ctx, bytes(out), &len, cipher, cipherSize) != 1) return false;
    // The expected tag must be set before the final call, which compares it.
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1) return false;
    if (EVP_DecryptFinal_ex(c.ctx, bytes(out) + len, &len) != 1) return false; // tag mismatch
    // Decrypted bytes reach the caller only after the tag matched; on failure plain is left as it
    // was.
    plain = out;
    return true;
}
