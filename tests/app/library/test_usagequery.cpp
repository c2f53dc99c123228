// The usage window of a library item: its rows, its totals, the jump a click asks for and
// the refresh.
#include "app/library/customwidget.h"
#include "tooltestsupport.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

using namespace librarytools;

namespace {

// A picture element that the scenes show whether or not a file exists.
class ShownElement : public ZvElement
{
public:
    // The path is made from the name, so elements with different names also get different paths.
    // The name itself is set separately, because the window title is checked against it.
    explicit ShownElement(const std::wstring &name) : ZvElement(2, L"/media/" + name + L".png") { setName(name); }
    int getWidth() const override { return 640; }
    int getHeight() const override { return 360; }
    bool isFileMedia() const override { return false; }
};

// The panel is declared before the window, so the window, which was handed the panel's address, is
// destroyed first. Both are built with the fixture object, which is before SetUp runs, so the
// project can only reach the window through setScheme.
class UsageQuery : public LibraryToolTest
{
protected:
    // The base SetUp has to come first: it sets the current project to null and would wipe out the
    // one installed here. The same project is given both to the global and to the window.
    void SetUp() override
    {
        LibraryToolTest::SetUp();
        scheme = std::make_shared<ZvScheme>();
        setCurScheme(scheme);
        window.setPanel(&panel);
        window.setScheme(scheme);
    }

    // Each zone gets the same rectangle, so two zones with one element differ by their guid. The
    // zone is returned for the tests that compare that guid with a row.
    static ZvZonePtr place(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvElement> &e)
    {
        return scene->addZone(e, ZvAreaRect(0, 0, 10, 10, 1), 1, scene->getCanvasType(), false, false, L"");
    }

    // Reads the first column from top to bottom, so a comparison checks the order of the rows as
    // well as their texts.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window.usageModel()->rowCount(); ++i) texts << window.usageModel()->item(i)->text();
        return texts;
    }
    // The user role holds the guid and a number joined by a comma. The number is 0 for a zone on
    // the real-time canvas, 1 for one on the pre-compilation canvas and 2 for a program, where the
    // guid is the program's own.
    QString rowData(int row) const { return window.usageModel()->item(row)->data(Qt::UserRole).toString(); }
    // The label is found by its object name, so the name label_3 in the window has to stay in step
    // with this lookup; the table below depends on its name in the same way.
    QString total() const { return window.findChild<QLabel *>("label_3")->text(); }
    QTableView *table() const { return window.findChild<QTableView *>("tableView"); }

    std::shared_ptr<ZvScheme> scheme;
    FakePanel panel;
    CustomWidget window;
};

TEST_F(UsageQuery, AnUnusedElementListsNothing)
{
    auto element = std::make_shared<ShownElement>(L"Harbour");
    window.setElement(element);
    EXPECT_EQ(window.windowTitle(), "Citation query-Harbour");
    EXPECT_EQ(total(), "Total 0 terms");
    EXPECT_EQ(window.usageModel()->rowCount(), 0);
    EXPECT_EQ(window.usageModel()->horizontalHeaderItem(0)->text(), "Name");

    // Without a project the window still opens, with nothing in it.
    setCurScheme(nullptr);
    // Both the global project and the window's own pointer are cleared, so no project is left for
    // the query to find.
    window.setScheme(nullptr);
    window.setElement(element);
    EXPECT_EQ(total(), "Total 0 terms");
    // An empty pointer keeps what is shown.
    window.setElement(nullptr);
    EXPECT_EQ(window.windowTitle(), "Citation query-Harbour");
}

