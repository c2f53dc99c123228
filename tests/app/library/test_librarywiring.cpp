// The library panel as the host of its own dialogs and as the source of drops on a real
// editing canvas: tool tiles across reloads, the play-list editor, the usage window that
// jumps to a place, and a library row dropped on the canvas becoming a zone.
#include "librarytestsupport.h"
#include "../recordingsink.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/common/dragpayload.h"
#include "app/common/lanstr.h"
#include "app/library/baselistwidget.h"
#include "app/library/customwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materialcollection.h"
#include "app/library/medialibraryform.h"
#include "app/library/medialibrarywidget.h"
#include "app/library/streamingmedia.h"
#include "app/library/toolwidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace librarytest;

namespace {

// Adds a scheme to the library fixture, for the tests that look up uses of an element or turn a
// dropped row into a zone.
class LibraryWiring : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        scheme = std::make_shared<ZvScheme>();
        // The same scheme is made current and handed to the panel, so both work on the scene that
        // the tests inspect.
        setCurScheme(scheme);
        panel->setScheme(scheme);
        loadFixtureLibrary();
        panel->reloadLibrary();
        tree = panel->materialTree();
    }

    // A missing tile or label gives an empty string, so a name check fails instead of reading
    // through a null pointer.
    QString tileName(ToolWidget *tile) const
    {
        auto *label = tile ? tile->findChild<QLabel *>(QStringLiteral("label_name")) : nullptr;
        return label ? label->text() : QString();
    }

    std::shared_ptr<ZvScheme> scheme;
    FBaseTreeWidget *tree = nullptr;
};

TEST_F(LibraryWiring, ToolTilesAreMadeAnewByEveryReloadAndKeepTheElementOfTheirLastDrop)
{
    // A reload clears the list, which deletes the tiles it shows; naming them afterwards
    // must not reach the deleted ones.
    panel->reloadLibrary();
    panel->retranslateTexts();
    BaseListWidget *list = panel->form()->listWidget_Tool;
    // SetUp has already loaded the panel once. A count of 2 after the second load shows that the
    // tiles were replaced and not added to.
    ASSERT_EQ(list->count(), 2);
    // The tiles are fetched after the reload, because pointers taken before it would point to
    // deleted widgets.
    ToolWidget *clock = panel->toolTile(0);
    ToolWidget *caption = panel->toolTile(1);
    ASSERT_TRUE(clock && caption);
    EXPECT_EQ(clock->toolKind(), 1);
    EXPECT_EQ(caption->toolKind(), 2);
    EXPECT_EQ(tileName(clock), lanStr("Clock"));
    EXPECT_EQ(tileName(caption), lanStr("Subtitle"));
    EXPECT_EQ(clock->iconPath(), ":/resource/tool/clock_48.png");

    std::shared_ptr<ZvElement> placed;
    // The hook only records the element, so the drop can be checked without a canvas. It writes to
    // the local variable above, which has to outlive the drop.
    panel->hooks().placeOnCanvas = [&](int, const std::shared_ptr<ZvElement> &element, const QPoint &) {
        placed = element;
    };
    list->setCurrentRow(1);
    panel->onToolDropped(QPoint(5, 5), 2);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getType(), ZV_ELEMENT_CAPTION);
    // The tile keeps the very element that was handed to the hook. The clock tile was not dropped
    // and stays without one.
    EXPECT_EQ(caption->element(), placed);
    EXPECT_EQ(clock->element(), nullptr);
}

