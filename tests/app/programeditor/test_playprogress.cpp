// The play-progress dock in the main window on the sample project: the rows of the
// program put on the real-time canvas (main zone first), the playing video's position
// followed by its row, a click on the bar seeks, and the row rules on a small scene.
#include "../canvas/canvastestsupport.h"
#include "../mainwindow/shelltestsupport.h"
#include "../recordingsink.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/common/shellvalues.h"
#include "app/mainwindow/mainwindow.h"
#include "app/programeditor/listheaderprogressbar.h"
#include "app/programeditor/progressbarlist.h"
#include "app/programeditor/progressbarpainter.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "app/programeditor/vumeterwidget.h"
#include "app/programs/fbaselistwidget.h"
#include "app/programs/programmanagementwidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QListWidget>
#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

class PlayProgress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "style=4", "showFPS=false"});
        setCurScheme(nullptr);
        setCurrentCanvasType(0);
        // As the program starts: our own FFmpeg player, pictures through the texture thread.
        setVideoPlayerType(2);
        ZvTextureManager::instance().start();
        window = shelltest::makeMainWindow();
        ASSERT_TRUE(window->openProject(env.copySampleProject()));
        progress = window->playProgress();
        ASSERT_TRUE(progress);
        progress->setCommandSink(sink);
        window->programManagement()->setCommandSink(sink);
        // The sample program onto the real-time canvas, and play it.
        FBaseListWidget *tiles = window->programManagement()->currentList();
        ASSERT_TRUE(tiles && tiles->count() == 2);
        window->programManagement()->on_listWidget_program_itemDoubleClicked(tiles->item(1));
        getCurScheme()->getRealScence()->play();
    }
    void TearDown() override
    {
        shelltest::closeProjectAndWindow(window);
        setCurrentCanvasType(0);
        uiLanguage = 1;
    }

    shelltest::ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
    StstusWidget *progress = nullptr;
    RecordingSink sink;
};

} // namespace

TEST_F(PlayProgress, RowsFollowThePlayingVideoAndAClickSeeks)
{
    QListWidget *rows = progress->list(0);
    ASSERT_TRUE(shelltest::waitFor([&] { return rows->count() == 3; }));
    // The main zone (the video) stands first, taller and bold.
    ProgressbarList *top = progress->rowAt(0, 0);
    ASSERT_TRUE(top && top->element());
    EXPECT_EQ(top->element()->getName(), L"sample.mp4");
    EXPECT_EQ(rows->item(0)->sizeHint().height(), 56);
    EXPECT_EQ(rows->item(1)->sizeHint().height(), 32);
    EXPECT_TRUE(top->painter()->mainRow);
    EXPECT_TRUE(top->painter()->seekable);
    EXPECT_FALSE(progress->rowAt(0, 1)->painter()->seekable && progress->rowAt(0, 1)->element()->getName() == L"sample.png");

    // The row shows where the video is: it catches up with the player's position.
    const std::shared_ptr<ZvElement> video = top->element();
    ASSERT_TRUE(shelltest::waitFor([&] { return video->getPosition(0) > 300; }));
    const int seen = video->getPosition(0);
    EXPECT_TRUE(shelltest::waitFor([&] { return top->painter()->position() >= seen; }));
    EXPECT_TRUE(shelltest::waitFor([&] { return top->playPauseButton()->icon().cacheKey() != 0; }));
    shelltest::saveScreenshot(window.get(), "playprogress-light");
    window->darkAction()->trigger();
    QCoreApplication::processEvents();
    shelltest::saveScreenshot(window.get(), "playprogress-dark");

    // A release near the end of the bar seeks there and tells the peers.
    ProgressbarPainter *bar = top->painter();
    const int duration = bar->duration();
    ASSERT_GT(duration, 4000);
    sink.sent.clear();
    const QPoint at(bar->width() * 9 / 10, bar->height() - 2);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(sink.methods(), QStringList{"seekzone"});
    const int target = sink.lastParams().value("time").toString().toInt();
    EXPECT_NEAR(target, qint64(at.x()) * duration / (bar->width() - 1), 1);
    EXPECT_EQ(sink.lastParams().value("index").toString(), "-1");
    EXPECT_TRUE(shelltest::waitFor([&] { return video->getPosition(0) >= target - 200; }));

    // Play/pause from the row pauses the video and sends "zoneaction".
    sink.sent.clear();
    ASSERT_TRUE(video->isPlaying(0));
    top->playPauseButton()->click();
    ASSERT_EQ(sink.methods(), QStringList{"zoneaction"});
    EXPECT_EQ(sink.lastParams().value("action").toString(), "2");
    EXPECT_TRUE(shelltest::waitFor([&] { return !video->isPlaying(0); }));
}

TEST_F(PlayProgress, ARealToneMovesTheMeter)
{
    VUMeterWidget *meter = window->programEditor()->vuMeter();
    ASSERT_TRUE(meter->isProcessing());
    // The sample's audio zone plays a chord and its video a 440 Hz tone.
    EXPECT_TRUE(shelltest::waitFor([&] { return meter->levels().first.rms > -40.0; }));
    const auto [left, right] = meter->levels();
    EXPECT_LE(left.peak, 0.01);
    EXPECT_GT(right.rms, -40.0);
    shelltest::saveScreenshot(window.get(), "vumeter-light");
    window->darkAction()->trigger();
    QCoreApplication::processEvents();
    shelltest::saveScreenshot(window.get(), "vumeter-dark");
    // Stopped with the canvases: the meter stops reading.
    window->programEditor()->stopCanvases();
    EXPECT_FALSE(meter->isProcessing());
}

