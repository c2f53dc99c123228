// Opening, saving and creating projects.
#include "projecttestsupport.h"

#include "support/killwhilewriting.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/projectfolder.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/librarytransaction.h"
#include "zvrender/project/projecttaskpool.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <boost/property_tree/ptree.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <future>
#include <stdexcept>
#include <vector>

using namespace projecttest;
namespace pt = boost::property_tree;

namespace {

// Fixture for loading and saving through real files. Besides the returned project, a load changes
// shared state: the element library, the collections and projectFolder. The tests therefore check
// these next to the project, and compare file bytes to show what a save did or did not touch.
class OpenSave : public ProjectTest
{
protected:
    // The full fixture copied to folder/file, returning its path.
    QString placeFixture(const QString &folder, const QString &file, const QString &fixture = "full.vlprj")
    {
        QDir().mkpath(folder);
        const QString path = folder + "/" + file;
        // Tests work on a copy, so saving a project does not change the fixture in the data
        // folder.
        testenv::writeFile(path, testenv::readFile(dataFile(fixture)));
        return path;
    }

    // Compares the full path exactly, so a test has to pass the same spelling that the save
    // recorded.
    bool listed(const std::wstring &file)
    {
        for (const ProjectListEntry &entry : recentProjectCacheSnapshot())
            if (entry.path == file) return true;
        return false;
    }
};

TEST_F(OpenSave, LoadTakesFolderAndNameFromTheFilePath)
{
    struct Case
    {
        QString folder;
        QString file;
        const wchar_t *name;
    };
    // Just the last suffix is cut off: expo.old.zvproj gives expo.old. The dot in the folder
    // old.shows must not be taken for a suffix when the file itself has none.
    const Case cases[] = {{tmp.filePath("shows"), "expo.vlprj", L"expo"},
                          {tmp.filePath("old.shows"), "expo", L"expo"},
                          {tmp.filePath("shows"), "expo.old.zvproj", L"expo.old"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = placeFixture(c.folder, c.file);
        const auto scheme = ZvScheme::LoadProject(wide(path));
        ASSERT_NE(scheme, nullptr);
        // The stored folder ends in a slash, and the shared projectFolder gets the same text.
        EXPECT_EQ(scheme->getPath(), wide(c.folder + "/"));
        EXPECT_EQ(scheme->getName(), c.name);
        EXPECT_EQ(projectFolder, wide(c.folder + "/"));
    }
    const QString log = debugLogText(root());
    EXPECT_TRUE(log.contains("LoadProject :" + tmp.filePath("shows") + "/expo.vlprj------"));
    EXPECT_TRUE(log.contains("After assignment - Path: " + tmp.filePath("shows") + "/"));
    EXPECT_TRUE(log.contains("After assignment - Name: expo"));
}

TEST_F(OpenSave, PackedMediaResolveAgainstTheFileFolder)
{
    const QString folder = tmp.filePath("pack");
    QDir().mkpath(folder);
    // The element names a path that does not exist and a packed name in exPath. The packed name
    // wins and becomes sources/g.png beside the project file. That file is not created here
    // either, so the path is built without needing it.
    testenv::writeFile(folder + "/show.vlprj",
                       "<project><elements><element type=\"2\" path=\"/gone/a.png\" exPath=\"g.png\" "
                       "guid=\"5e1ec7b1-1111-4222-8333-0000000a00b1\" width=\"1\" height=\"1\" frames=\"1\"/>"
                       "</elements></project>");
    const auto scheme = ZvScheme::LoadProject(wide(folder + "/show.vlprj"));
    ASSERT_NE(scheme, nullptr);
    ASSERT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.front()->getPath(), wide(folder + "/sources/g.png"));
}

TEST_F(OpenSave, ProjectWithoutFolderLoadsButIsNeverWrittenSomewhereElse)
{
    // The temporary folder becomes the working directory, so the bare file name in the load below
    // is found.
    ASSERT_TRUE(tmp.enter());
    placeFixture(tmp.path(), "expo.vlprj");
    const auto scheme = ZvScheme::LoadProject(L"expo.vlprj");
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->getPath(), L"");
    EXPECT_EQ(scheme->getName(), L"expo");
    const QByteArray before = testenv::readFile(tmp.filePath("expo.vlprj"));
    // A bare name leaves the project without a folder. Saving has to fail then, not fall back on
    // the working directory, where the file it was loaded from lies.
    EXPECT_FALSE(scheme->SaveProject());
    EXPECT_EQ(testenv::readFile(tmp.filePath("expo.vlprj")), before);
    EXPECT_TRUE(debugLogText(root()).contains("SaveProject failed"));
}

