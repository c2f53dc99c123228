#include "zvservercertificate.h"

#include "zvrender/foundation/workspacefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

struct Configured
{
    std::mutex mutex;
    QString certificate;
    QString key;
};

Configured &configured()
{
    static Configured c;
    return c;
}

QString installationFolder()
{
    return QString::fromStdWString(dataRoot()) + QStringLiteral("config/");
}

template <typename T, void (*Free)(T *)> struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Far above any certificate or key in PEM, which take a few kilobytes.
constexpr qint64 kMaxPemBytes = 1 << 20;

// A key under a pass phrase is refused rather than asked for on the terminal.
int noPassPhrase(char *, int, int, void *)
{
    return 0;
}

bool addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// Writes beside the target with the given mode and renames over it, so that a reader
// never sees a half-written file and the key is never readable by others.
bool writeAtomically(const QString &path, const QByteArray &bytes, mode_t mode, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        if (error) *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    ::fchmod(fd, mode);
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0) break;
        written += n;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (written != bytes.size() || !synced || std::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        if (error) *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

} // namespace

void ZvServerCertificate::configure(const QString &certificatePath, const QString &keyPath)
{
    Configured &c = configured();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.certificate = certificatePath;
    c.key = keyPath;
}

bool ZvServerCertificate::isConfigured()
{
    Configured &c = configured();
    std::lock_guard<std::mutex> lock(c.mutex);
    return !c.certificate.isEmpty() && !c.key.isEmpty();
}

QString ZvServerCertificate::certificatePath()
{
    Configured &c = configured();
    std::lock_guard<std::mutex> lock(c.mutex);
    return !c.certificate.isEmpty() && !c.key.isEmpty() ? c.certificate : installationFolder() + QStringLiteral("vlserver.crt");
}

QString ZvServerCertificate::keyPath()
{
    Configured &c = configured();
    std::lock_guard<std::mutex> lock(c.mutex);
    return !c.certificate.isEmpty() && !c.key.isEmpty() ? c.key : installationFolder() + QStringLiteral("vlserver.key");
}

bool ZvServerCertificate::ensureInstallationPair(QString *error)
{
    if (isConfigured()) return true;
    if (dataRoot().empty()) {
        if (error) *error = QStringLiteral("the data root is not set");
        return false;
    }
    const QString cert = certificatePath();
    const QString key = keyPath();
    if (QFileInfo::exists(cert) && QFileInfo::exists(key)) {
        const QString problem = pairProblem(readPemFile(cert), readPemFile(key));
        if (problem.isEmpty()) return true;
        // The key is written before the certificate, so a start that ended between the
        // two, or a disk that filled up, leaves a pair that cannot go together. Nobody
        // else holds this pair's key, so a new pair loses nothing.
        qWarning().noquote() << "The command server's certificate pair in" << QFileInfo(cert).absolutePath()
                             << "cannot be used (" + problem + "); a new pair is made";
    }
    return generate(cert, key, error);
}

QByteArray ZvServerCertificate::readPemFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Read one byte past the bound: a device or a growing file has no size to trust.
    QByteArray bytes = file.read(kMaxPemBytes + 1);
    if (bytes.size() > kMaxPemBytes) return {};
    return bytes;
}

QString ZvServerCertificate::pairProblem(const QByteArray &certificatePem, const QByteArray &keyPem)
{
    if (certificatePem.isEmpty()) return QStringLiteral("no certificate");
    if (keyPem.isEmpty()) return QStringLiteral("no private key");
    BioPtr certBio(BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())));
    BioPtr keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    if (!certBio || !keyBio) return QStringLiteral("out of memory");
    X509Ptr cert(PEM_read_bio_X509(certBio.get(), nullptr, noPassPhrase, nullptr));
    PkeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, noPassPhrase, nullptr));
    QString problem;
    if (!cert) problem = QStringLiteral("the certificate is not PEM");
    else if (!key) problem = QStringLiteral("the private key is not PEM or needs a pass phrase");
    else if (X509_check_private_key(cert.get(), key.get()) != 1)
        problem = QStringLiteral("the private key does not belong to the certificate");
    // The failed reads leave their reasons in the thread's queue, where a later TLS call
    // on this thread would find them.
    ERR_clear_error();
    return problem;
}

bool ZvServerCertificate::generate(const QString &certificatePath, const QString &keyPath, QString *error)
{
    auto fail = [error](const char *what) {
        if (error) *error = QString::fromLatin1(what);
        return false;
    };

    // P-256 rather than RSA: the pair is made on the first start, and an RSA key took a
    // few hundred milliseconds of it, an EC key a millisecond.
    PkeyPtr key(EVP_EC_gen("P-256"));
    if (!key) return fail("EC key generation failed");

    X509Ptr cert(X509_new());
    if (!cert) return fail("out of memory");
    X509_set_version(cert.get(), 2);

    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return fail("no random bytes");
    serial[0] &= 0x7f; // a positive serial number
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    ASN1_INTEGER *asnSerial = bn ? BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) : nullptr;
    BN_free(bn);
    if (!asnSerial) return fail("cannot set the serial number");

    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 20L * 365 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());

    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Velamor"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);

    // A leaf: it may not vouch for other certificates.
    if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(cert.get(), NID_authority_key_identifier, "keyid:always") ||
        !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"))
        return fail("cannot add the certificate extensions");

    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return fail("cannot sign the certificate");

    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), cert.get()) != 1 ||
        PEM_write_bio_PrivateKey_traditional(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return fail("cannot encode the certificate");

    QByteArray keyPem = bioBytes(keyBio.get());
    const bool ok = writeAtomically(keyPath, keyPem, 0600, error) &&
                    writeAtomically(certificatePath, bioBytes(certBio.get()), 0644, error);
    keyPem.fill('\0');
    return ok;
}