// A, a play list B of three and C, C the main zone: C's tall row first, then A, B's
// header and B's three item rows, which stay wider than the zone rows.
TEST(ProgressRowRules, MainZoneFirstAndPlayListItemsKeepTheirWidth)
{
    shelltest::ShellEnvironment env;
    const auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    auto image = [](const wchar_t *name) {
        auto element = std::make_shared<ZvImageElement>(std::wstring(L"/pictures/") + name + L".png", 64, 48, 1);
        element->setName(name);
        return element;
    };
    const auto list = std::make_shared<ZvCollectionElement>(std::wstring());
    for (const wchar_t *name : {L"b1", L"b2", L"b3"}) list->appendChild(image(name));
    list->init();
    const auto scene = scheme->getRealScence();
    const ZvAreaRect rect(0, 0, 100, 100, 1);
    const auto a = scene->addZone(image(L"a"), rect, 1, 0, false, false, L"");
    const auto b = scene->addZone(list, rect, 1, 0, false, false, L"");
    const auto c = scene->addZone(image(L"c"), rect, 1, 0, false, false, L"");
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(scene->setMainZone(c->guid, false));

    RecordingSink sink;
    StstusWidget dock;
    dock.setCommandSink(sink);
    dock.setScheme(scheme);
    dock.resize(600, 400);
    dock.show();
    dock.refreshProgressLists();
    dock.slot_DispatchScenceSignal(0);

    QListWidget *rows = dock.list(0);
    ASSERT_EQ(rows->count(), 6);
    const int w = rows->width();
    struct Row
    {
        std::shared_ptr<ZvZone> zone;
        int width, height;
    };
    const Row expected[] = {{c, int(0.4 * w), 56}, {a, int(0.4 * w), 32}, {b, int(0.4 * w), 32},
                            {b, int(0.5 * w), 32}, {b, int(0.5 * w), 32}, {b, int(0.5 * w), 32}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ProgressbarList *row = dock.rowAt(0, i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->zone(), expected[i].zone);
        EXPECT_EQ(rows->item(i)->sizeHint(), QSize(expected[i].width, expected[i].height));
    }
    EXPECT_EQ(dock.rowAt(0, 3)->element()->getName(), L"b1");
    EXPECT_EQ(dock.rowAt(0, 5)->element()->getName(), L"b3");

    dock.clearLists();
    scene->removeAllZones();
    setCurScheme(nullptr);
}

TEST(ProgressbarPainterRules, TimesColoursAndTheSeekArithmetic)
{
    EXPECT_EQ(ProgressbarPainter::formatTime(3723004), "01:02:03:004");
    EXPECT_EQ(ProgressbarPainter::formatTime(100 * 3600000), "100:00:00:000");
    EXPECT_EQ(ProgressbarPainter::fillColour(0.5), QColor(50, 205, 50, 128));
    EXPECT_EQ(ProgressbarPainter::fillColour(0.7), QColor(255, 165, 0, 128));
    EXPECT_EQ(ProgressbarPainter::fillColour(0.9), QColor(255, 0, 0, 128));
}

TEST(ProgressbarPainterRules, NameAndPositionStandWholeAndApartInEveryRow)
{
    QFont font;
    font.setFamilies({"Microsoft YaHei UI", "Noto Sans CJK SC"});
    font.setPixelSize(14);
    struct Case
    {
        int width, height;
        bool mainRow;
    };
    const Case cases[] = {{160, 32, false}, {220, 32, false}, {300, 32, false}, {230, 56, true}, {420, 56, true},
                          {640, 32, false}};
    // The columns where two pictures differ: first and last.
    const auto differing = [](const QImage &a, const QImage &b) {
        int first = a.width(), last = -1;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) first = std::min(first, x), last = std::max(last, x);
        return std::make_pair(first, last);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 x %2%3").arg(c.width).arg(c.height).arg(c.mainRow ? " main" : "").toStdString());
        ProgressbarPainter row(nullptr);
        row.setFont(font);
        row.resize(c.width, c.height);
        row.mainRow = c.mainRow;
        // Where the position is drawn: what changes between two positions of all-different digits.
        row.setPosition(0);
        const QImage early = row.grab().toImage();
        row.setPosition(99999999);
        const auto [positionStart, positionEnd] = differing(early, row.grab().toImage());
        row.setPosition(0);
        EXPECT_LT(positionEnd, c.width - 1) << "the position runs past the row's edge";
        row.name = "Opening film of the evening show, second part, final cut.mp4";
        const auto [nameStart, nameEnd] = differing(early, row.grab().toImage());
        EXPECT_GE(nameStart, 75) << "the name is drawn";
        EXPECT_LT(nameEnd, positionStart - 1) << "the name runs into the position";
    }
}
