/*
 * Checks the library tree from single points up to whole moves: which drop zone a point falls in,
 * what a row widget shows, how dragged rows are placed, which rows a filter leaves visible and
 * what a reload builds. The LibraryTree fixture fills the library with a small nested set, and its
 * helpers turn row names into items and points for the tree's own move methods. After a move the
 * tree's shape is compared with a written one and with the library's, so the two can neither drift
 * apart nor be wrong together. The move tables run on one tree, so each case starts from the shape
 * the case before it left.
 */
#include "librarytestsupport.h"

#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"
#include "app/library/medialibrarywidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvimageelement.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace librarytest;

namespace {

// The path points to no real file, as these tests need only names and nesting. The last part of
// the path becomes the row's name, so L"x1" gives the row x1.
std::shared_ptr<ZvElement> picture(const std::wstring &name)
{
    return std::make_shared<ZvImageElement>(L"/nowhere/" + name, 10, 10, 1);
}

// The iterator walks into children as well, so nested rows count too, unlike with
// topLevelItemCount.
int rowCount(FBaseTreeWidget *tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++count;
    return count;
}

// A top-level row has depth 0, and each parent above a row adds one.
int depthOf(QTreeWidgetItem *row)
{
    int depth = 0;
    for (; row->parent(); row = row->parent()) ++depth;
    return depth;
}

} // namespace

