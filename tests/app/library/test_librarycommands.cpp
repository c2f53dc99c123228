/*
 * Drives the library panel as a user would and checks what a command leaves behind in the element
 * library, in the rows of the material tree and in the messages recorded for the peers. A fixture
 * library is loaded and its rows are built before a test starts, and the JSON record is then
 * cleared, so it holds just what the test causes. The element library is one shared instance that
 * some tests also change directly; after that the panel must reload before its rows match.
 */
#include "librarytestsupport.h"

#include "app/library/baselistwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"
#include "app/library/medialibraydeletetip.h"
#include "app/library/medialibraryform.h"
#include "app/library/medialibrarywidget.h"
#include "app/library/rename.h"
#include "app/webview/addwebsitewidget.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace librarytest;

namespace {

// Flattens params.elements[].ids[].id into one list, so the grouping of the ids is lost. Qt yields
// empty values for absent keys, and an empty command thus gives an empty list, not a failure.
QStringList deletedIds(const QJsonObject &command)
{
    QStringList ids;
    for (const QJsonValue &entry : command.value("params").toObject().value("elements").toArray())
        for (const QJsonValue &id : entry.toObject().value("ids").toArray()) ids.append(id.toObject().value("id").toString());
    return ids;
}

// Works only while the element is in the library, so tests that delete a material take its guid
// beforehand.
QString guidOf(const QString &name) { return QString::fromStdWString(elementNamed(name)->guid()); }

} // namespace

class LibraryCommands : public LibraryTest
{
protected:
    // The order matters: reloadLibrary builds the rows from the fixture, waitIdle lets pending
    // work end, and clearing the record last keeps messages caused by loading out of the tests'
    // counts.
    void SetUp() override
    {
        LibraryTest::SetUp();
        loadFixtureLibrary();
        panel->show();
        panel->reloadLibrary();
        tree = panel->materialTree();
        tree->expandAll();
        ASSERT_TRUE(waitIdle());
        sent.clear();
    }

    void select(const QStringList &names)
    {
        tree->clearSelection();
        for (const QString &name : names) {
            QTreeWidgetItem *row = rowNamed(tree, name);
            ASSERT_NE(row, nullptr) << name.toStdString();
            // The Select flag adds the row to the selection, where plain setCurrentItem would
            // replace it. With several names they all end up selected and the last one is current.
            tree->setCurrentItem(row, 0, QItemSelectionModel::Select);
        }
    }

    FBaseTreeWidget *tree = nullptr;
};

TEST_F(LibraryCommands, RenameSendsUpdateElementAndShowsTheNewName)
{
    select({"top.png"});
    QSignalSpy zoneName(panel.get(), &mediaLibraryWidget::changeAtrributeZoneName);
    panel->renameCurrentMaterial();
    auto *dialog = panel->findChild<ReName *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lineEdit()->text(), "top.png");
    dialog->lineEdit()->setText("Poster");
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_confirm"), Qt::LeftButton);
    EXPECT_EQ(methods(), QStringList({"updateelement"}));
    EXPECT_EQ(zoneName.count(), 1);
    EXPECT_EQ(tree->rowWidget(tree->currentItem())->name(), "Poster");
    EXPECT_NE(elementNamed("Poster"), nullptr);

    // OK without a change reports nothing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel->findChildren<ReName *>().isEmpty(); }, 10000));
    sent.clear();
    panel->renameCurrentMaterial();
    // The wait above makes sure the first dialog is gone; otherwise findChild could return it in
    // place of the new one.
    dialog = panel->findChild<ReName *>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_confirm"), Qt::LeftButton);
    EXPECT_TRUE(sent.empty());
}

TEST_F(LibraryCommands, DeletingAFolderSendsTheIdsOfEveryMaterialBelowIt)
{
    // Taken before the delete, as guidOf needs the elements. B holds b1.png and, in folder C below
    // it, c1.png, so entries 2 and 3 are expected; a1.png and a2.png lie outside B and must not be
    // sent.
    const QStringList below = {guidOf("a1.png"), guidOf("a2.png"), guidOf("b1.png"), guidOf("c1.png")};
    select({"B"});
    panel->deleteSelectedMaterials();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().value("method").toString(), "deleteelement");
    QStringList ids = deletedIds(sent.front());
    ids.sort();
    QStringList expected = {below.at(2), below.at(3)};
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(treeShape(tree), modelShape());
    EXPECT_EQ(rowNamed(tree, "B"), nullptr);
    EXPECT_EQ(rowNamed(tree, "c1.png"), nullptr);
}