TEST_F(OpenSave, FailedLoadsLeaveTheOpenProjectAndItsLibraryUntouched)
{
    const QString open = placeFixture(tmp.filePath("open"), "open.vlprj");
    const auto current = ZvScheme::LoadProject(wide(open));
    ASSERT_NE(current, nullptr);
    setCurScheme(current);
    // Copies of the lists hold the same element pointers. Comparing them later shows that the
    // objects themselves stayed, not that equal ones were loaded again.
    const auto library = ZvElementManager::GetInstance().m_Collections;
    const auto lists = CollectionRegistry::instance().collections();
    ASSERT_FALSE(library.empty());
    ASSERT_FALSE(lists.empty());

    const QByteArray full = testenv::readFile(dataFile("full.vlprj"));
    QByteArray deep;
    for (int i = 0; i < 70; ++i) deep += "<element type=\"0\">";
    const struct
    {
        const char *name;
        QByteArray bytes;
    } damaged[] = {
        {"truncated after the library", full.left(full.indexOf("<current>") + 40)},
        {"not XML", "this is no project"},
        {"empty", ""},
        {"nested too deeply", "<project><elements>" + deep + "</project>"},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.name);
        const QString path = tmp.filePath("bad/broken.vlprj");
        QDir().mkpath(tmp.filePath("bad"));
        testenv::writeFile(path, d.bytes);
        EXPECT_EQ(ZvScheme::LoadProject(wide(path)), nullptr);
        // LoadProjectByName takes the project's text and not a path, so the same damaged bytes go
        // through the second way in as well.
        EXPECT_EQ(ZvScheme::LoadProjectByName(QString::fromUtf8(d.bytes).toStdWString()), nullptr);
        EXPECT_EQ(getCurScheme(), current);
        EXPECT_EQ(ZvElementManager::GetInstance().m_Collections, library);
        EXPECT_EQ(CollectionRegistry::instance().collections(), lists);
        // projectFolder still points at the open project. Otherwise its media would be looked up
        // beside the broken file.
        EXPECT_EQ(projectFolder, wide(tmp.filePath("open/")));
    }
    EXPECT_EQ(ZvScheme::LoadProject(wide(tmp.filePath("nothing/here.vlprj"))), nullptr);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections, library);
    const QString log = debugLogText(root());
    EXPECT_TRUE(log.contains("LoadProject :" + tmp.filePath("nothing/here.vlprj") + "------"));
    EXPECT_EQ(log.count("After assignment - Path:"), 1); // only the good load got that far
}

TEST_F(OpenSave, ReaderThatFailsHalfwayPutsTheLibraryBack)
{
    pt::wptree caption;
    caption.put(L"<xmlattr>.type", L"6");
    caption.put(L"<xmlattr>.guid", L"5e1ec7c1-1111-4222-8333-0000000a00c1");
    auto kept = createElementFromXml(caption);
    ASSERT_NE(kept, nullptr);
    // This element stands for the library of the project that is open while another one is read.
    ZvElementManager::GetInstance().m_Collections.push_back(kept);
    const auto before = ZvElementManager::GetInstance().m_Collections;
    const auto listsBefore = CollectionRegistry::instance().collections();
    {
        // What the reader does with a tree whose later node throws.
        LibraryTransaction library;
        pt::wptree elements;
        // add_child copies the node and returns a reference to the copy, so the new guid does not
        // reach caption.
        elements.add_child(L"element", caption).put(L"<xmlattr>.guid", L"5e1ec7c2-1111-4222-8333-0000000a00c2");
        library.replaceLibrary().loadLibraryFromXml(elements);
        library.replaceCollections();
        EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
        // The size is still 1 but the element is another one, so the library was exchanged and not
        // added to.
        EXPECT_NE(ZvElementManager::GetInstance().m_Collections.front(), kept);
        library.rollback();
    }
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections, before);
    {
        LibraryTransaction unfinished; // an exception unwinding past the reader
        // The transaction ends without commit or rollback. Its destructor has to put the old
        // library back.
        unfinished.replaceLibrary();
    }
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections, before);
    {
        LibraryTransaction done;
        done.replaceLibrary();
        // After commit the replacement stays, here an empty library. The collections were not
        // replaced in this transaction, so they are unchanged.
        done.commit();
    }
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
    EXPECT_EQ(CollectionRegistry::instance().collections(), listsBefore);
}

