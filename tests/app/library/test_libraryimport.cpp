/*
 * Runs imports, reloads and thumbnail requests on the library panel and checks that the tree, the
 * element library, the commands sent out and the thumbnail workers agree. The path is the same
 * throughout: media files are written to disk, they enter the library through the panel or through
 * ZvElementManager, and workers then fill in pictures and sizes. Thumbnails arrive later through
 * the event loop, so results are read once the panel is idle. Commands gather in the fixture's
 * sent list, which a test has to clear before it can judge a later step alone.
 */
#include "librarytestsupport.h"

#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"
#include "app/library/medialibrarywidget.h"
#include "app/library/thumbnailworkers.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace librarytest;

TEST_F(LibraryTest, FilesImportedIntoAFolderAreAnnouncedOnceEachTopLevelFilesNever)
{
    makeFixtureFiles();
    panel->reloadLibrary();
    FBaseTreeWidget *tree = panel->materialTree();

    // "Add local folder" with a folder row current: the folder goes inside it.
    panel->newFolder();
    ASSERT_EQ(rowName(tree, tree->currentItem()), "folder1");
    // The hook returns a fixed path where a user would pick a folder, so the import runs
    // unattended.
    panel->hooks().chooseFolder = [this] { return media("A"); };
    panel->addLocalFolder();
    ASSERT_TRUE(waitIdle());
    // Brackets hold a folder's children. Subfolders stand ahead of files, so B comes before
    // a1.png, and C before b1.png.
    EXPECT_EQ(treeShape(tree), "folder1[A[B[C[c1.png] b1.png] a1.png a2.png]]");
    EXPECT_EQ(modelShape(), treeShape(tree));

    const auto announced = sentWith("sendelementfileinfo");
    // One import call gives four commands, one for each file. The folders A, B and C cause none.
    ASSERT_EQ(announced.size(), 4u);
    QStringList files;
    for (const QJsonObject &command : announced) {
        const QJsonObject params = command.value("params").toObject();
        EXPECT_EQ(params.value("port").toInt(), 55555);
        const QJsonArray list = params.value("elements").toArray();
        ASSERT_EQ(list.size(), 1);
        files.append(list.first().toObject().value("filename").toString());
    }
    // Sorting keeps the check independent of the order in which the commands went out.
    files.sort();
    EXPECT_EQ(files, QStringList({"a1.png", "a2.png", "b1.png", "c1.png"}));

    // Files at the top level: rows and thumbnails, no announcement.
    sent.clear();
    panel->hooks().chooseFiles = [this](const QStringList &) { return QStringList{media("top.png"), media("clip.mp4")}; };
    panel->addLocalMaterial(true);
    ASSERT_TRUE(waitIdle());
    // The list was cleared just before this import, so an empty result speaks for these two files
    // and not for the four above.
    EXPECT_TRUE(sentWith("sendelementfileinfo").empty());
    EXPECT_EQ(treeShape(tree), "folder1[A[B[C[c1.png] b1.png] a1.png a2.png]] top.png clip.mp4");

    // The same files again at the top level add nothing.
    panel->addLocalMaterial(true);
    // Waiting before the comparison gives a late duplicate row the time to appear and fail the
    // test.
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(modelShape(), "folder1[A[B[C[c1.png] b1.png] a1.png a2.png]] top.png clip.mp4");
    EXPECT_EQ(treeShape(tree), modelShape());

    // Every row shows its picture and no element is still busy.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (tree->isFolderItem(*it)) continue;
        const MaterialList *row = tree->rowWidget(*it);
        ASSERT_NE(row, nullptr);
        // A movie is the loading animation. No movie together with a picture means that the
        // thumbnail has taken its place.
        EXPECT_EQ(row->movie(), nullptr) << rowName(tree, *it);
        EXPECT_FALSE(row->picture().isNull()) << rowName(tree, *it);
        EXPECT_FALSE(panel->thumbnailWorkers()->isBusy(tree->elementOfItem(*it)));
    }
    const MaterialList *video = tree->rowWidget(rowNamed(tree, "clip.mp4"));
    EXPECT_EQ(video->resolutionText(), "320*240");
}

TEST_F(LibraryTest, ALargeFolderArrivesInBatchesWithProgress)
{
    // The numbers are padded to three digits, and the last argument changes with i: i = 7 writes
    // p007.png with 0x102037.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(writePicture(media(QString("many/p%1.png").arg(i, 3, 10, QLatin1Char('0'))), 64, 48, 0x102030 + i));
    panel->reloadLibrary();
    // The spy has to be in place before the import starts, or early progress reports would be
    // missed.
    QSignalSpy progress(panel.get(), &mediaLibraryWidget::importProgress);
    panel->importPaths({media("many")}, nullptr, false);
    ASSERT_TRUE(waitIdle());
    bool partial = false;
    // The arguments are read as done and total. A report such as (120, 300) counts as partial,
    // while (0, 300) and (300, 300) do not.
    for (const QList<QVariant> &args : progress)
        partial = partial || (args.at(0).toInt() > 0 && args.at(0).toInt() < args.at(1).toInt());
    EXPECT_TRUE(partial) << "no progress before the end";
    ASSERT_FALSE(progress.isEmpty());
    // A first argument of 0 closes the run, which is why the loop above asks for more than 0.
    EXPECT_EQ(progress.last().at(0).toInt(), 0); // the end
    ASSERT_EQ(panel->materialTree()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->materialTree()->topLevelItem(0)->childCount(), 300);
    // Files inside an imported folder are announced with that folder's id.
    const auto announced = sentWith("sendelementfileinfo");
    ASSERT_EQ(announced.size(), 300u);
    // The cast holds because the imported folder is the only top-level entry.
    const auto folder = std::static_pointer_cast<ZvFolderElement>(ZvElementManager::GetInstance().m_Collections.front());
    EXPECT_EQ(announced.front().value("params").toObject().value("targetid").toString(),
              QString::fromStdWString(folder->guid()));
}

