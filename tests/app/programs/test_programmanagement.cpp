// The program management panel on a small project: names, groups and pages, the edits
// with the commands they send, the notices of other clients, dragging tiles, playing
// and the play marks, and the menus' zone entries.
#include "../recordingsink.h"

#include "app/programs/fbaselistwidget.h"
#include "app/programs/groupbutton.h"
#include "app/programs/programlist.h"
#include "app/programs/programmanagementwidget.h"
#include "app/programs/programnoticepanels.h"
#include "app/programs/scrolllabel.h"
#include "app/common/zvmenu.h"
#include "net/clientcommandtable.h"
#include "support/testenvironment.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUuid>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

// Names and guids are wide strings in the project and QString in the panel and the commands;
// converting them lets the tests compare the two directly.
QString q(const std::wstring &text)
{
    return QString::fromStdWString(text);
}

// Counts from zero by walking the list, and does not check the end: n must be smaller than the
// list's size.
std::shared_ptr<ZvScence> nth(const ZvScheme::ScenceList &list, int n)
{
    auto it = list.begin();
    std::advance(it, n);
    return *it;
}

// Gives a test a fresh project, a shown panel on it and a sink that records the commands. An edit
// can then be checked in three places that have to agree: the tiles, the project's own group and
// the commands sent. Programs added through the helper bypass the panel, so a test calls
// loadProgramGroups before it looks at tiles.
class ProgramPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath("bin"));
        // The workspace is pointed into the temporary directory before the panel is built and
        // before a test touches the project.
        InitWorkspaceFolders(dir.widePath("bin/"), dir.widePath("root/"));
        installEngineHooks();
        // The canvas type is shared by the whole process and decides which canvas a played program
        // goes to; 0 is the real-time one. It is set here and again in TearDown because a test may
        // switch it.
        setCurrentCanvasType(0);
        setCurScheme(scheme);
        std::list<std::wstring> names;
        scheme->getScenceGroupNames(names);
        // A new project already holds one group, and the tests rely on it; on an empty list front
        // would be undefined.
        first = names.front();
        panel = std::make_unique<programManagementWidget>();
        // The sink goes in before the project, so a command sent while the groups load would be
        // recorded too.
        panel->setCommandSink(sink);
        panel->setScheme(scheme);
        panel->resize(900, 400);
        // A child widget reports isVisible only when its ancestors are shown, and the tests check
        // the name editor and the scrolling name that way.
        panel->show();
    }
    void TearDown() override
    {
        // The panel goes first, while its project is still the current one. Installing null then
        // drops the notice panels, whose callback reads the panel member of this fixture and must
        // not outlive it.
        panel.reset();
        ZvCommandPanels::install(nullptr);
        setCurScheme(nullptr);
        setCurrentCanvasType(0);
    }
    std::shared_ptr<ZvScence> addProgram(const std::wstring &group, const QString &name)
    {
        // Puts the program into the project alone; no command goes out and no tile appears until
        // the panel loads its groups again.
        return scheme->newProgramFromCanvas(group, name.toStdWString(), L"");
    }
    QStringList tileNames(const QString &group)
    {
        QStringList out;
        FBaseListWidget *list = panel->groupList(group);
        // Row 0 is the "Save Program" tile, so programs start at row 1. A group whose list has not
        // been built gives a null list and therefore an empty result, not a crash.
        for (int row = 1; list && row < list->count(); ++row) out << q(list->tileAt(row)->program()->getName());
        return out;
    }
    QStringList projectNames(const std::wstring &group)
    {
        QStringList out;
        // Reads the order straight from the project, so that comparing it with tileNames shows
        // whether list and project moved together.
        for (const auto &program : scheme->getScenceGroup(group)) out << q(program->getName());
        return out;
    }
    QStringList numbers(const QString &group)
    {
        QStringList out;
        FBaseListWidget *list = panel->groupList(group);
        // The number on a tile is its place in the list, not the number in its name, so after any
        // edit it should run 1, 2, 3 without gaps.
        for (int row = 1; list && row < list->count(); ++row) out << list->tileAt(row)->numberText();
        return out;
    }
    void selectRow(int row)
    {
        panel->currentList()->setCurrentRow(row);
        // Whether setCurrentRow also selects the row depends on the list's selection mode, so the
        // item is selected explicitly as well. Rows count the "Save Program" tile: row 1 is the
        // first program.
        panel->currentList()->item(row)->setSelected(true);
    }

    // Members are destroyed in reverse order, so the directory, declared first, outlives the
    // project, the sink and the panel.
    testenv::TempDir dir;
    std::shared_ptr<ZvScheme> scheme = std::make_shared<ZvScheme>();
    std::wstring first;
    RecordingSink sink;
    std::unique_ptr<programManagementWidget> panel;
};

} // namespace