TEST_F(OpenSave, LoadsRunOnTheProjectPoolAndOneAtATime)
{
    const QString path = placeFixture(tmp.filePath("pool"), "show.vlprj");
    const Qt::HANDLE gui = QThread::currentThreadId();
    // The lambda uses path and gui by reference, so both futures are waited for before the test
    // leaves this scope.
    auto first = runProjectTask([&] {
        EXPECT_NE(QThread::currentThreadId(), gui);
        return ZvScheme::LoadProject(wide(path));
    });
    auto second = runProjectTask([&] { return ZvScheme::LoadProject(wide(path + ".missing")); });
    EXPECT_NE(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    // One thread is what makes tasks run one at a time and in the order they were handed in.
    // Raising the number would break both.
    EXPECT_EQ(projectTaskPool().maxThreadCount(), 1);

    // Tasks never overlap, run in their order, and a failure reaches its future only.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> order;
    std::vector<std::future<void>> tasks;
    for (int i = 0; i < 8; ++i) {
        tasks.push_back(runProjectTask([&, i] {
            // fetch_add returns the value before the addition, so anything but 0 means another
            // task is still inside. The short sleep keeps each task inside long enough for an
            // overlap to show.
            if (inside.fetch_add(1) != 0) overlapped = true;
            QThread::msleep(2);
            // The vector has no lock of its own; it relies on the tasks not overlapping.
            order.push_back(i);
            inside.fetch_sub(1);
        }));
    }
    auto failing = runProjectTask([]() -> int { throw std::runtime_error("damaged"); });
    for (auto &task : tasks) task.get();
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The pool still takes and runs work after a task has thrown.
    EXPECT_EQ(runProjectTask([] { return 7; }).get(), 7);
}

TEST_F(OpenSave, ReceivedProjectGoesIntoTheDataRootUnderOneFileName)
{
    struct Case
    {
        const wchar_t *nameAttribute;
        const wchar_t *name;
    };
    // Of a name with separators the last part is kept, for forward and backward slashes alike:
    // ../../.config/autostart/x becomes x. Where nothing usable is left, as with "/", ".." or no
    // name at all, the project is called 123.
    const Case cases[] = {{L" name=\"Studio\"", L"Studio"},
                          {L"", L"123"},
                          {L" name=\"../../.config/autostart/x\"", L"x"},
                          {L" name=\"..\\\\..\\\\evil\"", L"evil"},
                          {L" name=\"/\"", L"123"},
                          {L" name=\"..\"", L"123"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.nameAttribute).toStdString());
        const auto scheme =
            ZvScheme::LoadProjectByName(std::wstring(L"<?xml version=\"1.0\"?><project") + c.nameAttribute + L"/>");
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->getName(), c.name);
        // Received text has no file of its own, so the data root becomes the folder and the save
        // below writes there.
        EXPECT_EQ(scheme->getPath(), root());
        EXPECT_EQ(projectFolder, root());
        ASSERT_TRUE(scheme->SaveProject());
        EXPECT_TRUE(QFile::exists(rootFile(QString::fromWCharArray(c.name) + ".vlprj")));
    }
    EXPECT_FALSE(QFile::exists(tmp.filePath(".config/autostart/x.vlprj")));
    EXPECT_EQ(ZvScheme::LoadProjectByName(L""), nullptr);
    // Text of nothing but blanks is refused like empty text.
    EXPECT_EQ(ZvScheme::LoadProjectByName(L"   "), nullptr);
    EXPECT_TRUE(debugLogText(root()).contains("After constructor - Path: 123"));
}

