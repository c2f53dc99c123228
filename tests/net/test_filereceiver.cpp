// The file receiver against a loopback peer that serves announced files back to back:
// how bytes split between files, what is stored and under which name, and what a short,
// corrupted, refused or stopped transfer leaves behind.
#include "nettestsupport.h"

#include "net/zvtcpfilereceiver.h"
#include "support/killwhilewriting.h"

#include "zvrender/foundation/staletemporaries.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// The peer and the receiver run in one thread, so a test must wait through waitUntil, which keeps
// events moving, and never block. A test sets serve to decide what the peer does with an accepted
// connection, calls startReceive with the announced files, and then checks the recorded signals
// and the folder.
class FileReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
        QObject::connect(&peer, &QTcpServer::newConnection, [this] {
            socket = peer.nextPendingConnection();
            // With no serve function the connection stays open and silent, which the stopped
            // transfer below relies on.
            if (serve) serve(socket);
        });
    }

public:
    // Builds the announcement that belongs to the given content, with size and digest taken from
    // it. Without withMd5 the digest stays empty, and the file is then stored unchecked. It is
    // public because the kill writer further down uses it from outside the fixture.
    static ReceiveFileEntry entry(const QString &name, const QByteArray &content, bool withMd5 = true)
    {
        ReceiveFileEntry e;
        e.fileName = name;
        e.savePath = folder() + "/" + name;
        e.size = content.size();
        e.md5 = withMd5 ? QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex()) : QString();
        // The last digit is the length of the name modulo 10: "ten.bin" has 7 characters and ends
        // in 7. Names of equal length, such as "a.bin" and "b.bin", share an id, so tests must not
        // tell files apart by it.
        e.id = QStringLiteral("e0000000-0000-4000-8000-00000000000%1").arg(name.size() % 10);
        return e;
    }

    // Cleaned so that paths built from it can be compared as text with those the receiver reports.
    static QString folder() { return QDir::cleanPath(QString::fromStdWString(dataDir())); }

protected:
    // Hidden files are included because the receiver's temporary files start with a dot; without
    // the flag a leftover would go unseen. Names come back sorted, so expected lists must be in
    // that order.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    NetEnvironment env;
    LogCapture log;
    QTcpServer peer;
    QTcpSocket *socket = nullptr;
    std::function<void(QTcpSocket *)> serve;
    ZvTcpFileReceiver receiver;
    // The spies take the address of receiver, so they have to be declared after it.
    QSignalSpy finished{&receiver, &ZvTcpFileReceiver::transferFinished};
    QSignalSpy errors{&receiver, &ZvTcpFileReceiver::errorOccurred};
    QSignalSpy fileDone{&receiver, &ZvTcpFileReceiver::fileTransferFinished};
    QSignalSpy progress{&receiver, &ZvTcpFileReceiver::progressChanged};
};

TEST_F(FileReceiverTest, OneBlockIsSplitAtTheAnnouncedSizes)
{
    // The peer sends 15 bytes with no separator. The announced sizes are the sole boundary: the
    // first 10 go to ten.bin and the other 5 to five.bin.
    serve = [](QTcpSocket *s) { s->write("0123456789abcde"); };
    receiver.startReceive("127.0.0.1", peer.serverPort(), {entry("ten.bin", "0123456789"), entry("five.bin", "abcde")});
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(testenv::readFile(folder() + "/ten.bin"), QByteArray("0123456789"));
    EXPECT_EQ(testenv::readFile(folder() + "/five.bin"), QByteArray("abcde"));
    EXPECT_EQ(receiver.storedFiles().size(), 2);
    EXPECT_EQ(files(), (QStringList{"five.bin", "ten.bin"})) << "no temporary file is left";
}

TEST_F(FileReceiverTest, ByteByByteEveryByteIsCounted)
{
    // The next byte leaves only once the last one was taken, so none arrive together.
    int next = 0;
    const QByteArray all("abcdefghijklmno");
    auto sendNext = [&] {
        // The null check covers the time before the peer has accepted a connection, and the bound
        // stops the chain after the last byte.
        if (socket && next < all.size()) socket->write(all.mid(next++, 1));
    };
    serve = [&](QTcpSocket *) { sendNext(); };
    // The receiver's own progress signal triggers the next byte, so the transfer runs as a chain
    // that serve starts with the first byte.
    QObject::connect(&receiver, &ZvTcpFileReceiver::progressChanged, &receiver, [&] { sendNext(); });
    receiver.startReceive("127.0.0.1", peer.serverPort(), {entry("a.bin", "abcdefghij"), entry("b.bin", "klmno")});
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 20000));
    // Ten bytes for the first file and five for the second, with one signal for each.
    EXPECT_EQ(progress.count(), 15);
    ASSERT_EQ(fileDone.count(), 2);
    EXPECT_EQ(fileDone.at(0).at(0).toInt(), 0);
    EXPECT_EQ(fileDone.at(1).at(0).toInt(), 1);
    EXPECT_EQ(testenv::readFile(folder() + "/b.bin"), QByteArray("klmno"));
}