TEST_F(LibraryCommands, AUsedMaterialStaysAndTheTipListsItsUsesTheOthersGo)
{
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    panel->setScheme(scheme);
    const auto top = elementNamed("top.png");
    // The same picture is placed once on each canvas, so it counts as used twice and the tip below
    // must have two rows.
    const auto real = scheme->getRealScence()->addZone(top, ZvAreaRect(0, 0, 100, 100, 1), 1, 0, false, false, L"");
    const auto pre = scheme->getPreScence()->addZone(top, ZvAreaRect(0, 0, 100, 100, 1), 1, 1, false, false, L"");
    ASSERT_TRUE(real && pre);
    const QString clipGuid = guidOf("clip.mp4");

    select({"top.png", "clip.mp4"});
    panel->deleteSelectedMaterials();
    EXPECT_NE(rowNamed(tree, "top.png"), nullptr);
    EXPECT_EQ(rowNamed(tree, "clip.mp4"), nullptr);
    EXPECT_NE(elementNamed("top.png"), nullptr);
    // One command, naming clip.mp4 alone: the used picture is left out of it and does not block
    // the rest of the delete.
    ASSERT_EQ(methods(), QStringList({"deleteelement"}));
    EXPECT_EQ(deletedIds(sent.front()), QStringList({clipGuid}));

    MedialibrayDeleteTip *tip = panel->deleteTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    ASSERT_EQ(tip->rowCount(), 2);
    QStringList texts;
    for (int row = 0; row < 2; ++row) texts.append(tip->model()->item(row)->text());
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Pre-compilation canvas", "Real-time canvas"}));

    // A click on a use asks to locate that zone.
    QSignalSpy located(panel.get(), &mediaLibraryWidget::get_location);
    // The row order is left open, so the real-time use is found by its text before the click.
    for (int row = 0; row < 2; ++row) {
        if (tip->model()->item(row)->text() != "Real-time canvas") continue;
        tip->on_tableView_clicked(tip->model()->index(row, 0));
    }
    ASSERT_EQ(located.count(), 1);
    EXPECT_EQ(located.first().at(0).toString(), QString::fromStdWString(real->guid));
    EXPECT_EQ(located.first().at(1).toInt(), 0);

    // A folder that holds a used material stays, without a tip entry of its own.
    tip->hide();
    sent.clear();
    ZvElementManager::FolderPtr folder;
    ZvElementManager::GetInstance().addLibraryFolder(L"Box", folder, nullptr);
    // Moves the used picture from the top level into Box in the library itself. It has to leave
    // the top-level list, or it would stand in two places; the local pointer keeps it alive in
    // between. The reload then builds the rows to match.
    ZvElementManager::GetInstance().m_Collections.remove(top);
    folder->children.push_back(top);
    panel->reloadLibrary();
    select({"Box"});
    panel->deleteSelectedMaterials();
    EXPECT_NE(rowNamed(tree, "Box"), nullptr);
    // Nothing deleted: the command of the empty list, which peers ignore.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent.front().isEmpty());
}