TEST_F(OpenSave, SaveWritesTheFileThumbnailAndRecentEntry)
{
    const QString path = placeFixture(tmp.filePath("shows"), "expo.vlprj");
    const auto scheme = ZvScheme::LoadProject(wide(path));
    ASSERT_NE(scheme, nullptr);
    // The file is removed so that its presence after the save proves the save wrote it.
    QFile::remove(path);
    ASSERT_TRUE(scheme->SaveProject());
    // The thumbnail is named after the project's guid and kept in the data root, so it does not
    // depend on where the project file lies.
    const std::wstring thumbnail = root() + L"thumbnail/" + scheme->getGuid() + L".jpg";
    EXPECT_EQ(scheme->getThumbnailPath(), thumbnail);
    EXPECT_TRUE(listed(wide(path)));
    pt::wptree tree;
    ASSERT_TRUE(readXmlUtf8(wide(path), tree));
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.thumbnailPath"), thumbnail);
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.name"), L"expo");

    const QByteArray first = testenv::readFile(path);
    ASSERT_TRUE(scheme->SaveProject());
    // A second save without changes gives the same bytes, so nothing that varies from save to save
    // goes into the file.
    EXPECT_EQ(testenv::readFile(path), first);
    EXPECT_EQ(scheme->getThumbnailPath(), thumbnail);
    const QString log = debugLogText(root());
    EXPECT_TRUE(log.contains("SaveProject m_strPath:" + tmp.filePath("shows/")));
    EXPECT_TRUE(log.contains("SaveProject m_strSchemeName:expo"));
    EXPECT_EQ(log.count("SaveProject finished:" + path), 2);
}

TEST_F(OpenSave, FailedSaveIsReportedAndChangesNothing)
{
    // A plain file stands where the path needs a folder, so plain/sub cannot be created and the
    // save has to fail.
    testenv::writeFile(tmp.filePath("plain"), "a file, not a folder");
    ZvScheme scheme;
    scheme.setPathAndName(wide(tmp.filePath("plain/sub/")), L"show");
    EXPECT_FALSE(scheme.SaveProject());
    EXPECT_FALSE(listed(wide(tmp.filePath("plain/sub/show.vlprj"))));
    EXPECT_FALSE(debugLogText(root()).contains("SaveProject finished"));

    // Names that are not one file name are refused, never written elsewhere.
    QDir().mkpath(tmp.filePath("shows/inner"));
    // Slashes, parent steps, absolute paths and an empty name are each refused, even where the
    // resolved path would be a valid one.
    for (const wchar_t *name : {L"bad/name", L"", L"../x", L"..", L"/abs/x", L"inner/../../x"}) {
        scheme.setPathAndName(wide(tmp.filePath("shows/inner")), name);
        EXPECT_FALSE(scheme.SaveProject()) << QString::fromWCharArray(name).toStdString();
    }
    // From the folder shows/inner, the name ../x would end up here if it were simply appended to
    // the folder.
    EXPECT_FALSE(QFile::exists(tmp.filePath("shows/x.vlprj")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("x.vlprj")));
    EXPECT_FALSE(QFile::exists("/abs/x.vlprj"));

    // Save as: a failure keeps the old identity.
    scheme.setPathAndName(wide(tmp.filePath("shows/")), L"show");
    const std::wstring guid = scheme.getGuid();
    // Three different reasons to fail: a folder that cannot be created, a name that leaves the
    // folder, and no folder at all. Guid, name and path must be the old ones after each, so a new
    // identity may not remain when the write fails.
    EXPECT_FALSE(scheme.SaveProjectTo(wide(tmp.filePath("plain/sub")), L"copy"));
    EXPECT_FALSE(scheme.SaveProjectTo(wide(tmp.filePath("shows")), L"../escape"));
    EXPECT_FALSE(scheme.SaveProjectTo(L"", L"copy"));
    EXPECT_EQ(scheme.getGuid(), guid);
    EXPECT_EQ(scheme.getName(), L"show");
    EXPECT_EQ(scheme.getPath(), wide(tmp.filePath("shows/")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("escape.vlprj")));
}

