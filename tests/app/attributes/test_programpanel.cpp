// The program panel: one row per zone of the program, refreshed in place while the zone
// list stays, rebuilt when it changes; each row's buttons and menus act on the program
// and its zone and send nothing.
#include "attributetestsupport.h"

#include "support/testenvironment.h"

#include "app/attributes/attributemanagement.h"
#include "app/attributes/mediacanvas.h"
#include "app/attributes/mediacanvasattribute.h"
#include "app/attributes/programattributewidgetbase.h"
#include "app/attributes/programwidget.h"
#include "app/common/zvmenu.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace attrtest;

namespace {

// Works the program panel inside its dock, where a table has a header row and one row per zone,
// and row buttons and menus write to the zone or the program. The constructor puts a video, an
// image and an audio zone on the canvas, makes a program from it, makes that program current,
// connects the dock and then emits the scene signal. Tests find the video in row 1 and the image
// in row 2. Some changes show at once, others after a refresh that a test calls or waits for.
class ProgramPanelTest : public ::testing::Test
{
protected:
    ProgramPanelTest()
    {
        project.addZone(videoElement());
        project.addZone(imageElement());
        project.addZone(audioElement());
        project.scheme->addScenceGroup(L"Group");
        program = project.scheme->newProgramFromCanvas(L"Group", L"Program with a long name", L"");
        // A second program gives the program menu two entries, so a test can choose one that is
        // not the first.
        project.scheme->newProgramFromCanvas(L"Group", L"Other", L"");
        project.scheme->setCurrentProgram(program);
        dock.setScheme(project.scheme);
        dock.connectSignals();
        dock.resize(460, 700);
        dock.show();
        // Emitted after connectSignals(), since a Qt signal sent before the connection exists is
        // lost to the dock. The table pointer is read after it.
        emit signalEmitterInstance->sendScenceSignal(2);
        table = dock.programWidget->mediaTable;
    }
    QList<QAction *> checked(ZvMenu *menu)
    {
        QList<QAction *> out;
        for (QAction *a : menu->actions())
            if (a->isChecked()) out << a;
        return out;
    }