TEST_F(ProgramPanel, NewNamesTakeTheFirstFreeNumber)
{
    addProgram(first, "Program 1");
    addProgram(first, "Program 3");
    panel->loadProgramGroups();
    // With 1 and 3 taken the gap at 2 is used; once that is filled, the next free number is 4.
    EXPECT_EQ(panel->nextProgramName(), "Program 2");
    panel->createProgram();
    EXPECT_EQ(panel->nextProgramName(), "Program 4");
    // One command for three programs: the two put in through the helper sent none.
    ASSERT_EQ(sink.methods(), QStringList{"addscence"});
    EXPECT_EQ(sink.params(0).value("scencename").toString(), "Program 2");
    EXPECT_EQ(sink.params(0).value("groupname").toString(), q(first));
    // The new program goes to the end whatever its number, so the names read 1, 3, 2 while the
    // badges below read 1, 2, 3.
    EXPECT_EQ(tileNames(q(first)), (QStringList{"Program 1", "Program 3", "Program 2"}));
    EXPECT_EQ(numbers(q(first)), (QStringList{"1", "2", "3"}));

    scheme->addScenceGroup(L"Program Group1");
    scheme->addScenceGroup(L"Program Group2");
    // Groups follow the same rule as programs: 1 and 2 are taken, so the new one is number 3, and
    // it becomes the current group.
    panel->insertButton()->click();
    std::list<std::wstring> names;
    scheme->getScenceGroupNames(names);
    EXPECT_EQ(q(names.back()), "Program Group3");
    EXPECT_EQ(panel->currentGroup(), "Program Group3");
    EXPECT_EQ(sink.sent.size(), 1) << "group edits send nothing";
}