// A receive killed halfway left its temporary file; the next receive into the folder
// removes it, and only it.
TEST_F(FileReceiverTest, TheFirstReceiveIntoAFolderRemovesStaleTemporaries)
{
    QDir().mkpath(folder());
    // Twice the age limit, so that the result does not depend on how long the test takes.
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addSecs(-2 * kStaleTemporaryAgeSeconds);
    // The three files separate the two conditions. The first has the temporary prefix and is old,
    // so it goes. The second has the prefix but is fresh, as one from a receive still running
    // would be. The third is old but lacks the leading dot, so it is not a temporary file.
    for (const char *name : {".receiving-AbCdEf", ".receiving-GhIjKl", "receiving-AbCdEf"}) {
        QFile file(folder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part");
        // Buffered bytes have to be on disk before the time is set. Otherwise the write made on
        // closing would move the modification time back to now and the file would no longer count
        // as old.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(name == QByteArray(".receiving-GhIjKl") ? QDateTime::currentDateTimeUtc() : longAgo,
                                     QFileDevice::FileModificationTime));
    }
    serve = [](QTcpSocket *s) { s->write("abc"); };
    receiver.startReceive("127.0.0.1", peer.serverPort(), {entry("new.bin", "abc")});
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(files(), (QStringList{".receiving-GhIjKl", "new.bin", "receiving-AbCdEf"}));
}

TEST_F(FileReceiverTest, AnExistingFileIsNeverOverwritten)
{
    ASSERT_TRUE(testenv::writeFile(folder() + "/clip.bin", "original"));
    serve = [](QTcpSocket *s) { s->write("newbytes"); };
    receiver.startReceive("127.0.0.1", peer.serverPort(), {entry("clip.bin", "newbytes")});
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(testenv::readFile(folder() + "/clip.bin"), QByteArray("original"));
    EXPECT_EQ(testenv::readFile(folder() + "/clip (1).bin"), QByteArray("newbytes"));
    ASSERT_EQ(receiver.storedFiles().size(), 1);
    // The stored entry gives the path really used, not the one announced. A caller that kept the
    // announced path would open the old file.
    EXPECT_EQ(receiver.storedFiles().at(0).savePath, folder() + "/clip (1).bin");
}

TEST_F(FileReceiverTest, AFileWhoseDigestDiffersIsDropped)
{
    ReceiveFileEntry bad = entry("bad.bin", "12345");
    // The digest has the right length but does not belong to the content.
    bad.md5 = QString(32, QLatin1Char('0'));
    // The bytes of the rejected file still have to be counted off: "12345" belongs to bad.bin, so
    // good.bin starts at "abc". The transfer carries on and finishes normally.
    serve = [](QTcpSocket *s) { s->write("12345abc"); };
    receiver.startReceive("127.0.0.1", peer.serverPort(), {bad, entry("good.bin", "abc", false)});
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(files(), QStringList{"good.bin"});
    EXPECT_TRUE(log.contains("文件校验失败"));
    EXPECT_EQ(receiver.storedFiles().size(), 1);
}

TEST_F(FileReceiverTest, AShortTransferKeepsTheCompleteFilesOnly)
{
    serve = [](QTcpSocket *s) {
        // Twelve bytes complete the first file and leave 2 of the 5 of the second.
        s->write("0123456789ab");
        s->flush();
        s->disconnectFromHost();
    };
    QSignalSpy disconnected(&receiver, &ZvTcpFileReceiver::disconnectedFromServer);
    receiver.startReceive("127.0.0.1", peer.serverPort(), {entry("ten.bin", "0123456789"), entry("five.bin", "abcde")});
    // The end of the connection is awaited, because transferFinished must not come for an
    // incomplete transfer.
    ASSERT_TRUE(waitUntil([&] { return disconnected.count() == 1; }, 10000));
    EXPECT_EQ(finished.count(), 0);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last().at(0).toString(), QStringLiteral("连接中断，文件接收不完整"));
    EXPECT_EQ(files(), QStringList{"ten.bin"}) << "the partial second file is not left behind";
}