TEST_F(LibraryCommands, TheFourAddMenusShowTenEntriesWithTwoSeparators)
{
    // Separators become "-", so their places are compared along with the texts; ten entries and
    // two separators give a list of twelve.
    auto entriesOf = [](QMenu *menu) {
        QStringList out;
        for (QAction *action : menu->actions()) out.append(action->isSeparator() ? "-" : action->text().trimmed());
        return out;
    };
    const QStringList expected = {"Add local material", "Add local folder", "Add subtitlest", "Add office", "-",
                                  "Add site", "Add streaming media", "Add NDI network screen", "-", "New folder",
                                  "Add video capture", "Add audio capture"};
    tree->clearSelection();
    std::unique_ptr<QMenu> empty(panel->buildMaterialMenu(nullptr));
    EXPECT_EQ(entriesOf(empty.get()), expected);

    select({"top.png"});
    std::unique_ptr<QMenu> material(panel->buildMaterialMenu(nullptr));
    ASSERT_FALSE(material->actions().isEmpty());
    EXPECT_EQ(entriesOf(material->actions().first()->menu()), expected);
    QStringList top = entriesOf(material.get());
    EXPECT_EQ(top, QStringList({"Add file", "Insert folder", "-", "Delete", "Rename", "Replace", "-", "Properties",
                                "Accessing folders", "Citation query"}));
    // Separators count in the index: Delete is 3 and the second separator 6, so Properties is 7
    // and Accessing folders 8.
    EXPECT_FALSE(material->actions().at(7)->isEnabled()); // Properties
    EXPECT_TRUE(material->actions().at(8)->isEnabled());  // a picture on disk

    select({"A"});
    std::unique_ptr<QMenu> folder(panel->buildMaterialMenu(nullptr));
    EXPECT_EQ(entriesOf(folder.get()), QStringList({"Add file", "New folder", "Delete", "Rename"}));
    EXPECT_EQ(entriesOf(folder->actions().first()->menu()), expected);

    select({"A", "top.png"});
    std::unique_ptr<QMenu> several(panel->buildMaterialMenu(nullptr));
    EXPECT_EQ(entriesOf(several.get()), QStringList({"Delete"}));
}

TEST_F(LibraryCommands, AccessingFoldersNeedsALocalFileThatIsThere)
{
    // The path names no file, so the answer is no although the element itself exists. A null
    // element is also answered with no instead of being dereferenced.
    const auto web = std::make_shared<ZvImageElement>(L"/gone/away.png", 10, 10, 1);
    EXPECT_FALSE(mediaLibraryWidget::hasFileLocation(web));
    EXPECT_TRUE(mediaLibraryWidget::hasFileLocation(elementNamed("top.png")));
    EXPECT_FALSE(mediaLibraryWidget::hasFileLocation(nullptr));
}

TEST_F(LibraryCommands, DeleteKeyActsOnTheTabShown)
{
    select({"top.png"});
    // The picture stays selected in the tree while another tab is shown. On tab 2 the key must not
    // reach it, and back on tab 0 it is deleted without being selected again.
    panel->setCurrentTab(2);
    QTest::keyClick(panel.get(), Qt::Key_Delete);
    EXPECT_NE(rowNamed(tree, "top.png"), nullptr);
    EXPECT_TRUE(sent.empty());
    panel->setCurrentTab(0);
    QTest::keyClick(panel.get(), Qt::Key_Delete);
    EXPECT_EQ(rowNamed(tree, "top.png"), nullptr);
    EXPECT_EQ(methods(), QStringList({"deleteelement"}));
}

TEST_F(LibraryCommands, DeleteWithNothingSelectedSendsTheEmptyCommandOnEitherTab)
{
    const std::string before = treeShape(tree);
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        sent.clear();
        panel->setCurrentTab(tab);
        // Both trees are cleared, as the key acts on the one belonging to the tab. Unlike tab 2,
        // where nothing is sent, these tabs send an empty object even for an empty selection.
        tree->clearSelection();
        panel->compilationTree()->clearSelection();
        QTest::keyClick(panel.get(), Qt::Key_Delete);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent.front().isEmpty());
        EXPECT_EQ(treeShape(tree), before);
    }
}

TEST_F(LibraryCommands, NewFoldersAreNumberedByTheTopLevelFolders)
{
    panel->newFolder(); // one folder (A) at the top level before
    EXPECT_EQ(rowName(tree, tree->currentItem()), "folder2");
    select({"c1.png"});
    // The number is the count of top-level folders plus one, wherever the new folder goes. A and
    // folder2 make two, so the folder beside c1.png is called folder3 although it lies inside C.
    panel->insertFolderBeside();
    EXPECT_EQ(rowName(tree, tree->currentItem()), "folder3");
    EXPECT_EQ(rowName(tree, tree->currentItem()->parent()), "C");
    EXPECT_EQ(treeShape(tree), modelShape());
    EXPECT_TRUE(sent.empty());
}