TEST_F(LibraryTest, ASecondThumbnailRequestForABusyElementJoinsTheRunningTask)
{
    ASSERT_TRUE(writePicture(media("one.png")));
    std::shared_ptr<ZvElement> element;
    // This puts the element straight into the library without the panel, so it has no row until
    // the reload. A result of 0 means success.
    ASSERT_EQ(ZvElementManager::GetInstance().addLibraryMediaFile(media("one.png").toStdWString(), element, nullptr), 0);
    panel->reloadLibrary(); // starts the first task
    // The test depends on this state: with an idle element the next request would start a task of
    // its own and nothing could be joined.
    ASSERT_TRUE(panel->thumbnailWorkers()->isBusy(element));
    QSignalSpy shown(panel.get(), &mediaLibraryWidget::show_thumbnail);
    panel->startThumbnailTask(panel->materialTree(), element, true, true, QStringLiteral("f"));
    ASSERT_TRUE(waitIdle());
    // The extra 50 ms gives a wrongly started second task the chance to report, which would raise
    // the count above 1.
    QTest::qWait(50);
    EXPECT_EQ(shown.count(), 1);
    // The joined request's announcement is kept.
    EXPECT_EQ(sentWith("sendelementfileinfo").size(), 1u);
}

TEST_F(LibraryTest, ThumbnailsLandInTheirRowsWhileTheLayoutSwitches)
{
    // Pictures at the top level and in a folder, and a video whose picture an outside
    // program makes, so that the switching overlaps both kinds of worker.
    ZvElementManager &library = ZvElementManager::GetInstance();
    for (int i = 0; i < 60; ++i) {
        const QString path = media(QString("s/p%1.png").arg(i));
        ASSERT_TRUE(writePicture(path, 400, 300, 0x204060 + i * 3));
        std::shared_ptr<ZvElement> element;
        ASSERT_EQ(library.addLibraryMediaFile(path.toStdWString(), element, nullptr), 0);
    }
    ASSERT_TRUE(writeVideo(media("clip.mp4")));
    std::shared_ptr<ZvElement> video;
    ASSERT_EQ(library.addLibraryMediaFile(media("clip.mp4").toStdWString(), video, nullptr), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(writePicture(media(QString("F/f%1.png").arg(i, 2, 10, QLatin1Char('0'))), 400, 300, 0x602040 + i));
    ZvElementManager::FolderPtr folder;
    ASSERT_EQ(library.addLibraryPathsGuarded(media("F").toStdWString(), folder, nullptr), 0);

    panel->show();
    panel->reloadLibrary();
    // Work must still be pending at this point, or the switching below would overlap with nothing.
    ASSERT_GT(panel->thumbnailWorkers()->busyCount(), 0);
    // Switch back and forth until the last thumbnail is shown.
    QElapsedTimer waited;
    waited.start();
    // The loop runs until the workers are done, but at least six times, so quick workers do not
    // cut the switching short.
    for (int switches = 0; !panel->isIdle() || switches < 6; ++switches) {
        panel->on_pushButton_show_clicked();
        // The wait runs the event loop, which lets finished thumbnails reach their rows between
        // two switches.
        QTest::qWait(5);
        ASSERT_LT(waited.elapsed(), 300000) << "thumbnails still awaited: " << panel->thumbnailWorkers()->busyCount();
    }
    FBaseTreeWidget *tree = panel->materialTree();
    // How many switches took place depends on the speed of the workers, so either layout may be
    // showing. One more click settles it on the compact one.
    if (!tree->isCompactLayout()) panel->on_pushButton_show_clicked();
    ASSERT_TRUE(tree->isCompactLayout());
    // 60 pictures, the clip and the folder F make 62.
    ASSERT_EQ(tree->topLevelItemCount(), 62);
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (tree->isFolderItem(*it)) continue;
        ++rows;
        const MaterialList *row = tree->rowWidget(*it);
        ASSERT_NE(row, nullptr) << rowName(tree, *it);
        EXPECT_EQ(row->movie(), nullptr) << rowName(tree, *it);
        EXPECT_FALSE(row->picture().isNull()) << rowName(tree, *it);
        EXPECT_EQ(row->resolutionText(), row->getElement() == video ? "320*240" : "400*300") << rowName(tree, *it);
        // The row widget and the tree item each lead to an element. After all the switching both
        // must still lead to the same one.
        EXPECT_EQ(row->getElement(), tree->elementOfItem(*it));
        EXPECT_FALSE(panel->thumbnailWorkers()->isBusy(row->getElement())) << rowName(tree, *it);
    }
    // 60 pictures and the clip at the top level plus 20 pictures inside F make 81; the folder row
    // itself is skipped.
    EXPECT_EQ(rows, 81);
    EXPECT_EQ(panel->thumbnailWorkers()->busyCount(), 0);
}