// In a folder row the middle line and three pixels on either side mean into: with the middle at
// 120 that is 117 to 123. A leaf row has no such band and splits at the middle, where 120 already
// counts as below.
TEST(DropZone, FolderRowsHaveAnIntoBandOfSevenPixelsLeafRowsTwoHalves)
{
    // The height of 40 makes 100 the first and 139 the last y inside the row, and the cases test
    // both edges.
    const QRect row(0, 100, 200, 40); // mid = 120
    const struct
    {
        int y;
        bool folder;
        int zone;
    } cases[] = {
        {100, true, 0}, {116, true, 0}, {117, true, 1}, {120, true, 1}, {123, true, 1}, {124, true, 2}, {139, true, 2},
        {100, false, 0}, {119, false, 0}, {120, false, 2}, {139, false, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FBaseTreeWidget::dropZone(row, QPoint(10, c.y), c.folder), c.zone) << "y " << c.y << " folder " << c.folder;
}

TEST(MaterialRow, NamesAreFoundCaseSensitivelyAndTextsKeepTheirLines)
{
    MaterialList row;
    row.setContent(":/resource/zvicon/close_24.png", "Holiday", "1*1", "00:01", true);
    EXPECT_EQ(row.nameLabel()->text(), "Holiday"); // a still icon shows the name alone
    row.setName("Holiday");
    EXPECT_EQ(row.nameLabel()->text(), "Holiday\n1*1\n00:01");
    // The result is a position counted from 0: in Holiday the d stands at 4. A name without the
    // text gives -1.
    EXPECT_EQ(row.indexOfName("day"), 4);
    EXPECT_EQ(row.indexOfName("holiday"), -1);
    // An empty text is found at 0, as with QString::indexOf, so it counts as a match and not as a
    // miss.
    EXPECT_EQ(row.indexOfName(""), 0);
    row.setContent(":/resource/zvicon/loading.gif", "x", "", "", false);
    EXPECT_NE(row.movie(), nullptr);
    EXPECT_EQ(row.iconLabel()->contentsMargins().top(), 4); // the animation sits a little lower
    // Setting a still picture has to end the animation and also take back its margin, or the
    // picture would sit too low.
    row.setThumbnail(":/resource/zvicon/loadfail.png");
    EXPECT_EQ(row.movie(), nullptr);
    EXPECT_EQ(row.iconLabel()->contentsMargins().top(), 0);
    EXPECT_FALSE(row.picture().isNull());
}

// The helpers work out drop points from the rows as shown, so the panel must be visible and its
// folders open: Qt gives no usable rectangle for a row inside a collapsed folder.
class LibraryTree : public LibraryTest
{
protected:
    // F1[x1 x2 S[y1]] a b c F2[]
    void SetUp() override
    {
        LibraryTest::SetUp();
        ZvElementManager &library = ZvElementManager::GetInstance();
        ZvElementManager::FolderPtr f1;
        ZvElementManager::FolderPtr f2;
        ZvElementManager::FolderPtr s;
        // A folder has to be added before its children, because the call fills in the pointer that
        // they name as their parent. A null parent means the top level.
        library.addLibraryFolder(L"F1", f1, nullptr);
        library.addLibraryElement(picture(L"x1"), f1);
        library.addLibraryElement(picture(L"x2"), f1);
        library.addLibraryFolder(L"S", s, f1);
        library.addLibraryElement(picture(L"y1"), s);
        for (const wchar_t *name : {L"a", L"b", L"c"}) library.addLibraryElement(picture(name), nullptr);
        library.addLibraryFolder(L"F2", f2, nullptr);
        panel->show();
        panel->reloadLibrary();
        tree = panel->materialTree();
        tree->expandAll();
        ASSERT_EQ(treeShape(tree), "F1[x1 x2 S[y1]] a b c F2[]");
    }

    // A point in the zone of the row (0 above, 1 into, 2 below).
    QPoint at(const QString &name, int zone)
    {
        const QRect r = tree->visualItemRect(rowNamed(tree, name));
        const int mid = r.y() + r.height() / 2;
        // For a row with y 100 and height 40 the three points are 101, 120 and 138. On a leaf row
        // the middle point falls in the lower half, so zone 1 means into for folders only.
        return QPoint(r.x() + 5, zone == 0 ? r.top() + 1 : zone == 1 ? mid : r.bottom() - 1);
    }

    // An empty target passes a null row and a null point, which stand for the empty space of the
    // tree. Opening the folders again afterwards keeps the rows visible for the next call of at().
    void moveOne(const QString &name, const QString &target, int zone)
    {
        QTreeWidgetItem *pressed = rowNamed(tree, name);
        QTreeWidgetItem *row = target.isEmpty() ? nullptr : rowNamed(tree, target);
        const QPoint pos = target.isEmpty() ? QPoint() : at(target, zone);
        tree->moveDraggedItem(pressed, row, pos);
        tree->finishMove({pressed});
        tree->expandAll();
    }

    void moveMany(const QStringList &names, const QString &target, int zone)
    {
        QList<QTreeWidgetItem *> rows;
        // The items are looked up before anything moves, and the order of the names is the drag
        // order.
        for (const QString &name : names) rows.append(rowNamed(tree, name));
        QTreeWidgetItem *row = target.isEmpty() ? nullptr : rowNamed(tree, target);
        const QPoint pos = target.isEmpty() ? QPoint() : at(target, zone);
        tree->moveDragItems(rows, row, pos);
        tree->finishMove(rows);
        tree->expandAll();
    }

    FBaseTreeWidget *tree = nullptr;
};

// The cases form a chain, so adding, dropping or reordering one changes the expected shapes of
// those after it.
TEST_F(LibraryTree, EverySingleMoveKeepsTreeAndLibraryInOneOrder)
{
    const struct
    {
        const char *row;
        const char *target; // "" drops on empty space
        int zone;
        const char *shape;
    } cases[] = {
        {"c", "a", 0, "F1[x1 x2 S[y1]] c a b F2[]"},
        {"c", "b", 2, "F1[x1 x2 S[y1]] a b c F2[]"},
        {"a", "b", 2, "F1[x1 x2 S[y1]] b a c F2[]"},
        {"a", "F2", 2, "F1[x1 x2 S[y1]] b c F2[] a"},         // below the last row of the top level
        {"b", "F2", 1, "F1[x1 x2 S[y1]] c F2[b] a"},          // into a folder
        {"x1", "S", 2, "F1[x2 S[y1] x1] c F2[b] a"},          // below the last child of a folder
        {"y1", "", 0, "F1[x2 S[] x1] c F2[b] a y1"},          // empty space: the end of the top level
        {"S", "b", 0, "F1[x2 x1] c F2[S[] b] a y1"},          // a folder above a row inside another folder
        {"c", "x2", 0, "F1[c x2 x1] F2[S[] b] a y1"},
        {"F2", "F1", 1, "F1[c x2 x1 F2[S[] b]] a y1"},        // a folder with its subtree into another
        {"a", "y1", 2, "F1[c x2 x1 F2[S[] b]] y1 a"},
    };
    for (const auto &c : cases) {
        // The second case, for example, starts from c a b and drops c below b, which brings back a
        // b c.
        moveOne(c.row, c.target, c.zone);
        EXPECT_EQ(treeShape(tree), c.shape) << c.row << " to " << c.target << " zone " << c.zone;
        EXPECT_EQ(modelShape(), treeShape(tree)) << c.row << " to " << c.target;
    }
    // The moved row is selected and its widget came along with its element.
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(rowName(tree, tree->selectedItems().first()), "a");
}

TEST_F(LibraryTree, EveryMultiMoveKeepsTreeAndLibraryInOneOrder)
{
    const struct
    {
        QStringList rows;
        const char *target;
        int zone;
        const char *shape;
    } cases[] = {
        {{"a", "c"}, "b", 0, "F1[x1 x2 S[y1]] a c b F2[]"},
        {{"a", "c"}, "F1", 2, "F1[x1 x2 S[y1]] a c b F2[]"}, // the row after the target is itself dragged
        {{"b", "a"}, "F2", 2, "F1[x1 x2 S[y1]] c F2[] b a"}, // drag order, at the end
        {{"x1", "b"}, "F2", 1, "F1[x2 S[y1]] c F2[x1 b] a"},
        {{"S", "y1"}, "c", 0, "F1[x2] S[y1] c F2[x1 b] a"},  // a row inside a dragged folder goes with it
        {{"c", "x2"}, "", 0, "F1[] S[y1] F2[x1 b] a c x2"},
        {{"a", "x1"}, "y1", 0, "F1[] S[a x1 y1] F2[b] c x2"},
    };
    for (const auto &c : cases) {
        // Rows land side by side in drag order and not in tree order: b and a dropped below F2 end
        // up as F2 b a, although a stood above b before.
        moveMany(c.rows, c.target, c.zone);
        EXPECT_EQ(treeShape(tree), c.shape) << c.rows.join(',').toStdString() << " to " << c.target;
        EXPECT_EQ(modelShape(), treeShape(tree)) << c.rows.join(',').toStdString() << " to " << c.target;
    }
}

TEST_F(LibraryTree, AFolderIsNeverDroppedOntoItselfOrIntoItsOwnRows)
{
    const std::string before = treeShape(tree);
    for (const char *target : {"F1", "x1", "S", "y1"}) {
        // x1, S and y1 all lie somewhere inside F1, so a drop on them would make the folder its
        // own descendant.
        EXPECT_FALSE(tree->canDropAt({rowNamed(tree, "F1")}, at(target, 1))) << target;
        // The helper does not ask canDropAt first, so the move itself has to refuse as well and
        // leave both tree and library unchanged.
        moveOne("F1", target, 1);
        EXPECT_EQ(treeShape(tree), before) << target;
        EXPECT_EQ(modelShape(), before) << target;
    }
    // S is the parent of y1, and that one row is enough to refuse the whole drag, although a lies
    // outside S.
    EXPECT_FALSE(tree->canDropAt({rowNamed(tree, "a"), rowNamed(tree, "S")}, at("y1", 0)));
    EXPECT_TRUE(tree->canDropAt({rowNamed(tree, "S")}, at("a", 0)));
}

TEST_F(LibraryTree, FilterShowsMatchesWithTheFoldersAboveThem)
{
    tree->filterByName("y1");
    QStringList shown;
    // The iterator also visits hidden rows, so the flag has to be checked on every item.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (!(*it)->isHidden()) shown.append(QString::fromStdString(rowName(tree, *it)));
    // F1 and S do not match themselves, but y1 could not be seen if a folder above it were hidden.
    EXPECT_EQ(shown, QStringList({"F1", "S", "y1"}));
    tree->filterByName("Y1"); // case-sensitive
    // Without a match the folders are hidden too.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) EXPECT_TRUE((*it)->isHidden());
    tree->filterByName("");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) EXPECT_FALSE((*it)->isHidden());
}

