// The command server's own certificate: made once per installation, private key
// readable by its owner only, and accepted by a client that pins it.
#include "nettestsupport.h"

#include "net/zvcommandserver.h"
#include "net/zvservercertificate.h"

#include "zvrender/foundation/workspacefolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslCertificateExtension>
#include <QSslKey>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace nettest;

// Writes one pair with generate and inspects the files from outside: the mode bits on disk, the
// parsed certificate, then the private key. The target sits in a tls subfolder that the test does
// not create itself.
TEST(ServerCertificate, GeneratedPairIsASelfSignedLeafForLoopbackWithAPrivateKey)
{
    testenv::TempDir dir;
    const QString cert = dir.filePath(QStringLiteral("tls/a.crt"));
    const QString key = dir.filePath(QStringLiteral("tls/a.key"));
    QString error;
    ASSERT_TRUE(ZvServerCertificate::generate(cert, key, &error)) << error.toStdString();

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &info), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits. 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A leftover temporary file next to the key would be a second copy of secret material.
    EXPECT_FALSE(QFileInfo::exists(key + ".tmp"));

    const QList<QSslCertificate> certs = QSslCertificate::fromPath(cert);
    ASSERT_EQ(certs.size(), 1);
    const QSslCertificate &c = certs.first();
    EXPECT_EQ(c.issuerInfo(QSslCertificate::CommonName), c.subjectInfo(QSslCertificate::CommonName));
    // A leaf for server authentication: a certificate signed with its key is no good.
    QVariantMap constraints;
    QStringList purposes;
    // Both containers stay empty when the certificate lacks the extension, so the checks below
    // would have nothing to match.
    for (const QSslCertificateExtension &extension : c.extensions()) {
        if (extension.name() == QLatin1String("basicConstraints")) constraints = extension.value().toMap();
        if (extension.name() == QLatin1String("extendedKeyUsage")) purposes = extension.value().toStringList();
    }
    EXPECT_EQ(constraints.value(QStringLiteral("ca")), QVariant(false));
    EXPECT_TRUE(purposes.join(',').contains(QStringLiteral("Server Authentication"))) << purposes.join(',').toStdString();
    // The key usage is looked up in the text dump. "Certificate Sign" there would let this key
    // issue further certificates.
    EXPECT_FALSE(c.toText().contains(QStringLiteral("Certificate Sign")));
    // A client that connects by address matches against the IP entry, one that connects by name
    // against the DNS entry, so both have to be present.
    const auto names = c.subjectAlternativeNames();
    EXPECT_TRUE(names.values(QSsl::IpAddressEntry).contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(names.values(QSsl::DnsEntry).contains(QStringLiteral("localhost")));
    EXPECT_EQ(c.publicKey().algorithm(), QSsl::Ec);
    EXPECT_EQ(c.publicKey().length(), 256);
    EXPECT_TRUE(c.toText().contains(QStringLiteral("ecdsa-with-SHA256")));
    EXPECT_GT(c.expiryDate(), QDateTime::currentDateTimeUtc().addYears(5));

    QFile keyFile(key);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    // No passphrase is given, so an encrypted key, or one of another algorithm than EC, would come
    // out null.
    const QSslKey privateKey(&keyFile, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    EXPECT_FALSE(privateKey.isNull());

    // Two installations never share a key.
    ASSERT_TRUE(ZvServerCertificate::generate(dir.filePath(QStringLiteral("b.crt")), dir.filePath(QStringLiteral("b.key"))));
    EXPECT_NE(QSslCertificate::fromPath(dir.filePath(QStringLiteral("b.crt"))).first(), c);
}

// Follows the default paths from the data folder, then replaces them with configure.
// ensureInstallationPair has to succeed in both states, but writes files in the first one only.
TEST(ServerCertificate, InstallationPairIsMadeOnceInTheConfigFolderUnlessPathsAreConfigured)
{
    testenv::TempDir dir;
    InitWorkspaceFolders(dir.widePath(QStringLiteral("bin/")), dir.widePath(QStringLiteral("data/")));
    const QString cert = dir.filePath(QStringLiteral("data/config/vlserver.crt"));
    EXPECT_EQ(ZvServerCertificate::certificatePath(), cert);
    EXPECT_EQ(ZvServerCertificate::keyPath(), dir.filePath(QStringLiteral("data/config/vlserver.key")));

    ASSERT_TRUE(ZvServerCertificate::ensureInstallationPair());
    const QByteArray first = testenv::readFile(cert);
    // An empty first read would let the comparison two lines further down pass without proving
    // anything.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(ZvServerCertificate::ensureInstallationPair());
    // Each generated certificate differs, so equal bytes show that the second call kept the pair
    // instead of making a new one.
    EXPECT_EQ(testenv::readFile(cert), first);

    ZvServerCertificate::configure(dir.filePath(QStringLiteral("mine.crt")), dir.filePath(QStringLiteral("mine.key")));
    EXPECT_EQ(ZvServerCertificate::certificatePath(), dir.filePath(QStringLiteral("mine.crt")));
    ASSERT_TRUE(ZvServerCertificate::ensureInstallationPair());
    // Configured files belong to whoever configured them: the call reports success although they
    // are missing, and does not create them.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("mine.crt"))));
}

TEST(ServerCertificate, CommandServerMakesAndServesTheInstallationPair)
{
    testenv::TempDir dir;
    InitWorkspaceFolders(dir.widePath(QStringLiteral("bin/")), dir.widePath(QStringLiteral("data/")));
    ZvCommandServer *server = ZvCommandServer::instance();
    server->setListenAddress(QHostAddress::LocalHost);
    // Port 0 lets the system choose a free port, so the real number is read from listeningPort
    // once the server runs.
    server->init(0);
    ASSERT_TRUE(waitUntil([server] { return server->isRunning(); }, 10000));

    const QString cert = dir.filePath(QStringLiteral("data/config/vlserver.crt"));
    // The test never calls ensureInstallationPair here, so the file can only come from the
    // server's own start.
    ASSERT_TRUE(QFileInfo::exists(cert));
    TestClient client(cert);
    ASSERT_TRUE(client.open(server->listeningPort()));
    EXPECT_EQ(client.handshake(QStringLiteral("x")).value(QStringLiteral("status")).toString(), QStringLiteral("success"));
}

// Each round starts from a working pair, spoils the key file, and expects ensureInstallationPair
// to notice and replace the pair. The last part leaves the repair to the server's start.
TEST(ServerCertificate, AnInstallationPairThatCannotServeIsMadeAgainAndServed)
{
    testenv::TempDir dir;
    InitWorkspaceFolders(dir.widePath(QStringLiteral("bin/")), dir.widePath(QStringLiteral("data/")));
    // Both paths depend on the workspace folders, so they are read after InitWorkspaceFolders.
    const QString cert = ZvServerCertificate::certificatePath();
    const QString key = ZvServerCertificate::keyPath();
    const QString otherCert = dir.filePath(QStringLiteral("other.crt"));
    const QString otherKey = dir.filePath(QStringLiteral("other.key"));
    ASSERT_TRUE(ZvServerCertificate::generate(otherCert, otherKey));
    const QByteArray foreignKey = testenv::readFile(otherKey);

    // What a start ended between the key and the certificate, a full disk, or a copied
    // file leaves behind.
    const struct
    {
        const char *what;
        // Turns the current key bytes into the broken ones. The cut case keeps the first half: a
        // key file of 240 bytes would be left with 120.
        std::function<QByteArray(const QByteArray &)> key;
    } cases[] = {
        {"the key of another pair", [&](const QByteArray &) { return foreignKey; }},
        {"a key cut short", [](const QByteArray &k) { return k.left(k.size() / 2); }},
        {"an empty key", [](const QByteArray &) { return QByteArray(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ZvServerCertificate::ensureInstallationPair());
        const QByteArray before = testenv::readFile(cert);
        ASSERT_TRUE(testenv::writeFile(key, c.key(testenv::readFile(key))));
        // pairProblem describes what is wrong with a pair, and an empty string means that the two
        // belong together. This makes sure that the damage counts as damage before the repair is
        // tried.
        EXPECT_FALSE(ZvServerCertificate::pairProblem(testenv::readFile(cert), testenv::readFile(key)).isEmpty());

        ASSERT_TRUE(ZvServerCertificate::ensureInstallationPair());
        // The certificate has to change as well, because a new private key cannot match the public
        // key in the old certificate.
        EXPECT_NE(testenv::readFile(cert), before);
        EXPECT_EQ(ZvServerCertificate::pairProblem(testenv::readFile(cert), testenv::readFile(key)), QString());
    }
    // The foreign key is sound with its own certificate, so the first case failed because of the
    // mismatch and not because of a bad key.
    EXPECT_EQ(ZvServerCertificate::pairProblem(testenv::readFile(otherCert), foreignKey), QString());

    // The command server made on that root listens with the new pair.
    ASSERT_TRUE(testenv::writeFile(key, foreignKey));
    ZvCommandServer *server = ZvCommandServer::instance();
    server->setListenAddress(QHostAddress::LocalHost);
    server->init(0);
    ASSERT_TRUE(waitUntil([server] { return server->isRunning(); }, 10000));
    // The path is unchanged but its content has been replaced during the start, so the client is
    // made only after the server runs.
    TestClient client(cert);
    ASSERT_TRUE(client.open(server->listeningPort()));
    EXPECT_EQ(client.handshake(QStringLiteral("x")).value(QStringLiteral("status")).toString(), QStringLiteral("success"));
}
