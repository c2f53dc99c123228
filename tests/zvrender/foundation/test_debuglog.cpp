/*
 * Tests the debug log through the real file it leaves on disk. Each test that writes points the
 * workspace folders at a fresh temporary directory, calls WriteDebugLog and looks for the day's
 * file under root/log, so InitWorkspaceFolders has to run before the first write. The tests share
 * no state of their own beyond the helper that builds the expected path.
 */
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/workspacefolders.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <set>
#include <thread>
#include <vector>

namespace {

QString todaysLog(const testenv::TempDir &tmp)
{
    const QDate d = QDate::currentDate();
    // Month and day without leading zeros.
    return tmp.filePath(QString("root/log/Debug_%1_%2_%3.txt").arg(d.year()).arg(d.month()).arg(d.day()));
}

} // namespace

TEST(DebugLog, AppendsStampedLinesToTheDaysFile)
{
    testenv::TempDir tmp;
    InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
    WriteDebugLog("NewProject end");
    WriteDebugLog("second 行\nwith a break");

    const QString text = QString::fromUtf8(testenv::readFile(todaysLog(tmp)));
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 4); // two lines, one of them holding a break, and the final empty piece
    // Anchored at the line start and exact in its widths: two-digit month, day and time fields,
    // six digits of fraction, then one space after the bracket.
    const QRegularExpression stamp(R"(^\[\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}\] )");
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("] NewProject end"));
    EXPECT_TRUE(lines[1].endsWith("] second 行"));
    // The break inside the message reaches the file unchanged, so its second half carries no
    // stamp.
    EXPECT_EQ(lines[2], "with a break");
    // Yesterday's date passes too, because midnight may fall between the write and this check.
    EXPECT_TRUE(lines[0].startsWith("[" + QDate::currentDate().toString("yyyy-MM-dd") + "T") ||
                lines[0].startsWith("[" + QDate::currentDate().addDays(-1).toString("yyyy-MM-dd") + "T"));
}

TEST(DebugLog, FileNamesHaveNoLeadingZeros)
{
    EXPECT_EQ(debugLogFileName(2026, 4, 5), "log/Debug_2026_4_5.txt");
    EXPECT_EQ(debugLogFileName(2026, 12, 31), "log/Debug_2026_12_31.txt");
}

TEST(DebugLog, MissingFolderDropsTheLineSilently)
{
    testenv::TempDir tmp;
    InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
    // Removed only after InitWorkspaceFolders has run, so the write itself meets the missing
    // folder. A writer that made the folder again and wrote would fail the check below.
    QDir(tmp.filePath("root/log")).removeRecursively();
    WriteDebugLog("dropped");
    EXPECT_FALSE(QFile::exists(todaysLog(tmp)));
}

TEST(DebugLog, ConcurrentWritersNeverInterleave)
{
    testenv::TempDir tmp;
    InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                WriteDebugLog("thread " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(100, 'x'));
        });
    for (auto &th : threads) th.join();

    const QStringList lines = QString::fromUtf8(testenv::readFile(todaysLog(tmp))).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kThreads * kLines);
    std::set<QString> unique;
    // One digit is enough for the threads 0 to 7. Both anchors and the run of 100 x reject a line
    // that was cut short or has another spliced into it.
    const QRegularExpression whole(R"(^\[[^\]]+\] thread \d line \d+ x{100}$)");
    for (const QString &line : lines) {
        EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
        // Cuts the stamp off, since repeats of one message could differ in their time. The set
        // must still reach 8 * 200 = 1600 entries, so no message was lost and replaced by a
        // duplicate.
        unique.insert(line.mid(line.indexOf(']')));
    }
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kLines));
}