TEST_F(LibraryWiring, ALibraryRowDroppedOnTheCanvasBecomesAZoneOfItsElement)
{
    // Declared before the canvas, so it is destroyed after it and remains valid as long as the
    // canvas exists.
    RecordingSink sink;
    D3DMainWidget canvas;
    canvas.canvasKind = 0;
    canvas.cursorWidget = &canvas;
    canvas.dropWidget = &canvas;
    canvas.setCommandSink(sink);
    canvas.resize(360, 320);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    canvas.onFirstShow();
    // Two presented frames show that drawing is under way before anything is dropped. The limit of
    // 60 seconds leaves room for slow start-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.framesPresented() >= 2; }, 60000));
    canvas.canvas()->fitToScreen = false;
    // As the program editor places the library's drops on its canvases.
    panel->hooks().placeOnCanvas = [&](int kind, const std::shared_ptr<ZvElement> &element, const QPoint &pos) {
        if (kind == 0) canvas.addElementAt(pos, element);
    };
    // This closes the circle: the canvas reports the drop, the panel finds the element and calls
    // the hook, and the hook places the element on the same canvas.
    QObject::connect(&canvas, &D3DWidget::itemDropped, panel.get(), &mediaLibraryWidget::onItemDropped);

    QTreeWidgetItem *row = rowNamed(tree, "top.png");
    ASSERT_NE(row, nullptr);
    // The payload below is built from a number alone, so the element has to come from the tree's
    // current row. This must be set before the drop.
    tree->setCurrentItem(row);
    const std::shared_ptr<ZvElement> element = tree->elementOfItem(row);

    std::unique_ptr<QMimeData> payload(makeLibraryRowPayload(1));
    const QPoint at(120, 100);
    // The events are sent in the order of a real drag: enter, move, drop.
    QDragEnterEvent enter(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    // Clearing the flag first means that an accepted event can only have been accepted by the
    // canvas.
    move.ignore();
    QApplication::sendEvent(&canvas, &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &drop);

    const auto zones = scheme->getRealScence()->getDrawList();
    ASSERT_EQ(zones.size(), 1u);
    // The zone must hold the library's own element and not a copy of it.
    EXPECT_EQ(zones.front()->getElement(), element);
    EXPECT_EQ(sink.methods(), QStringList{"addarea"});
    // Drawing is stopped while the canvas and its sink are both still alive.
    canvas.StopDraw();
}

TEST_F(LibraryWiring, ThePlayListEditorIsMadeOnceAndOpensForANewOrAnExistingList)
{
    panel->on_pushButton_add_Compilation_clicked();
    MaterialCollection *editor = panel->collectionEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->tree()->topLevelItemCount(), 0);
    // Hidden, so that the visibility check further down proves that editing opens the editor
    // again.
    editor->hide();

    ASSERT_TRUE(CollectionRegistry::instance().createCollection({elementNamed("top.png")}, L"Evening", L""));
    // The list was created in the registry without the panel, so its tree has to be filled again
    // before the new row exists.
    panel->reloadCompilationTree();
    FBaseTreeWidget *lists = panel->compilationTree();
    ASSERT_EQ(lists->topLevelItemCount(), 1);
    // editCollection is given no argument and works on the current row, which has to be chosen
    // first.
    lists->setCurrentItem(lists->topLevelItem(0));
    panel->editCollection();
    EXPECT_EQ(panel->collectionEditor(), editor) << "one editor, reused";
    EXPECT_TRUE(editor->isVisible());
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Evening");
    editor->hide();
}

TEST_F(LibraryWiring, TheUsageWindowJumpsToAPlaceThroughThePanel)
{
    const std::shared_ptr<ZvElement> element = elementNamed("top.png");
    ASSERT_NE(element, nullptr);
    const auto scene = scheme->getRealScence();
    // The zone is added directly to the scene, which gives the element exactly one use for the
    // query to find.
    const auto zone = scene->addZone(element, ZvAreaRect(0, 0, 10, 10, 1), 1, scene->getCanvasType(), false, false, L"");
    ASSERT_NE(zone, nullptr);

    tree->setCurrentItem(rowNamed(tree, "top.png"));
    panel->queryMaterialUsage();
    CustomWidget *window = panel->usageDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->usageCount(), 1);

    QSignalSpy located(panel.get(), &mediaLibraryWidget::get_location);
    // Calls the slot as a click on the first row would. The spy has to exist by then, as the jump
    // is announced by a signal.
    window->on_tableView_clicked(window->usageModel()->index(0, 0));
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(located.at(0).at(0).toString(), QString::fromStdWString(zone->guid));
    EXPECT_EQ(located.at(0).at(1).toInt(), 0);

    // A second query reuses the window.
    panel->queryMaterialUsage();
    // The same pointer shows that no second window was made.
    EXPECT_EQ(panel->usageDialog(), window);
    window->hide();
}

TEST_F(LibraryWiring, TheStreamEntryOpensItsDialogWithoutBlockingThePanel)
{
    // That this call returns at all is part of the test: a dialog with its own blocking loop would
    // hold it until somebody closed the window.
    panel->runMaterialMenuEntry(5);
    streamingmedia *dialog = nullptr;
    // The dialog is searched for among the application's windows, and the visibility check passes
    // over any that are not open.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<streamingmedia *>(widget); found && found->isVisible()) dialog = found;
    ASSERT_NE(dialog, nullptr);
    // The guarded pointer turns null when the dialog is deleted, while the plain one must not be
    // used after the close.
    QPointer<streamingmedia> watched(dialog);
    dialog->close();
    // The wait runs the event loop, which a deferred deletion needs before it can happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 20000)) << "a closed dialog goes";
}

} // namespace