TEST_F(LibraryCommands, LocatingFindsMaterialsAtAnyDepthButNeverFolders)
{
    panel->setCurrentTab(2);
    panel->locateMaterial(guidOf("c1.png"));
    EXPECT_EQ(panel->currentTab(), 0);
    EXPECT_EQ(rowName(tree, tree->currentItem()), "c1.png");
    // Resets the current row, so that a null afterwards shows the folder's guid was not followed,
    // with no leftover from c1.png.
    tree->setCurrentItem(nullptr);
    panel->locateMaterial(guidOf("A"));
    EXPECT_EQ(tree->currentItem(), nullptr);
}

TEST_F(LibraryCommands, DoubleClickReplacesTheSelectedZoneAndOnlyThenTellsThePeers)
{
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    panel->setScheme(scheme);
    const auto scene = scheme->getEditScence();
    ASSERT_NE(scene, nullptr);
    const auto zone = scene->addZone(elementNamed("top.png"), ZvAreaRect(0, 0, 100, 100, 1), 1, 0, false, true, L"");
    ASSERT_NE(zone, nullptr);
    scene->setSelectedZone(zone);

    // A folder row changes nothing.
    panel->on_treeWidget_itemDoubleClicked(rowNamed(tree, "A"), 0);
    EXPECT_TRUE(sentText.empty());

    panel->on_treeWidget_itemDoubleClicked(rowNamed(tree, "clip.mp4"), 0);
    // Peers see a replacement as two messages, the old area removed first and the new one added
    // second; the checks below fix that order.
    ASSERT_EQ(sentText.size(), 2u);
    EXPECT_NE(sentText.at(0).find(L"deletearea"), std::wstring::npos);
    EXPECT_NE(sentText.at(1).find(L"addarea"), std::wstring::npos);
    ASSERT_NE(scene->getSelectedZone(), nullptr);
}

TEST_F(LibraryCommands, AToolDropAddsTheElementAnnouncesItAndPlacesItOnTheCurrentCanvas)
{
    std::vector<std::pair<int, QPoint>> placed;
    // Records the request in a local vector instead of changing a canvas, so an empty vector means
    // that the panel did not ask for the element to be placed.
    panel->hooks().placeOnCanvas = [&](int kind, const std::shared_ptr<ZvElement> &element, const QPoint &pos) {
        EXPECT_EQ(element->getType(), ZV_ELEMENT_CLOCK);
        placed.emplace_back(kind, pos);
    };
    // No tile current: the clock joins the library only.
    panel->onToolDropped(QPoint(10, 20), 1);
    EXPECT_EQ(methods(), QStringList({"addelementnotify"}));
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(panel->currentTab(), 0);
    const auto clock = tree->elementOfItem(tree->currentItem());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getType(), ZV_ELEMENT_CLOCK);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.back(), clock);

    // The current tile is what sets this drop apart from the first one, which added the clock
    // without placing it. The canvas type is set back to 0 right after the drop, so it does not
    // carry over into later steps.
    panel->form()->listWidget_Tool->setCurrentRow(0);
    setCurrentCanvasType(1);
    panel->onToolDropped(QPoint(30, 40), 1);
    setCurrentCanvasType(0);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed.front().first, 1);
    EXPECT_EQ(placed.front().second, QPoint(30, 40));
}