// The cases run one after another on the same receiver, so they also show that it can be started
// again after a failure or refusal.
TEST_F(FileReceiverTest, RefusedOversizedAndStoppedTransfers)
{
    // Read before close(), since a server that is not listening reports port 0.
    const quint16 closedPort = peer.serverPort();
    peer.close();
    QSignalSpy stopped(&receiver, &ZvTcpFileReceiver::transferStopped);
    receiver.startReceive("127.0.0.1", closedPort, {entry("x.bin", "x")});
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_TRUE(errors.last().at(0).toString().startsWith(QStringLiteral("网络错误: ")));
    // Keeps events running a little longer, so that a late stop or finish signal would still be
    // counted.
    QTest::qWait(200);
    EXPECT_EQ(stopped.count(), 1) << "only the start's";
    EXPECT_EQ(finished.count(), 0);

    QList<ReceiveFileEntry> many;
    // The bound is inclusive, which gives kMaxFiles + 1 entries, one more than allowed.
    for (int i = 0; i <= ZvTcpFileReceiver::kMaxFiles; ++i) many << entry(QStringLiteral("f%1.bin").arg(i), "x");
    receiver.startReceive("127.0.0.1", closedPort, many);
    // Checked without waiting: too long a list is refused inside startReceive, before a connection
    // is attempted.
    EXPECT_EQ(receiver.state(), ZvTcpFileReceiver::State::Idle);
    EXPECT_TRUE(errors.last().at(0).toString().startsWith(QStringLiteral("文件过多")));

    ReceiveFileEntry hostile = entry("x.bin", "x");
    // Just fileName climbs out of the folder; savePath still points inside it. The name itself
    // must therefore lead to the refusal.
    hostile.fileName = QStringLiteral("../x.bin");
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    serve = [](QTcpSocket *s) { s->write("x"); };
    receiver.startReceive("127.0.0.1", peer.serverPort(), {hostile});
    ASSERT_TRUE(waitUntil([&] { return errors.last().at(0).toString().startsWith(QStringLiteral("无法创建文件")); }, 10000));
    EXPECT_FALSE(QFile::exists(folder() + "/../x.bin"));

    // The peer now accepts and sends nothing, so the receiver stays in the Receiving state until
    // it is told to stop.
    serve = nullptr;
    receiver.startReceive("127.0.0.1", peer.serverPort(), {entry("slow.bin", "0123456789")});
    ASSERT_TRUE(waitUntil([&] { return receiver.state() == ZvTcpFileReceiver::State::Receiving; }, 10000));
    // Earlier starts on this receiver have already emitted the signal, so the difference is
    // checked and not the total.
    const int before = stopped.count();
    receiver.stopTransfer();
    EXPECT_EQ(stopped.count(), before + 1);
    EXPECT_EQ(receiver.state(), ZvTcpFileReceiver::State::Idle);
    // The listing includes hidden files, so the temporary file of the stopped transfer must be
    // gone too.
    EXPECT_TRUE(files().isEmpty());
}

} // namespace

// Gives 256 KiB of 'a' for even numbers and of 'b' for odd ones. A file cut short or mixed from
// two versions equals neither.
static QByteArray receivedVersion(int n)
{
    return QByteArray(256 * 1024, n % 2 == 0 ? 'a' : 'b');
}

// The writer of the kill test below, in a child process over the test's data root: a
// peer on loopback sends the two versions of one file by turns.
const testenv::KillWriter receiverWriter("receivedfiles", [](const QString &folder) -> testenv::KillWrite {
    // The child process has no fixture, so it sets the workspace folders itself; entry() then
    // takes its save path from them.
    InitWorkspaceFolders((folder + "/bin/").toStdWString(), (folder + "/data/").toStdWString());
    // Each call is one complete transfer with its own peer and receiver, and returns true once
    // transferFinished has come. The name is the same every time, so a file left by an earlier
    // call makes the next take a numbered name.
    return [](int n) {
        const QByteArray content = receivedVersion(n);
        QTcpServer sender;
        if (!sender.listen(QHostAddress::LocalHost)) return false;
        QObject::connect(&sender, &QTcpServer::newConnection, [&] { sender.nextPendingConnection()->write(content); });
        ZvTcpFileReceiver child;
        bool done = false;
        QObject::connect(&child, &ZvTcpFileReceiver::transferFinished, [&] { done = true; });
        child.startReceive("127.0.0.1", sender.serverPort(), {FileReceiverTest::entry("clip.bin", content)});
        // Limits one transfer to 60 seconds, so that a stuck one is reported as false and does not
        // hang the child.
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done;
    };
});

// A receiving program killed at any moment leaves only whole files under their names:
// every stored file is one of the two versions the peer sent, never a part of one.
TEST_F(FileReceiverTest, ReceivesKilledAtRandomMomentsLeaveOnlyWholeFiles)
{
    if (!testenv::killTestsWanted()) GTEST_SKIP() << testenv::kKillTestsSkipped;
    const QByteArray versions[2] = {receivedVersion(0), receivedVersion(1)};
    testenv::KillWhileWriting plan;
    plan.writer = QStringLiteral("receivedfiles");
    plan.folder = env.dir.path();
    plan.watch = folder();
    // Checks the folder and empties it. An empty result means that no damaged file was found.
    plan.whole = [&] {
        QString problem;
        for (const QString &name : files()) {
            const QString path = folder() + "/" + name;
            // Names with a leading dot are temporaries and may be partial after a kill. Any other
            // name must hold one of the two versions in full.
            if (!name.startsWith('.') && testenv::readFile(path) != versions[0] && testenv::readFile(path) != versions[1])
                problem = name + QStringLiteral(" is not a file the peer sent");
            // Temporaries are removed as well, so the next check does not meet files from this
            // one.
            QFile::remove(path);
        }
        return problem;
    };
    const testenv::KillReport report = testenv::killWhileWriting(plan);
    // Fewer kills than planned means that the run ended early, and the report's failure text says
    // why.
    EXPECT_EQ(report.kills, plan.kills) << report.failure.toStdString();
}