TEST_F(OpenSave, SaveAsGivesANewIdentityEachTime)
{
    const QString picture = tmp.filePath("pic.png");
    ASSERT_TRUE(writePicture(picture));
    auto element = std::make_shared<RecordingElement>(wide(picture));
    element->setThumb(wide(picture));

    const QString original = placeFixture(tmp.filePath("shows"), "expo.vlprj", "empty.vlprj");
    const auto scheme = ZvScheme::LoadProject(wide(original));
    ASSERT_NE(scheme, nullptr);
    // Added after the load, because loading a project replaces the library's contents.
    ZvElementManager::GetInstance().m_Collections.push_back(element);
    const QByteArray untouched = testenv::readFile(original);
    const std::wstring oldGuid = scheme->getGuid();

    QDir().mkpath(tmp.filePath("copies"));
    // The folder is given once without and once with a closing slash. Both work, and the path in
    // the file ends in a slash either way.
    ASSERT_TRUE(scheme->SaveProjectTo(wide(tmp.filePath("copies")), L"first"));
    const std::wstring firstGuid = scheme->getGuid();
    ASSERT_TRUE(scheme->SaveProjectTo(wide(tmp.filePath("copies/")), L"second"));
    const std::wstring secondGuid = scheme->getGuid();
    // Each save under a new name gives the project another guid. The thumbnail file is named after
    // it, so the copies do not overwrite each other's pictures.
    EXPECT_NE(firstGuid, oldGuid);
    EXPECT_NE(secondGuid, firstGuid);
    EXPECT_TRUE(QFile::exists(rootFile("thumbnail/" + QString::fromStdWString(firstGuid) + ".jpg")));
    EXPECT_TRUE(QFile::exists(rootFile("thumbnail/" + QString::fromStdWString(secondGuid) + ".jpg")));
    EXPECT_EQ(testenv::readFile(original), untouched);

    pt::wptree tree;
    ASSERT_TRUE(readXmlUtf8(wide(tmp.filePath("copies/second.vlprj")), tree));
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.name"), L"second");
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.path"), wide(tmp.filePath("copies/")));
    EXPECT_EQ(tree.get<std::wstring>(L"project.<xmlattr>.guid"), secondGuid);
    EXPECT_TRUE(listed(wide(tmp.filePath("copies/first.vlprj"))));
    EXPECT_TRUE(listed(wide(tmp.filePath("copies/second.vlprj"))));
}

// ---- Saves killed halfway ----

constexpr int kKilledPrograms = 40;

// Counts the programs in the group called Empty. Returns -1 if the file cannot be read as XML and
// -2 if there is no such group, so a damaged file cannot be mistaken for a count.
int programsIn(const QString &path)
{
    pt::wptree tree;
    if (!readXmlUtf8(wide(path), tree)) return -1;
    // The group's attributes are one child node of their own, hence the subtraction of 1: a group
    // with 40 programs has 41 children. get_child throws if ScenceGroups itself is missing.
    for (const auto &group : tree.get_child(L"project.ScenceGroups"))
        if (group.second.get<std::wstring>(L"<xmlattr>.name", L"") == L"Empty") return static_cast<int>(group.second.size()) - 1;
    return -2;
}

// The writer of the kill test below, in a child process: the project as the test saved
// it (kept in "first/"; the file in "live/" may hold the extra program already), saved
// over and over into "live/", one program more in every other save.
const testenv::KillWriter projectWriter("project", [](const QString &folder) -> testenv::KillWrite {
    // The child process shares nothing with the test but the folder, so it sets up the engine
    // itself. Returning null tells the caller that there is no writer.
    if (!prepareProjectEngine(folder)) return nullptr;
    const auto scheme = ZvScheme::LoadProject(wide(folder + "/first/show.vlprj"));
    if (!scheme) return nullptr;
    // Loaded from first but redirected to live, so the file read at the start is not the one being
    // overwritten.
    scheme->setPathAndName(wide(folder + "/live"), L"show");
    const auto real = scheme->getRealScence();
    // The returned callable has to remember the added program from one call to the next. Its
    // captures are const inside the lambda, so the pointer is kept behind another shared pointer,
    // which copies of the callable share as well.
    auto extra = std::make_shared<std::shared_ptr<ZvScence>>();
    // An odd n adds the program and an even n takes it away again, so the file alternates between
    // 41 and 40 programs. An even call before the first odd one finds nothing to remove and just
    // saves.
    return [scheme, real, extra](int n) {
        if (n % 2 == 1)
            *extra = scheme->pasteProgram(L"", scheme->copyScence(real, L"Extra", L""), L"Empty", nullptr, L"");
        else if (*extra)
            scheme->removeProgram(*extra);
        return scheme->SaveProject();
    };
});

