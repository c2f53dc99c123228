/*
 * Computes MD5 digests with OpenSSL, piece by piece or over a whole file. The digest text doubles
 * as the finished mark: once it is set, update ignores further data and hexDigest repeats the
 * stored text.
 */
#include "md5.h"

#include <openssl/evp.h>

#include <QFile>
#include <QString>

#include <vector>

struct Md5::State
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    std::string digest;
    ~State() { EVP_MD_CTX_free(ctx); }
};

Md5::Md5() : m_state(std::make_unique<State>())
{
    EVP_DigestInit_ex(m_state->ctx, EVP_md5(), nullptr);
}

Md5::~Md5() = default;

void Md5::update(const void *bytes, size_t length)
{
    if (m_state->digest.empty() && length > 0) EVP_DigestUpdate(m_state->ctx, bytes, length);
}

std::string Md5::hexDigest()
{
    if (m_state->digest.empty()) {
        unsigned char raw[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        // Finalising may happen once per context, hence the stored result.
        EVP_DigestFinal_ex(m_state->ctx, raw, &len);
        static const char hex[] = "0123456789abcdef";
        for (unsigned int i = 0; i < len; ++i) {
            // High half first: byte 0xa7 becomes "a7".
            m_state->digest += hex[raw[i] >> 4];
            m_state->digest += hex[raw[i] & 0x0f];
        }
    }
    return m_state->digest;
}

std::string fileMd5(const std::wstring &path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    Md5 md5;
    std::vector<char> block(65536);
    for (;;) {
        const qint64 n = file.read(block.data(), static_cast<qint64>(block.size()));
        // A read error gives an empty string, not the digest of the part read so far.
        if (n < 0) return {};
        if (n == 0) break;
        md5.update(block.data(), static_cast<size_t>(n));
    }
    return md5.hexDigest();
}
