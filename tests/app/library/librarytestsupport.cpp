/*
 * Writes picture and video files to disk, sets up the engine state and the panel for each library
 * test, and renders trees and the model as short strings that a test can compare. SetUp creates
 * the workspace before the hooks and the panel, and the panel's senders append to the fixture's
 * records, which methods and sentWith read back. loadFixtureLibrary takes the files that
 * makeFixtureFiles wrote into the ZvElementManager singleton. That manager and CollectionRegistry
 * are shared by the whole process, so both are cleared before and after a test.
 */
#include "librarytestsupport.h"

#include "app/library/fbasetreewidget.h"
#include "app/library/medialibrarywidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <list>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace librarytest {

bool writePicture(const QString &path, int width, int height, unsigned rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QPainter painter(&image);
    // The white block covers the middle half in each direction: a 320x240 picture gets 160x120
    // white pixels starting at (80, 60), with the fill colour around them.
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::white);
    painter.end();
    // QImage::save does not create folders, and a path such as A/B/C/c1.png needs three of them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path);
}

bool writeVideo(const QString &path)
{
    // Being static, the folder and the clip in it last until the program ends, so later calls only
    // copy.
    static QTemporaryDir cache;
    const QString made = cache.filePath("clip.mp4");
    if (!QFile::exists(made)) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25",
                      "-t", "2", "-c:v", "mpeg4", made});
        // waitForFinished is also false when ffmpeg could not be started, so a machine without it
        // gets false here, not a crash.
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy refuses to overwrite, so an older file at the target has to go first.
    QFile::remove(path);
    return QFile::copy(made, path);
}

void LibraryTest::SetUp()
{
    QDir().mkpath(tmp.filePath("bin"));
    QDir().mkpath(tmp.filePath("media"));
    InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
    installEngineHooks();
    engineLanguage = 1;
    setCurrentCanvasType(0);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
    panel = std::make_unique<mediaLibraryWidget>();
    // Both senders capture this and write to vectors declared after panel, which would be
    // destroyed before it. TearDown therefore resets the panel while the vectors still exist.
    panel->setCommandSender([this](const QJsonObject &command) { sent.push_back(command); });
    panel->setCommandTextSender([this](const std::wstring &text) { sentText.push_back(text); });
    panel->resize(447, 535);
}

void LibraryTest::TearDown()
{
    // Thumbnails still being made hold their elements; the workers end with the panel.
    panel.reset();
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

// An ASSERT_ macro returns from the function it stands in, so this helper and loadFixtureLibrary
// must return void.
void LibraryTest::makeFixtureFiles()
{
    ASSERT_TRUE(writePicture(media("top.png")));
    ASSERT_TRUE(writeVideo(media("clip.mp4")));
    ASSERT_TRUE(writePicture(media("A/a1.png"), 200, 100));
    ASSERT_TRUE(writePicture(media("A/a2.png"), 100, 200));
    ASSERT_TRUE(writePicture(media("A/B/b1.png")));
    ASSERT_TRUE(writePicture(media("A/B/C/c1.png"), 1920, 1080));
}

void LibraryTest::loadFixtureLibrary()
{
    makeFixtureFiles();
    ZvElementManager &library = ZvElementManager::GetInstance();
    ZvElementManager::FolderPtr folder;
    ASSERT_EQ(library.addLibraryPathsGuarded(media("A").toStdWString(), folder, nullptr), 0);
    std::shared_ptr<ZvElement> element;
    ASSERT_EQ(library.addLibraryMediaFile(media("top.png").toStdWString(), element, nullptr), 0);
    ASSERT_EQ(library.addLibraryMediaFile(media("clip.mp4").toStdWString(), element, nullptr), 0);
}

bool LibraryTest::waitIdle(int ms)
{
    // qWaitFor keeps processing events between checks, so queued work of the panel can finish
    // during the wait.
    return QTest::qWaitFor([this] { return panel->isIdle(); }, ms);
}

QStringList LibraryTest::methods() const
{
    QStringList out;
    // A command without a method adds an empty string, which keeps the positions in step with
    // sent.
    for (const QJsonObject &command : sent) out.append(command.value("method").toString());
    return out;
}

std::vector<QJsonObject> LibraryTest::sentWith(const QString &method) const
{
    std::vector<QJsonObject> out;
    for (const QJsonObject &command : sent)
        if (command.value("method").toString() == method) out.push_back(command);
    return out;
}

std::string rowName(FBaseTreeWidget *tree, QTreeWidgetItem *row)
{
    const auto element = tree->elementOfItem(row);
    return element ? QString::fromStdWString(element->getName()).toStdString() : std::string("?");
}

namespace {

// A null parent stands for the top level. A folder without rows still prints its brackets, as
// "A[]", which tells it from a file.
std::string rowsShape(FBaseTreeWidget *tree, QTreeWidgetItem *parent)
{
    std::string out;
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *row = parent ? parent->child(i) : tree->topLevelItem(i);
        if (!out.empty()) out += ' ';
        out += rowName(tree, row);
        if (tree->isFolderItem(row)) out += '[' + rowsShape(tree, row) + ']';
    }
    return out;
}

std::string listShape(const std::list<std::shared_ptr<ZvElement>> &list)
{
    std::string out;
    for (const auto &element : list) {
        if (!out.empty()) out += ' ';
        out += QString::fromStdWString(element->getName()).toStdString();
        if (element->getType() == ZV_ELEMENT_FOLDER)
            out += '[' + listShape(std::static_pointer_cast<ZvFolderElement>(element)->children) + ']';
    }
    return out;
}

// Depth first, with an element tested before its children: of two equal names, one inside an
// earlier folder wins over a later one at the top level.
std::shared_ptr<ZvElement> findNamed(const std::list<std::shared_ptr<ZvElement>> &list, const std::wstring &name)
{
    for (const auto &element : list) {
        if (element->getName() == name) return element;
        if (element->getType() == ZV_ELEMENT_FOLDER)
            if (auto found = findNamed(std::static_pointer_cast<ZvFolderElement>(element)->children, name)) return found;
    }
    return nullptr;
}

} // namespace

std::string treeShape(FBaseTreeWidget *tree) { return rowsShape(tree, nullptr); }
std::string modelShape() { return listShape(ZvElementManager::GetInstance().m_Collections); }

QTreeWidgetItem *rowNamed(FBaseTreeWidget *tree, const QString &name)
{
    // Rows without an element are named "?", so a search for "?" finds the first of those.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (rowName(tree, *it) == name.toStdString()) return *it;
    return nullptr;
}

std::shared_ptr<ZvElement> elementNamed(const QString &name)
{
    return findNamed(ZvElementManager::GetInstance().m_Collections, name.toStdWString());
}

} // namespace librarytest