// A large project saved over and over, one program more in every other save: killed at
// any moment, the file holds one of the two, whole.
TEST_F(OpenSave, SavesKilledAtRandomMomentsLeaveAWholeProject)
{
    if (!testenv::killTestsWanted()) GTEST_SKIP() << testenv::kKillTestsSkipped;
    const auto scheme = readFixture("full.vlprj");
    ASSERT_NE(scheme, nullptr);
    const auto real = scheme->getRealScence();
    // The many copies make the file large, so that writing it takes long enough for a kill to fall
    // inside.
    for (int i = 0; i < kKilledPrograms; ++i)
        scheme->pasteProgram(L"", scheme->copyScence(real, L"P" + std::to_wstring(i), L""), L"Empty", nullptr, L"");
    const QString folder = tmp.filePath("live");
    QDir().mkpath(folder);
    scheme->setPathAndName(wide(folder), L"show");
    const QString file = folder + "/show.vlprj";
    ASSERT_TRUE(scheme->SaveProject());
    ASSERT_EQ(programsIn(file), kKilledPrograms);
    QDir().mkpath(tmp.filePath("first"));
    // The child starts from this copy, because a killed save may have left the file in live with
    // 40 or 41 programs.
    ASSERT_TRUE(QFile::copy(file, tmp.filePath("first/show.vlprj")));

    testenv::KillWhileWriting plan;
    plan.writer = QStringLiteral("project");
    plan.folder = tmp.path();
    plan.watch = folder;
    // Gives an empty text for a good file and a description for a bad one. An unreadable file
    // shows as -1 programs and fails as well.
    plan.whole = [&] {
        const int programs = programsIn(file);
        return programs == kKilledPrograms || programs == kKilledPrograms + 1
                   ? QString()
                   : QStringLiteral("the file holds %1 programs").arg(programs);
    };
    const testenv::KillReport report = testenv::killWhileWriting(plan);
    EXPECT_EQ(report.kills, plan.kills) << report.failure.toStdString();
    // The kills fall between the file's opening and its rename, not while the project's
    // text is built or the recent list written (most do, fewer on a busy machine, where
    // a kill's moment comes late).
    EXPECT_GE(report.insideWrite * 4, report.kills);
}

// ---- New project ----

class NewProject : public OpenSave
{
protected:
    void SetUp() override
    {
        // The base comes first, since it prepares what the lines below write into.
        OpenSave::SetUp();
        QDir().mkpath(tmp.filePath("source"));
        // Two stills and an animation, as the program ships them.
        writePicture(tmp.filePath("source/test1.png"));
        writePicture(tmp.filePath("source/test2.png"));
        writePicture(tmp.filePath("source/test3.png"));
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process, so the monitors would carry over into
        // later tests.
        qunsetenv("VELAMOR_FAKE_MONITORS");
        OpenSave::TearDown();
    }
};