TEST_F(LibraryTest, ReloadShowsTheLibraryNestedAsItIsWithOneRowPerElement)
{
    loadFixtureLibrary();
    panel->reloadLibrary();
    FBaseTreeWidget *tree = panel->materialTree();
    EXPECT_EQ(rowCount(tree), 9); // A a1 a2 B b1 C c1 top clip
    EXPECT_EQ(treeShape(tree), modelShape());
    // The row lies inside A, B and C, which gives three parents.
    EXPECT_EQ(depthOf(rowNamed(tree, "c1.png")), 3);
    EXPECT_EQ(tree->columnCount(), 1);
    EXPECT_TRUE(tree->isHeaderHidden());
    ASSERT_TRUE(waitIdle());
    // A reload of a library whose thumbnails exist starts no task.
    panel->reloadLibrary();
    // Checked straight after the reload with no event loop in between, so a task that had just
    // started would still show as busy.
    EXPECT_TRUE(panel->isIdle());
    const MaterialList *big = tree->rowWidget(rowNamed(tree, "c1.png"));
    ASSERT_NE(big, nullptr);
    // The size is present without any waiting, so it comes with the element and not from a new
    // thumbnail task.
    EXPECT_EQ(big->resolutionText(), "1920*1080");
    EXPECT_EQ(big->movie(), nullptr);
}

TEST_F(LibraryTest, AnEmptyLibraryGivesAnEmptyTree)
{
    panel->reloadLibrary();
    EXPECT_EQ(panel->materialTree()->topLevelItemCount(), 0);
    EXPECT_EQ(panel->compilationTree()->topLevelItemCount(), 0);
}