TEST_F(LibraryCommands, AddSiteCountsThePagesBesideTheNewOneAndMakesAnAnnouncedPageOf800By600)
{
    // Two pages at the top level, one directly in A and one in its sub folder B.
    ZvElementManager &library = ZvElementManager::GetInstance();
    // The cast yields null for an element that is not a folder, and addPage takes null as the top
    // level, so a wrong name would add the page there.
    auto folderNamed = [](const QString &name) { return std::dynamic_pointer_cast<ZvFolderElement>(elementNamed(name)); };
    auto addPage = [&](const std::shared_ptr<ZvFolderElement> &folder) {
        ASSERT_EQ(library.addLibraryElement(createElementByType(ZV_ELEMENT_WEB), folder), 0);
    };
    addPage(nullptr);
    addPage(nullptr);
    addPage(folderNamed("A"));
    addPage(folderNamed("B"));
    panel->reloadLibrary();
    tree->expandAll();
    ASSERT_TRUE(waitIdle());
    sent.clear();

    auto openDialog = [&](bool intoFolder) -> addWebsiteWidget * {
        panel->addWebsite(intoFolder);
        // The panel does not return its dialog, so it is looked for among the application's
        // windows. Only a visible one counts, which passes over a cancelled dialog not yet
        // destroyed.
        addWebsiteWidget *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<addWebsiteWidget *>(w); dialog && dialog->isVisible()) shown = dialog;
        return shown;
    };
    struct Case
    {
        const char *name;
        const char *currentRow; // null: the top level
        QString proposed;
    };
    // The proposed number is the count of pages directly in the target plus one. The top level has
    // 2, giving Webpage3; A has 1, giving Webpage2, as the page in B below it is not counted. A
    // material row at the top level leads to the top level too, hence Webpage3.
    for (const Case &c : {Case{"top level", nullptr, "Webpage3"}, Case{"folder A", "A", "Webpage2"},
                          Case{"folder B", "B", "Webpage2"}, Case{"a material row", "top.png", "Webpage3"}}) {
        SCOPED_TRACE(c.name);
        if (c.currentRow)
            select({c.currentRow});
        else
            tree->setCurrentItem(nullptr);
        addWebsiteWidget *dialog = openDialog(c.currentRow != nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameEdit()->text(), c.proposed);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Carries out pending deleteLater calls at once, so a dialog closed that way is gone
        // before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The picture a web page shows in its row, shipped beside the program.
    QDir().mkpath(tmp.filePath("resource/tool"));
    // QFile::copy creates no directories, so the target directory is made first. The source
    // directory comes from an environment variable that must be set for this test.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/resource/tool/website.png",
                            tmp.filePath("resource/tool/website.png")));
    tree->setCurrentItem(nullptr);
    addWebsiteWidget *dialog = openDialog(false);
    ASSERT_NE(dialog, nullptr);
    dialog->urlEdit()->setText(QStringLiteral("http://127.0.0.1/page.html"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    const auto page = library.m_Collections.back();
    ASSERT_EQ(page->getType(), ZV_ELEMENT_WEB);
    // Still 3: the four cancelled dialogs added no page, so the top level had the same two as
    // before.
    EXPECT_EQ(page->getName(), L"Webpage3");
    EXPECT_EQ(page->getWidth(), 800);
    EXPECT_EQ(page->getHeight(), 600);
    const auto added = sentWith("addelementnotify");
    ASSERT_EQ(added.size(), 1u);
    const QJsonArray elements = added.front().value("params").toObject().value("elements").toArray();
    ASSERT_EQ(elements.size(), 1);
    const QJsonObject announced = elements.first().toObject();
    // Sizes travel as text; toString would give an empty string for a JSON number.
    EXPECT_EQ(announced.value("width").toString(), "800");
    EXPECT_EQ(announced.value("height").toString(), "600");
    EXPECT_EQ(announced.value("webp").toString(), "1") << "the page's picture goes as WebP";
    EXPECT_FALSE(announced.value("image").toString().isEmpty());
}

TEST_F(LibraryCommands, AGeneratedElementForAFolderWithoutACurrentRowIsDropped)
{
    const auto before = modelShape();
    tree->setCurrentItem(nullptr);
    // The first flag asks for the current folder as the target. With no current row there is none,
    // and the element is dropped, not put at the top level.
    panel->placeGeneratedElement(std::make_shared<ZvImageElement>(L"/x/web.png", 10, 10, 1), true, false);
    EXPECT_EQ(modelShape(), before);
    EXPECT_TRUE(sent.empty());

    // Into the current folder row: the element, its announcement with the folder's id, its row.
    select({"B"});
    const auto element = std::make_shared<ZvImageElement>(L"/x/web.png", 10, 10, 1);
    panel->placeGeneratedElement(element, true, false);
    ASSERT_EQ(methods(), QStringList({"addelementnotify"}));
    EXPECT_EQ(sent.front().value("params").toObject().value("targetid").toString(), guidOf("B"));
    EXPECT_EQ(rowName(tree, tree->currentItem()->parent()), "B");
    EXPECT_EQ(treeShape(tree), modelShape());
}