    AttributeProject project;
    std::shared_ptr<ZvScence> program;
    AttributeManagement dock;
    MediaCanvasAttribute *table = nullptr;
};

TEST_F(ProgramPanelTest, RowsFollowTheProgramsZones)
{
    ASSERT_TRUE(program);
    ASSERT_EQ(table->rowCount(), 4) << "header and three zones";
    int sum = 0;
    // The qualified call names Qt's own method, whatever the derived class declares under that
    // name. The sum must equal the table's height exactly, so no row is cut off and no space is
    // left below.
    for (int i = 0; i < 4; ++i) sum += table->QTableWidget::rowHeight(i);
    EXPECT_EQ(table->height(), sum);
    EXPECT_EQ(dock.programWidget->programTable->nameLabel->toolTip(), "Program with a long name");
    EXPECT_TRUE(dock.programWidget->programTable->shortcutLabel->text().isEmpty());

    // Another end rule keeps the rows; deleting a zone rebuilds without it.
    mediaCanvas *first = table->row(1);
    program->setZoneModeEnd(first->zone, 0);
    dock.programWidget->refresh();
    EXPECT_EQ(table->row(1), first);
    QTest::mouseClick(table->row(2)->toolButton_Delete, Qt::LeftButton);
    // The click already takes the zone out of the program, leaving two. The table is counted after
    // the refresh, with the header and two zones making 3.
    EXPECT_EQ(program->getDrawList().size(), 2u);
    dock.programWidget->refresh();
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_TRUE(project.sink.sent.isEmpty());
}

TEST_F(ProgramPanelTest, RowButtonsActOnTheZone)
{
    mediaCanvas *video = table->row(1);
    mediaCanvas *image = table->row(2);
    EXPECT_FALSE(image->toolButton_Volume->isEnabled()) << "an image has no sound";
    EXPECT_TRUE(video->toolButton_Volume->isEnabled());

    QTest::mouseClick(video->toolButton_Hide, Qt::LeftButton);
    EXPECT_FALSE(video->zone->getDisplayStatus());
    QTest::mouseClick(video->toolButton_Volume, Qt::LeftButton);
    EXPECT_TRUE(video->zone->isSoundOff());
    // Read first, so the check holds whichever start mode a new zone has.
    const bool start = video->zone->getSwitchingFromTheBegining();
    QTest::mouseClick(video->toolButton_mode, Qt::LeftButton);
    EXPECT_NE(video->zone->getSwitchingFromTheBegining(), start);
}

// A row button shows the picture of the state its click left, at once for hide and
// mute, at the refresh the program's change notice brings for the start mode and for a
// mute from the context menu.
TEST_F(ProgramPanelTest, RowButtonsShowTheStateTheyLeave)
{
    // Icons have no useful comparison of their own, so both sides are rendered at 24 x 24 and
    // compared as images.
    const auto picture = [](const char *name) {
        return QIcon(QStringLiteral(":/resource/IndividualIcon/") + QLatin1String(name)).pixmap(24, 24).toImage();
    };
    const auto shows = [&](QToolButton *button, const char *name) {
        const QImage wanted = picture(name);
        // Without the null check, a missing resource and a button without an icon would both give
        // null images and count as equal.
        return !wanted.isNull() && button->icon().pixmap(24, 24).toImage() == wanted;
    };
    for (const auto &[one, other] : std::vector<std::pair<const char *, const char *>>{
             {"show_24.png", "hidden_24.png"},
             {"volume_24.png", "volumeoff_24.png"},
             {"Startfrom scratch_24.png", "continueplay_24.png"}}) {
        ASSERT_FALSE(picture(one).isNull()) << one;
        // If the two pictures of a pair were equal, shows() would accept either state and the
        // checks below would pass whatever the button did.
        ASSERT_NE(picture(one), picture(other)) << one << " and " << other << " must tell the states apart";
    }

    mediaCanvas *video = table->row(1);
    EXPECT_TRUE(shows(video->toolButton_Hide, "show_24.png"));
    EXPECT_TRUE(shows(video->toolButton_Volume, "volume_24.png"));
    QTest::mouseClick(video->toolButton_Hide, Qt::LeftButton);
    EXPECT_TRUE(shows(video->toolButton_Hide, "hidden_24.png"));
    QTest::mouseClick(video->toolButton_Hide, Qt::LeftButton);
    EXPECT_TRUE(shows(video->toolButton_Hide, "show_24.png"));
    QTest::mouseClick(video->toolButton_Volume, Qt::LeftButton);
    EXPECT_TRUE(shows(video->toolButton_Volume, "volumeoff_24.png"));

    const bool fromStart = video->zone->getSwitchingFromTheBegining();
    EXPECT_TRUE(shows(table->row(1)->toolButton_mode, fromStart ? "Startfrom scratch_24.png" : "continueplay_24.png"));
    QTest::mouseClick(video->toolButton_mode, Qt::LeftButton);
    // The row is looked up again in each poll, so a rebuild during the wait cannot leave the check
    // looking at an old row.
    EXPECT_TRUE(testenv::waitServing([&] {
        return shows(table->row(1)->toolButton_mode, fromStart ? "continueplay_24.png" : "Startfrom scratch_24.png");
    }));

    // The caller owns the menu that buildContextMenu() returns, hence the unique_ptr. Its entry is
    // found by its data value, which does not depend on position or text.
    std::unique_ptr<ZvMenu> menu(table->row(1)->buildContextMenu());
    for (QAction *a : menu->actions())
        if (a->data() == QVariant(3)) a->trigger(); // "Mute": the sound comes back
    EXPECT_TRUE(testenv::waitServing([&] { return shows(table->row(1)->toolButton_Volume, "volume_24.png"); }));
}

TEST_F(ProgramPanelTest, EndRuleMenusCheckTheChosenProgram)
{
    mediaCanvas *image = table->row(2);
    // Calling the signal stands in for opening the menu: the connected slots bring the entries up
    // to date without a popup on the screen.
    image->endModeMenu->aboutToShow();
    EXPECT_EQ(image->endModeMenu->actions().at(1)->isEnabled(), image->zone->getElement()->supportsStopLastFrame());
    ASSERT_EQ(image->programMenu->actions().size(), 2);
    QAction *other = image->programMenu->actions().at(1);
    const QVariant chosen = other->data();
    // One choice sets two things, the zone's end rule, which becomes 3, and the program's
    // specified guid, which must equal the data of the chosen entry.
    other->trigger();
    EXPECT_EQ(image->zone->getModeEnd(), 3);
    EXPECT_EQ(QString::fromStdWString(program->getSpecifyGuid()), chosen.toString());
    emit image->endModeMenu->aboutToShow();
    const QList<QAction *> ticks = checked(image->programMenu);
    // Exactly one tick, so the entry of the other program must be clear.
    ASSERT_EQ(ticks.size(), 1);
    EXPECT_EQ(ticks[0]->data(), chosen);

    // The play-end entries: data 1 loop (4), 3 stop (0), 5 next program (2).
    for (const auto &[data, modeEnd] : std::vector<std::pair<int, int>>{{1, 4}, {3, 0}, {5, 2}}) {
        // The data values start at 1 and the list at 0, so data 5 is at index 4. The last pass
        // leaves rule 2, which is why the context menu below ticks the next-program entry and not
        // the two passed earlier.
        image->endModeMenu->actions().at(data - 1)->trigger();
        EXPECT_EQ(image->zone->getModeEnd(), modeEnd) << data;
    }
    std::unique_ptr<ZvMenu> context(image->buildContextMenu());
    QStringList ticked;
    for (QAction *a : context->actions())
        if (a->isChecked()) ticked << a->text().trimmed();
    EXPECT_TRUE(ticked.contains("Go To NextProgram"));
    EXPECT_FALSE(ticked.contains("Loop Playback"));
    EXPECT_FALSE(ticked.contains("Stop Playing"));

    // The actions are made once: reopening the menu does not add any.
    const int children = image->findChildren<QAction *>().size();
    for (int i = 0; i < 5; ++i) {
        emit image->endModeMenu->aboutToShow();
        table->row(2)->refreshControls();
    }
    EXPECT_EQ(image->findChildren<QAction *>().size(), children);
}

TEST_F(ProgramPanelTest, ContextMenuMutesAndSetsTheMainFile)
{
    mediaCanvas *video = table->row(1);
    std::unique_ptr<ZvMenu> menu(video->buildContextMenu());
    QAction *mute = nullptr;
    QAction *mainFile = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->data() == QVariant(3)) mute = a;
        if (a->data() == QVariant(0)) mainFile = a;
    }
    // Both entries are dereferenced next, so the test stops here if the menu lacks either one.
    ASSERT_TRUE(mute && mainFile);
    mute->trigger();
    EXPECT_TRUE(video->zone->isSoundOff());
    mainFile->trigger();
    EXPECT_EQ(program->getMainGuid(), video->zone->guid);
    dock.programWidget->refresh();
    EXPECT_TRUE(table->row(1)->mainFileMarked);
    // The second row is checked as well, because the mark belongs to the one zone whose guid the
    // program holds.
    EXPECT_FALSE(table->row(2)->mainFileMarked);
}

TEST_F(ProgramPanelTest, CollapsingLeavesTheHeaderOneRowHigh)
{
    QTest::mouseClick(table->headerButton, Qt::LeftButton);
    EXPECT_TRUE(table->collapsed);
    EXPECT_EQ(table->height(), table->headerHeight);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::NoSelection);
    QTest::mouseClick(table->headerButton, Qt::LeftButton);
    EXPECT_FALSE(table->collapsed);
    // Unfolding must bring back the header and the three zone rows, with no zone lost or doubled.
    EXPECT_EQ(table->rowCount(), 4);
}

TEST_F(ProgramPanelTest, ScreenshotsInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        // The theme is set before updateStyle() so that the dock restyles with it, and the short
        // wait runs the event loop to let the dock repaint before it is captured.
        useTheme(theme);
        dock.updateStyle();
        QTest::qWait(50);
        EXPECT_FALSE(QImage(saveScreenshot(&dock, "attributes", QString("program-panel-%1").arg(theme))).isNull());
    }
}

} // namespace
