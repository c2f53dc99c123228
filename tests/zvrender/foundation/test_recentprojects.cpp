/*
 * Tests the list of recently used projects against real files in a temporary folder. The fixture
 * points the workspace there and creates project files of a chosen age; the tests then save, read
 * and remove entries. Results are read through the file reader, the cache snapshot and the sorted
 * records, and the XML file itself is checked for whether it was written. Some tests put a
 * hand-made list file in place before the first call. The last test saves on one thread while
 * another reads.
 */
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/workspacefolders.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

namespace {

// GoogleTest makes a new fixture object for each test, so each one works in a folder and a list
// file of its own.
class RecentProjectsTest : public ::testing::Test
{
protected:
    void SetUp() override { InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/")); }

    // Creates a real file, since entries whose project is missing are dropped on reading, and
    // returns its path. With ageSeconds 3600 the file looks as if it was changed an hour ago.
    std::wstring project(const QString &name, int ageSeconds = 0)
    {
        const QString path = tmp.filePath("projects/" + name);
        testenv::writeFile(path, "<project/>");
        QFile f(path);
        // QFile sets a file time only on an open file. ReadWrite keeps the content that was just
        // written.
        f.open(QIODevice::ReadWrite);
        // Explicit times make the order by date independent of how fast the files are created.
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
        return path.toStdWString();
    }
    QString listPath() const { return tmp.filePath("root/config/projectlist.xml"); }
    QByteArray listText() const { return testenv::readFile(listPath()); }

    testenv::TempDir tmp;
};

// Keeps the list order, so one comparison checks both which entries there are and where they
// stand.
std::vector<std::wstring> paths(const std::list<ProjectListEntry> &entries)
{
    std::vector<std::wstring> out;
    for (const auto &e : entries) out.push_back(e.path);
    return out;
}

} // namespace

TEST_F(RecentProjectsTest, SavedProjectsGoFirstAndAnUnchangedSaveWritesNothing)
{
    const std::wstring a = project("a.vlprj"), b = project("b.vlprj");
    updateProjectListEntry(a, L"ta.jpg");
    updateProjectListEntry(b, L"tb.jpg");
    std::list<ProjectListEntry> entries;
    readProjectList(entries);
    // b was saved last, so it stands before a.
    EXPECT_EQ(paths(entries), (std::vector<std::wstring>{b, a}));

    // Any write would replace this text, so finding it again proves that the file was left alone.
    // Entry a is second in the list at this point, and saving it with the same thumbnail still
    // writes nothing.
    testenv::writeFile(listPath(), "sentinel");
    updateProjectListEntry(a, L"ta.jpg");
    EXPECT_EQ(listText(), "sentinel");
    updateProjectListEntry(a, L"ta2.jpg");
    EXPECT_TRUE(listText().contains("ta2.jpg"));
}

TEST_F(RecentProjectsTest, FirstSaveOfAProcessKeepsTheOtherEntries)
{
    const std::wstring a = project("a.vlprj"), b = project("b.vlprj"), c = project("c.vlprj");
    testenv::writeFile(listPath(), QString("<projects><proj thumbnail=\"t\">%1</proj><proj>%2</proj></projects>")
                                       .arg(QString::fromStdWString(a), QString::fromStdWString(b))
                                       .toUtf8());
    updateProjectListEntry(c, L"");
    // The new entry goes first and the two from the file follow in their old order. A save that
    // did not read the file first would lose them.
    EXPECT_EQ(paths(recentProjectCacheSnapshot()), (std::vector<std::wstring>{c, a, b}));
    EXPECT_TRUE(listText().contains("b.vlprj"));
}

TEST_F(RecentProjectsTest, ReadingDropsMissingProjectsAndOtherNodes)
{
    const std::wstring a = project("a.vlprj");
    // Only the first node survives: the second is not a proj element, and the third names a file
    // that does not exist.
    testenv::writeFile(listPath(),
                       QString("<projects><proj>%1</proj><other>x</other><proj thumbnail=\"t\">%2</proj></projects>")
                           .arg(QString::fromStdWString(a), tmp.filePath("gone.vlprj"))
                           .toUtf8());
    std::list<ProjectListEntry> entries;
    readProjectList(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().thumbnail, L""); // no attribute: empty
}

TEST_F(RecentProjectsTest, MalformedFileGivesAnEmptyList)
{
    // Neither element is closed, so the XML cannot be parsed. The reader must return normally with
    // no entries.
    testenv::writeFile(listPath(), "<projects><proj>");
    std::list<ProjectListEntry> entries;
    readProjectList(entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(RecentProjectsTest, RecordsAreSortedByModificationTime)
{
    const std::wstring old = project("Old.vlprj", 3600), fresh = project("fresh.vlprj", 10),
                       upper = project("FRESH.vlprj", 60);
    // Saved in this order, the list itself runs old, upper, fresh. The records must come out the
    // other way round, by ages of 10, 60 and 3600 seconds, so list order cannot pass for sorting.
    updateProjectListEntry(fresh, L"");
    updateProjectListEntry(upper, L""); // differs only in case: its own entry
    updateProjectListEntry(old, L"thumb.jpg");

    std::vector<RecentProjectRecord> records;
    loadRecentProjects(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, L"fresh.vlprj");
    EXPECT_EQ(records[1].name, L"FRESH.vlprj");
    EXPECT_EQ(records[2].name, L"Old.vlprj");
    EXPECT_EQ(records[2].thumbnail, L"thumb.jpg");
    EXPECT_EQ(QString::fromStdWString(records[0].date),
              QFileInfo(QString::fromStdWString(fresh)).lastModified().toString("yyyy-MM-dd  hh:mm:ss"));
}

TEST_F(RecentProjectsTest, PathWithoutSlashIsItsOwnName)
{
    // The entry below is a bare file name, which is resolved against the current folder, so the
    // test has to be in the folder that holds the file.
    ASSERT_TRUE(tmp.enter());
    testenv::writeFile(tmp.filePath("plain.vlprj"), "x");
    updateProjectListEntry(L"plain.vlprj", L"");
    std::vector<RecentProjectRecord> records;
    loadRecentProjects(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, L"plain.vlprj");
}

TEST_F(RecentProjectsTest, RemovingEntriesAndProjects)
{
    const std::wstring a = project("a.vlprj"), b = project("b.vlprj");
    updateProjectListEntry(a, L"");
    updateProjectListEntry(b, L"");
    testenv::writeFile(listPath(), "sentinel");
    removeProjectListEntry(tmp.filePath("unknown.vlprj").toStdWString());
    EXPECT_EQ(listText(), "sentinel"); // nothing removed, nothing written

    // Takes the project file off the disk as well as the entry off the list.
    EXPECT_TRUE(removeProject(a));
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(a)));
    EXPECT_EQ(paths(recentProjectCacheSnapshot()), std::vector<std::wstring>{b});

    // A folder that cannot be removed is reported, not thrown; the entry is gone all the same.
    QDir().mkpath(tmp.filePath("busy.vlprj/inner"));
    // This project is a folder with another folder inside, so it cannot be deleted the way a
    // single file is.
    const std::wstring busy = tmp.filePath("busy.vlprj").toStdWString();
    updateProjectListEntry(busy, L"");
    std::string error;
    EXPECT_FALSE(removeProject(busy, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(paths(recentProjectCacheSnapshot()), std::vector<std::wstring>{b});
}

TEST_F(RecentProjectsTest, SaverThreadAndReaderDoNotRace)
{
    std::vector<std::wstring> projects;
    // All files exist before the thread starts, so the two threads share only the list, not the
    // making of projects.
    for (int i = 0; i < 20; ++i) projects.push_back(project(QString("p%1.vlprj").arg(i)));
    std::atomic<bool> done{false};
    std::thread saver([&] {
        // The thumbnail changes from t0 to t4 over the rounds, so each of the 100 saves has
        // something new to store.
        for (int round = 0; round < 5; ++round)
            for (const auto &p : projects) updateProjectListEntry(p, L"t" + std::to_wstring(round));
        done = true;
    });
    while (!done) {
        std::vector<RecentProjectRecord> records;
        loadRecentProjects(records);
        // A reader may see a list that is still growing, but more than 20 records would mean a
        // project was entered twice.
        EXPECT_LE(records.size(), projects.size());
    }
    saver.join();
    // After the join nothing changes the list any more, so the count must be exact.
    EXPECT_EQ(recentProjectCacheSnapshot().size(), projects.size());
}