TEST_F(ProgramPanel, GroupPagesHoldTheFirstGroupAndSixMore)
{
    for (int i = 1; i <= 6; ++i) scheme->addScenceGroup(QStringLiteral("G%1").arg(i).toStdWString());
    panel->loadProgramGroups();
    EXPECT_EQ(panel->pageCount(), 1) << "seven groups fit one page";
    EXPECT_TRUE(panel->forthButton()->isHidden());
    EXPECT_TRUE(panel->backButton()->isHidden());

    // This is the eighth group. The first one appears on both pages, so seven others are shared
    // out at six to a page, which makes two pages.
    scheme->addScenceGroup(L"G7");
    addProgram(L"G7", "Far away");
    panel->loadProgramGroups();
    EXPECT_EQ(panel->pageCount(), 2);
    EXPECT_EQ(panel->groupRow()->count(), 7);
    // On page 1 the forth button is off and the back button on, and on page 2 the back button is
    // off. In this panel it is the back button that leads to the later page.
    EXPECT_FALSE(panel->forthButton()->isEnabled());
    EXPECT_TRUE(panel->backButton()->isEnabled());
    // Locating a program of a group on page 2 shows that page with its group current.
    const auto far = scheme->getScenceGroup(L"G7").front();
    ASSERT_TRUE(panel->selectProgram(q(far->getGuid())));
    EXPECT_EQ(panel->currentPage(), 2);
    // Page 2 holds the first group again and G7.
    EXPECT_EQ(panel->groupRow()->count(), 2);
    auto *button = qobject_cast<GroupButton *>(panel->groupRow()->itemWidget(panel->groupRow()->currentItem()));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->groupName(), "G7");
    EXPECT_FALSE(panel->backButton()->isEnabled());
    // A guid that belongs to no program gives false.
    EXPECT_FALSE(panel->selectProgram(QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

TEST_F(ProgramPanel, CopyCutPasteDeleteAndRenameSendTheirCommands)
{
    // Each program's row is its place counted from 1, so A to D are rows 1 to 4. The rows chosen
    // below refer to the order as it stands after the edits before them.
    for (const char *name : {"A", "B", "C", "D"}) addProgram(first, name);
    panel->loadProgramGroups();
    const QString group = q(first);

    // Copy B and paste before D: a clone with a new name and guid; a second paste does nothing.
    selectRow(2);
    panel->slot_CopyScence();
    selectRow(4);
    panel->slot_PasteScence();
    // The clone goes in before row 4, which was D. Its name comes from the numbering of new
    // programs: none of A to D is numbered, so it is "Program 1".
    EXPECT_EQ(tileNames(group), (QStringList{"A", "B", "C", "Program 1", "D"}));
    EXPECT_EQ(projectNames(first), tileNames(group));
    ASSERT_EQ(sink.methods(), QStringList{"addscence"});
    EXPECT_EQ(sink.params(0).value("scencename").toString(), "Program 1");
    EXPECT_NE(sink.params(0).value("id").toString(), q(scheme->getScenceGroup(first).front()->getGuid()));
    // Pasting uses up the clipboard, which is why the second paste changes nothing and the count
    // of commands stays at 1.
    EXPECT_TRUE(panel->clipboardEmpty());
    panel->slot_PasteScence();
    EXPECT_EQ(sink.sent.size(), 1);

    // Cut the first and paste it on the same group's third tile: before that tile, in
    // the list as in the project, keeping its guid, with an empty name in the command.
    const std::wstring guidA = scheme->getScenceGroup(first).front()->getGuid();
    selectRow(1);
    panel->slot_CutScence();
    // Row 3 is C. Taking A out of row 1 shifts the rest up, and the paste still has to land before
    // C and not before whatever now stands in row 3.
    selectRow(3);
    panel->slot_PasteScence();
    EXPECT_EQ(tileNames(group), (QStringList{"B", "A", "C", "Program 1", "D"}));
    EXPECT_EQ(projectNames(first), tileNames(group));
    EXPECT_EQ(numbers(group), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(sink.lastParams().value("id").toString(), q(guidA));
    EXPECT_EQ(sink.lastParams().value("scencename").toString(), "");

    // Delete renumbers at once and sends one "removescence".
    sink.sent.clear();
    // Row 2 is A after the move above, so the command below must carry guidA.
    selectRow(2);
    panel->slot_DeleteScence();
    EXPECT_EQ(tileNames(group), (QStringList{"B", "C", "Program 1", "D"}));
    EXPECT_EQ(numbers(group), (QStringList{"1", "2", "3", "4"}));
    ASSERT_EQ(sink.methods(), QStringList{"removescence"});
    EXPECT_EQ(sink.lastParams().value("scences").toArray().first().toObject().value("id").toString(), q(guidA));
    EXPECT_EQ(sink.lastParams().value("groupname").toString(), group);

    // Rename in place: "scencebasechange", also for an unchanged name.
    sink.sent.clear();
    selectRow(1);
    // F2 goes to the panel, which opens the editor in the selected tile; row 1 is B.
    QTest::keyClick(panel.get(), Qt::Key_F2);
    ProgramList *tile = panel->currentList()->tileAt(1);
    ASSERT_TRUE(tile->nameEditor()->isVisible());
    tile->nameEditor()->setText("Opening");
    // Emitting the signal commits the rename without depending on the keyboard focus of the test
    // window.
    emit tile->nameEditor()->editingFinished();
    EXPECT_EQ(q(tile->program()->getName()), "Opening");
    ASSERT_EQ(sink.methods(), QStringList{"scencebasechange"});
    EXPECT_EQ(sink.lastParams().value("scencename").toString(), "Opening");
    // The editor is opened and closed with its text untouched, and a second command is still
    // expected.
    tile->startRename();
    emit tile->nameEditor()->editingFinished();
    EXPECT_EQ(sink.methods(), (QStringList{"scencebasechange", "scencebasechange"}));
}

TEST_F(ProgramPanel, CutIntoAnotherGroupMovesTheProgramAndItsCount)
{
    for (const char *name : {"A", "B"}) addProgram(first, name);
    scheme->addScenceGroup(L"Other");
    for (const char *name : {"X", "Y", "Z"}) addProgram(L"Other", name);
    panel->loadProgramGroups();
    const std::wstring guidA = scheme->getScenceGroup(first).front()->getGuid();
    selectRow(1);
    panel->slot_CutScence();
    // Item 1 of the group row is the second group. The cut program has to stay on the clipboard
    // while another group becomes current.
    panel->on_listWidget_group_itemClicked(panel->groupRow()->item(1));
    ASSERT_EQ(panel->currentGroup(), "Other");
    // Row 3 is Z, so A is expected between Y and Z.
    selectRow(3);
    panel->slot_PasteScence();
    EXPECT_EQ(tileNames("Other"), (QStringList{"X", "Y", "A", "Z"}));
    EXPECT_EQ(projectNames(L"Other"), tileNames("Other"));
    // The source group is no longer shown, but its list, numbers and count label must follow as
    // well: B moves up to number 1 and the label reads "(1)".
    EXPECT_EQ(tileNames(q(first)), (QStringList{"B"}));
    EXPECT_EQ(numbers(q(first)), (QStringList{"1"}));
    EXPECT_EQ(q(nth(scheme->getScenceGroup(L"Other"), 2)->getGuid()), q(guidA));
    auto *firstButton = qobject_cast<GroupButton *>(panel->groupRow()->itemWidget(panel->groupRow()->item(0)));
    EXPECT_TRUE(firstButton->countLabel()->text() == "(1)");
}

TEST_F(ProgramPanel, GroupsRenameUniquelyAndTheFirstCannotBeDeleted)
{
    scheme->addScenceGroup(L"Shows");
    scheme->addScenceGroup(L"Extras");
    scheme->addScenceGroup(L"Extras_1");
    panel->loadProgramGroups();
    // Looks the button up again on each call, because the widget in a row may have been replaced
    // since the last one.
    auto button = [this](int row) {
        return qobject_cast<GroupButton *>(panel->groupRow()->itemWidget(panel->groupRow()->item(row)));
    };
    // "Extras" and "Extras_1" are both in use, so the suffix goes on to 2. The name that results
    // has to reach both the project and the button.
    panel->slot_RenameGroup("Shows", "Extras", button(1));
    std::list<std::wstring> names;
    scheme->getScenceGroupNames(names);
    EXPECT_EQ(q(*std::next(names.begin())), "Extras_2");
    EXPECT_EQ(button(1)->groupName(), "Extras_2");

    // The first group is never deleted; deleting the last shows the one before it.
    panel->slot_GroupMenu(0, 0);
    EXPECT_EQ(panel->groupRow()->count(), 4);
    // The first argument is the row and action 0 deletes. Row 3 is "Extras_1", the last of four,
    // so three groups remain and "Extras" in row 2 becomes current.
    panel->slot_GroupMenu(3, 0);
    names.clear();
    scheme->getScenceGroupNames(names);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(panel->currentGroup(), "Extras");
}

TEST_F(ProgramPanel, NoticesOfOtherClientsFollowWithoutSending)
{
    for (const char *name : {"A", "B", "C"}) addProgram(first, name);
    // This group is never made current, so its programs exist in the project while the panel has
    // no list of tiles for them.
    scheme->addScenceGroup(L"Unseen");
    addProgram(L"Unseen", "U");
    panel->loadProgramGroups();
    // Notices reach the panel through these callbacks. The panel is looked up when it is needed,
    // so after TearDown has reset it the callback gives null and not a dangling pointer.
    ZvCommandPanels::install(std::make_shared<ProgramNoticePanels>(
        [] { return nullptr; }, [this] { return panel.get(); }));
    ClientCommandTable table;
    QList<QJsonObject> answers;
    table.setSender([&answers](const QJsonObject &m) { answers << m; });
    // Wraps method and parameters into the message form and hands it to the table directly, so a
    // notice has taken effect by the time the next line checks it.
    auto notice = [&table](const QString &method, const QJsonObject &params) {
        table.dispatch(QString(), QJsonObject{{"method", method}, {"params", params}});
    };

    const QString newGuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    notice("addscencenotify", {{"id", newGuid}, {"groupname", "Unseen"}, {"scencename", "peer"}});
    EXPECT_TRUE(scheme->findScence(newGuid.toStdWString()));
    EXPECT_EQ(tileNames(q(first)).size(), 3) << "the shown group gets no tile";
    // A guid that is no proper one, or one in use, makes nothing.
    notice("addscencenotify", {{"id", "../../evil"}, {"groupname", "Unseen"}, {"scencename", "x"}});
    notice("addscencenotify", {{"id", newGuid}, {"groupname", "Unseen"}, {"scencename", "x"}});
    // The two are U and the peer's program; the two refused notices added nothing.
    EXPECT_EQ(scheme->getScenceGroup(L"Unseen").size(), 2u);

    // A removal in a group whose list was never built still reaches the project.
    const QString unseen = q(scheme->getScenceGroup(L"Unseen").front()->getGuid());
    notice("removescencenotify", {{"scences", QJsonArray{QJsonObject{{"id", unseen}}}}, {"groupname", "Unseen"}});
    EXPECT_FALSE(scheme->findScence(unseen.toStdWString()));

    // This is a copy of the group's list, so the indexes below still mean A, B and C whatever the
    // notices do to the project.
    const auto programs = scheme->getScenceGroup(first);
    const QString a = q(nth(programs, 0)->getGuid()), b = q(nth(programs, 1)->getGuid()), c = q(nth(programs, 2)->getGuid());
    // An empty target means the end of the group. The ids are sent as A, B and come out behind C
    // as B, A. This notice takes bare ids, while the removal above takes objects with an id field.
    notice("movescencenotify", {{"groupname", q(first)}, {"targetid", ""}, {"scences", QJsonArray{a, b}}});
    EXPECT_EQ(tileNames(q(first)), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(projectNames(first), tileNames(q(first)));
    EXPECT_EQ(numbers(q(first)), (QStringList{"1", "2", "3"}));

    notice("scencebasechangenotify", {{"id", c}, {"scencename", "Renamed"}});
    EXPECT_EQ(tileNames(q(first)).first(), "Renamed");
    // An unknown guid is ignored, so the names stay as they were.
    notice("scencebasechangenotify", {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"scencename", "?"}});
    EXPECT_EQ(tileNames(q(first)), (QStringList{"Renamed", "B", "A"}));

    // A program put on the real-time canvas by another client: its tile shows it.
    notice("scenceactionnotify", {{"id", b}, {"type", "0"}, {"action", "1"}});
    EXPECT_EQ(panel->groupList(q(first))->tileAt(2)->playState, 1);
    EXPECT_TRUE(panel->groupList(q(first))->tileAt(2)->scrollingName()->isVisible());
    EXPECT_EQ(panel->groupList(q(first))->tileAt(1)->playState, 0);
    EXPECT_TRUE(sink.sent.isEmpty()) << "notices send nothing back";
}

TEST_F(ProgramPanel, DraggingATileMovesItsProgramAndSendsMovescence)
{
    for (const char *name : {"A", "B", "C", "D", "E"}) addProgram(first, name);
    panel->loadProgramGroups();
    FBaseListWidget *list = panel->currentList();
    // The drops below are aimed by the tiles' positions, which need a window that is really shown
    // and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QString group = q(first);
    // Stands in for a mouse drag: selects a tile, prepares its drag data and drops at a point in
    // the left or right half of another tile. The half decides between before and after. A failed
    // ASSERT leaves just this lambda, not the test.
    auto drop = [list](int fromRow, int onRow, bool leftHalf) {
        QCoreApplication::processEvents();
        // An earlier drop has changed the rows, so the layout is brought up to date before
        // visualItemRect is asked; stale positions would aim at the wrong tile.
        list->doItemsLayout();
        list->setCurrentRow(fromRow); // the press selects the tile
        ASSERT_FALSE(list->prepareDrag(list->item(fromRow)).isEmpty());
        const QRect r = list->visualItemRect(list->item(onRow));
        const QPoint at(leftHalf ? r.x() + 5 : r.right() - 5, r.center().y());
        list->dropAt(at);
    };
    // The first tile on the left half of the last tile: before it.
    drop(1, 5, true);
    EXPECT_EQ(tileNames(group), (QStringList{"B", "C", "D", "A", "E"}));
    EXPECT_EQ(projectNames(first), tileNames(group));
    EXPECT_EQ(numbers(group), (QStringList{"1", "2", "3", "4", "5"}));
    ASSERT_EQ(sink.methods(), QStringList{"movescence"});
    // The target is the program before which the tile was put. That is E, still the last of the
    // group after the move.
    EXPECT_EQ(sink.lastParams().value("targetid").toString(), q(scheme->getScenceGroup(first).back()->getGuid()));
    EXPECT_EQ(sink.lastParams().value("groupname").toString(), group);
    // Moved tiles are new widgets that work: their play button still plays.
    EXPECT_TRUE(list->tileAt(4)->isVisible());
    EXPECT_EQ(q(list->tileAt(4)->program()->getName()), "A");
    // The right half of the last tile: to the end, with an empty target.
    drop(1, 5, false);
    // Row 1 is B by now; dropped behind E it becomes the last.
    EXPECT_EQ(tileNames(group), (QStringList{"C", "D", "A", "E", "B"}));
    EXPECT_EQ(projectNames(first), tileNames(group));
    EXPECT_EQ(sink.lastParams().value("targetid").toString(), "");
    // The "Save Program" tile neither drags nor takes drops.
    EXPECT_TRUE(list->prepareDrag(list->item(0)).isEmpty());
    sink.sent.clear();
    // Row 2 is a program that can be dragged, so it is the drop on row 0 that has to be refused.
    drop(2, 0, true);
    EXPECT_TRUE(sink.sent.isEmpty());
    EXPECT_EQ(tileNames(group), (QStringList{"C", "D", "A", "E", "B"}));

    // Row 2 is D, and the command must name the program that the tile holds now.
    list->tileAt(2)->playButton()->click();
    EXPECT_EQ(sink.methods(), QStringList{"scenceaction"});
    EXPECT_EQ(sink.lastParams().value("id").toString(), q(list->tileAt(2)->program()->getGuid()));
}

TEST_F(ProgramPanel, PlayingMarksTheTileForTheEditedCanvas)
{
    for (const char *name : {"A", "B"}) addProgram(first, name);
    panel->loadProgramGroups();
    FBaseListWidget *list = panel->currentList();
    // Double-clicking plays the program on the canvas being edited, type 0 here. It also marks it
    // as used, which turns the number badge grey.
    panel->on_listWidget_program_itemDoubleClicked(list->item(1));
    ASSERT_EQ(sink.methods(), QStringList{"scenceaction"});
    EXPECT_EQ(sink.lastParams().value("type").toString(), "0");
    EXPECT_EQ(sink.lastParams().value("action").toString(), "1");
    EXPECT_EQ(list->tileAt(1)->playState, 1);
    EXPECT_TRUE(list->tileAt(1)->program()->isUsed());
    EXPECT_TRUE(list->tileAt(1)->numberBadge()->styleSheet().contains("#888C8E"));

    setCurrentCanvasType(1);
    panel->on_listWidget_program_itemDoubleClicked(list->item(2));
    EXPECT_EQ(sink.lastParams().value("type").toString(), "1");
    // The state tells the canvases apart: 1 for the real-time canvas, 2 for the other one.
    EXPECT_EQ(list->tileAt(2)->playState, 2);
    // Both canvases show A: the real-time canvas wins.
    panel->on_listWidget_program_itemDoubleClicked(list->item(1));
    EXPECT_EQ(list->tileAt(1)->playState, 1);

    // Clearing the usage marks turns the badges blue again and keeps the play marks.
    ZvMenu *menu = panel->buildEmptyTileMenu();
    // The entry is found by its data value, which does not depend on the menu's wording, and
    // triggered without opening the menu. The caller owns the menu and deletes it.
    for (QAction *action : menu->actions())
        if (action->data().toInt() == 2) action->trigger();
    delete menu;
    EXPECT_TRUE(list->tileAt(1)->numberBadge()->styleSheet().contains("#1E90FF"));
    EXPECT_EQ(list->tileAt(1)->playState, 1);
}

TEST(ScrollingName, ANameThatFitsStandsWholeAndALongerOneRunsRoundWhole)
{
    QWidget tile;
    tile.resize(300, 60);
    // The label belongs to the tile, which deletes it at the end of the test.
    auto *name = new ScrollLabel(&tile);
    name->setGeometry(10, 10, 120, 30);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));

    // A short name shows whole however long it plays.
    name->setText("Program 1");
    // The picture taken before any step is the measure: forty steps later the label must still
    // look exactly like it.
    const QImage still = name->grab().toImage();
    for (int i = 0; i < 40; ++i) name->advance();
    EXPECT_EQ(name->grab().toImage(), still) << "a name that fits does not run";

    // A long one runs, and comes round to its start once its whole width has passed.
    name->setText("The second part of the evening programme");
    const QImage start = name->grab().toImage();
    name->advance();
    EXPECT_NE(name->grab().toImage(), start);
    int steps = 1;
    // The first step has already moved the offset away from 0, so the loop ends on the return to
    // the start. The limit of 2000 keeps a label that never comes round from hanging the test.
    while (name->offset() != 0 && steps < 2000) {
        name->advance();
        ++steps;
    }
    // Needing more steps than the text is pixels wide shows that the run did not start over
    // halfway through the name.
    EXPECT_GT(steps, name->fontMetrics().horizontalAdvance(name->text())) << "every part of the name passed by";
    EXPECT_EQ(name->grab().toImage(), start);
}
