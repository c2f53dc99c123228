#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/userruntimepath.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSysInfo>

namespace {

// Each test gets its own runtime folder, as a user of its own would.
class SingleInstanceLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_saved); }

    testenv::TempDir m_runtime;
    QByteArray m_saved;
};

} // namespace

TEST_F(SingleInstanceLockTest, OneHolderAtATimeAndOthersSeeIt)
{
    EXPECT_EQ(SingleInstanceLock::lockFilePath("MyUniqueAppKey"), m_runtime.filePath("MyUniqueAppKey.lock"));
    EXPECT_EQ(daemonControlSocketPath(), m_runtime.filePath("VelamorDaemonServer"));
    EXPECT_FALSE(SingleInstanceLock::isHeld("MyUniqueAppKey"));

    SingleInstanceLock first("MyUniqueAppKey");
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(SingleInstanceLock::isHeld("MyUniqueAppKey"));
    // Testing takes nothing: the holder's guard stays whole however often it is tested.
    EXPECT_TRUE(SingleInstanceLock::isHeld("MyUniqueAppKey"));
    EXPECT_FALSE(SingleInstanceLock::isHeld("velamordaemon"));

    SingleInstanceLock second("MyUniqueAppKey");
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());

    first.unlock();
    EXPECT_FALSE(SingleInstanceLock::isHeld("MyUniqueAppKey"));
    EXPECT_FALSE(QFileInfo::exists(SingleInstanceLock::lockFilePath("MyUniqueAppKey")));
    EXPECT_TRUE(second.tryLock());
}

TEST_F(SingleInstanceLockTest, LockFileOfADeadProcessIsNotHeldAndIsTakenOver)
{
    // What a crash leaves: the file with the dead holder's process id, and no lock on it.
    const QString path = SingleInstanceLock::lockFilePath("MyUniqueAppKey");
    const QByteArray stale = "4194305\nVelamor\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    ASSERT_TRUE(testenv::writeFile(path, stale));

    EXPECT_FALSE(SingleInstanceLock::isHeld("MyUniqueAppKey"));
    SingleInstanceLock guard("MyUniqueAppKey");
    EXPECT_TRUE(guard.tryLock());
    EXPECT_TRUE(SingleInstanceLock::isHeld("MyUniqueAppKey"));
}