TEST_F(NewProject, OneMonitorGivesNoDisplayAndThePictureAtItsOwnSize)
{
    // Each monitor is written as width x height + x + y, here one of 1920 by 1080 at the origin.
    qputenv("VELAMOR_FAKE_MONITORS", "1920x1080+0+0");
    // A collection left from earlier work, which creating a project has to clear away.
    CollectionRegistry::instance().createCollection({std::make_shared<RecordingElement>()}, L"old", L"");
    auto previous = std::make_shared<ZvScheme>();
    setCurScheme(previous);
    std::weak_ptr<ZvScheme> watch = previous;
    // The slot of the current project is now the one holder. The pointer expires below just if
    // newProject puts the new project there and nothing else keeps the old one.
    previous.reset();

    const auto scheme = ZvScheme::newProject(wide(tmp.filePath("new")), L"fresh");
    ASSERT_NE(scheme, nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(getCurScheme(), scheme);
    EXPECT_EQ(scheme->getPath(), wide(tmp.filePath("new/")));
    EXPECT_EQ(scheme->getName(), L"fresh");
    EXPECT_TRUE(scheme->displays.empty());
    EXPECT_TRUE(scheme->screens.empty());
    EXPECT_TRUE(CollectionRegistry::instance().collections().empty());
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 3u);

    const auto zones = scheme->getRealScence()->getDrawList();
    ASSERT_EQ(zones.size(), 1u);
    // The zone shows the library's first element, and its 64 by 48 is the size of the picture, as
    // there is no screen to fill.
    EXPECT_EQ(zones.front()->getElement(), ZvElementManager::GetInstance().m_Collections.front());
    const ZvRectValues rect = zones.front()->getRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 64u);
    EXPECT_EQ(rect.height, 48u);
    EXPECT_TRUE(scheme->getPreScence()->getDrawList().empty());
}

TEST_F(NewProject, SeveralMonitorsGiveOneDisplayAndScreenForTheFirstSecondary)
{
    // The first entry is the main monitor. The next one, 1280 by 720 at x 1920, is the one a
    // display is made for; the third gets none.
    qputenv("VELAMOR_FAKE_MONITORS", "1920x1080+0+0,1280x720+1920+0,800x600+3200+0");
    struct Case
    {
        int language;
        const wchar_t *display;
        const wchar_t *screen;
    };
    for (const Case &c : {Case{1, L"Display1", L"Screen1"}, Case{4, L"Cổng hiển thị 1", L"Màn hình1"},
                          Case{0, L"显示口1", L"屏幕1"}, Case{7, L"디스플레이 포트 1", L"화면1"}}) {
        engineLanguage = c.language;
        const auto scheme = ZvScheme::newProject(wide(tmp.filePath("new")), L"multi");
        ASSERT_EQ(scheme->displays.size(), 1u);
        ASSERT_EQ(scheme->screens.size(), 1u);
        const auto display = scheme->displays.front();
        EXPECT_EQ(display->getName(), c.display);
        EXPECT_EQ(display->getRealX(), 1920);
        EXPECT_EQ(display->getRealW(), 1280);
        EXPECT_EQ(display->getRealH(), 720);
        // The real position stays at 1920, while the rectangle in the layout starts at 0. The two
        // must not be used for each other.
        EXPECT_EQ(display->rectSnapshot().x, 0);
        EXPECT_EQ(display->rectSnapshot().width, 1280u);
        EXPECT_EQ(display->getDeviceId(), L"FAKE-2|||");
        EXPECT_TRUE(display->isLocal());
        EXPECT_EQ(scheme->screens.front()->getName(), c.screen);
        // Checks the published snapshots besides the member lists, since a new project has to
        // reach readers without an apply by the caller.
        EXPECT_EQ(scheme->getDisplays().size(), 1u);
        EXPECT_EQ(scheme->getScreens().size(), 1u);
        // The picture fills the screen.
        const auto zones = scheme->getRealScence()->getDrawList();
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(zones.front()->getRect().width, 1280u);
        EXPECT_EQ(zones.front()->getRect().height, 720u);
    }
}

TEST_F(NewProject, NoStillPictureMeansNoZone)
{
    qputenv("VELAMOR_FAKE_MONITORS", "1920x1080+0+0");
    // Without the pictures the project is still created, with an empty library and a real-time
    // scene that has no zone.
    for (const char *name : {"test1.png", "test2.png", "test3.png"}) QFile::remove(tmp.filePath("source/") + name);
    const auto scheme = ZvScheme::newProject(wide(tmp.filePath("new")), L"bare");
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
    EXPECT_TRUE(scheme->getRealScence()->getDrawList().empty());
}

} // namespace
