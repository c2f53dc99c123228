#pragma once

#include <QString>

// The TLS certificate and private key of the command server. Both are configured file
// paths; with none configured the installation's own pair in the data root's "config/"
// folder is used, made on the first start. The program's own client trusts exactly the
// certificate found at the same path.
class ZvServerCertificate
{
public:
    static void configure(const QString &certificatePath, const QString &keyPath);
    static bool isConfigured();
    static QString certificatePath();
    static QString keyPath();

    // Makes the installation's pair when no paths are configured and it does not exist
    // yet, or exists but cannot serve TLS (a file cut short, a key of another pair).
    // False, with the reason, when it had to be made and could not be.
    static bool ensureInstallationPair(QString *error = nullptr);

    // A self-signed P-256 / SHA-256 leaf certificate (not an authority, for server
    // authentication) for 127.0.0.1 and localhost and its
    // key (PEM, no pass phrase, file mode 0600). Both files are replaced atomically.
    static bool generate(const QString &certificatePath, const QString &keyPath, QString *error = nullptr);

    // Why the PEM certificate and private key cannot serve TLS together, or empty when
    // they can. A key that does not belong to the certificate loads like any other, and
    // then fails every handshake.
    static QString pairProblem(const QByteArray &certificatePem, const QByteArray &keyPem);

    // The whole file, or null when it cannot be read or is larger than any PEM pair is:
    // a configured path may name anything.
    static QByteArray readPemFile(const QString &path);
};