TEST_F(UsageQuery, ZonesAndProgramsAreRowsThatJumpToTheirPlace)
{
    auto element = std::make_shared<ShownElement>(L"Harbour");
    const ZvZonePtr first = place(scheme->getRealScence(), element);
    // A zone with a different element lies between the two wanted ones. It must not add a row, or
    // the total would be 5 instead of 4.
    place(scheme->getRealScence(), std::make_shared<ShownElement>(L"Other"));
    const ZvZonePtr second = place(scheme->getRealScence(), element);
    const ZvZonePtr onPre = place(scheme->getPreScence(), element);
    scheme->addScenceGroup(L"Main");
    auto intro = scheme->copyScence(scheme->getPreScence(), L"Intro", L"");
    // The copied scene is emptied before the element is placed, so the program holds it exactly
    // once whatever the copy brought along from the pre-compilation canvas.
    intro->removeAllZones();
    place(intro, element);
    // The scene that pasteProgram returns replaces the copy, because row 3 is checked against the
    // guid of the scene that is in the project.
    intro = scheme->pasteProgram(L"", intro, L"Main", nullptr, L"");
    ASSERT_TRUE(intro);

    window.setElement(element);
    EXPECT_EQ(total(), "Total 4 terms");
    EXPECT_EQ(rowTexts(), QStringList({"Real-time canvas", "Real-time canvas", "Pre-compilation canvas", "[Main] Intro"}));
    EXPECT_EQ(rowData(0), QString::fromStdWString(first->guid) + ",0");
    EXPECT_EQ(rowData(1), QString::fromStdWString(second->guid) + ",0");
    EXPECT_EQ(rowData(2), QString::fromStdWString(onPre->guid) + ",1");
    EXPECT_EQ(rowData(3), QString::fromStdWString(intro->getGuid()) + ",2");

    // The slots are called directly, without mouse events. Each call must split the row data
    // again: the text "guid,2" of row 3 reaches the panel as the pair of guid and 2.
    window.on_tableView_clicked(window.usageModel()->index(3, 0));
    window.on_tableView_doubleClicked(window.usageModel()->index(2, 0));
    ASSERT_EQ(panel.locations.size(), 2u);
    EXPECT_EQ(panel.locations[0], std::make_pair(QString::fromStdWString(intro->getGuid()), 2));
    EXPECT_EQ(panel.locations[1], std::make_pair(QString::fromStdWString(onPre->guid), 1));
    EXPECT_EQ(table()->currentIndex().row(), 3) << "a click makes its row current";
}

TEST_F(UsageQuery, RefreshAndStaleRowsFollowTheProject)
{
    auto element = std::make_shared<ShownElement>(L"Harbour");
    const ZvZonePtr kept = place(scheme->getRealScence(), element);
    const ZvZonePtr removed = place(scheme->getRealScence(), element);
    window.setElement(element);
    ASSERT_EQ(window.usageCount(), 2);

    scheme->getRealScence()->removeZone(removed, false);
    // A click on the row of the removed zone jumps nowhere; the list is made again instead.
    window.on_tableView_clicked(window.usageModel()->index(1, 0));
    EXPECT_TRUE(panel.locations.empty());
    EXPECT_EQ(window.usageCount(), 1);
    EXPECT_EQ(rowData(0), QString::fromStdWString(kept->guid) + ",0");

    // The new zone joins the one that was kept, so the refresh button has to bring the total from
    // 1 to 2.
    place(scheme->getPreScence(), element);
    window.on_pushButton_2_clicked();
    EXPECT_EQ(total(), "Total 2 terms");
}

// The second window has a project and one row, so the indexes clicked are valid and the panel is
// the one thing it lacks. The test passes when both calls return and the fixture's panel, which
// belongs to the other window, has recorded nothing.
TEST_F(UsageQuery, ClicksWithoutPanelDoNothing)
{
    auto element = std::make_shared<ShownElement>(L"Harbour");
    place(scheme->getRealScence(), element);
    CustomWidget alone;
    alone.setScheme(scheme);
    alone.setElement(element);
    alone.on_tableView_clicked(alone.usageModel()->index(0, 0));
    alone.on_tableView_doubleClicked(alone.usageModel()->index(0, 0));
    EXPECT_TRUE(panel.locations.empty());
}

} // namespace
