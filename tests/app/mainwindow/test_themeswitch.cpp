// A theme switch leaves nothing of the other theme: after Dark, Light and Dark again the
// start page and every panel of the main window look as they do in a window that started
// Dark.
#include "shelltestsupport.h"

#include "app/canvas/d3drenderbase.h"
#include "app/canvas/loadingui.h"
#include "app/canvas/loadingwindow.h"
#include "app/common/shellvalues.h"
#include "app/mainwindow/dockwidgetpanel.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/startpage.h"
#include "app/project/projectcommands.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

QString shotPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/themes";
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

// The window as drawn, with what changes by itself painted over: the canvases' moving
// pictures and the status bar's load figures.
QImage steadyPicture(MainWindow *window)
{
    for (int i = 0; i < 10; ++i) QTest::qWait(30);
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    QList<QWidget *> moving;
    for (D3DRenderBase *canvas : window->findChildren<D3DRenderBase *>()) moving << canvas;
    moving << window->statusBar();
    for (QWidget *w : moving)
        if (w->isVisible()) painter.fillRect(QRect(w->mapTo(window, QPoint(0, 0)), w->size()), Qt::magenta);
    return picture;
}

// Pixels of the area that differ between the two pictures.
int differing(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

QString nameOf(QWidget *part)
{
    if (!part->objectName().isEmpty()) return part->objectName();
    auto *label = qobject_cast<QLabel *>(part);
    return label ? QStringLiteral("\"%1\"").arg(label->text()) : QString::fromLatin1(part->metaObject()->className());
}

void switchTo(MainWindow *window, bool dark)
{
    (dark ? window->darkAction() : window->lightAction())->trigger();
    ASSERT_TRUE(waitFor([&] { return currentTheme == QLatin1String(dark ? "Dark" : "Light") && !loadingWindow(); }));
}

class ThemeSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=3", "showFPS=false"});
        setCurScheme(nullptr);
        window = makeMainWindow();
        ASSERT_EQ(currentTheme, "Dark");
    }
    void TearDown() override
    {
        closeProjectAndWindow(window);
        uiLanguage = 1;
    }

    // Each part of the window that differs between the pictures, with the count.
    QStringList partsThatDiffer(const QImage &fresh, const QImage &switched, const QList<QWidget *> &parts)
    {
        QStringList differ;
        for (QWidget *part : parts) {
            if (!part || !part->isVisible()) continue;
            const QRect area(part->mapTo(window.get(), QPoint(0, 0)), part->size());
            if (const int n = differing(fresh, switched, area))
                differ << QStringLiteral("%1 (%2 px)").arg(nameOf(part)).arg(n);
        }
        return differ;
    }

    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(ThemeSwitchTest, DarkAfterLightLooksLikeAFreshDarkStart)
{
    StartPage *start = window->startPageWidget();
    ASSERT_TRUE(start);
    const QImage freshStart = steadyPicture(window.get());
    freshStart.save(shotPath("startpage-fresh-dark"));
    ASSERT_TRUE(window->openProject(env.copySampleProject()));
    ASSERT_TRUE(waitFor([&] { return window->projectPanelsReady(); }));
    QList<QWidget *> panels{window->toolBar(), window->titleBarWidget()};
    for (int n = 1; n <= MainWindow::kPanelCount; ++n) panels << window->panel(n);
    // The library's thumbnails are made in the background: the rows settle first.
    QImage freshPanels;
    ASSERT_TRUE(waitFor([&] {
        const QImage before = steadyPicture(window.get());
        QTest::qWait(300);
        freshPanels = steadyPicture(window.get());
        return before == freshPanels;
    }));
    freshPanels.save(shotPath("project-fresh-dark"));

    switchTo(window.get(), false);
    switchTo(window.get(), true);
    const QImage switchedPanels = steadyPicture(window.get());
    switchedPanels.save(shotPath("project-dark-after-light"));
    EXPECT_EQ(partsThatDiffer(freshPanels, switchedPanels, panels), QStringList());
    EXPECT_EQ(differing(freshPanels, switchedPanels, freshPanels.rect()), 0) << "the whole window";

    // The start page again, after the project closes.
    BoxAnswerer answer("No");
    ASSERT_TRUE(window->projectCommands()->closeProject());
    ASSERT_TRUE(answer.answered());
    const QImage switchedStart = steadyPicture(window.get());
    switchedStart.save(shotPath("startpage-dark-after-light"));
    QList<QWidget *> startParts{window->toolBar(), window->titleBarWidget()};
    for (QLabel *label : start->findChildren<QLabel *>()) startParts << label;
    // The recent list now names the project: only the rest of the page is compared.
    QImage freshRest = freshStart, switchedRest = switchedStart;
    for (QImage *picture : {&freshRest, &switchedRest}) {
        QPainter painter(picture);
        for (QWidget *w : {static_cast<QWidget *>(start->findChild<QWidget *>("stackedWidget")),
                           static_cast<QWidget *>(start->findChild<QWidget *>("pushButton_open"))})
            if (w) painter.fillRect(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()), Qt::magenta);
    }
    EXPECT_EQ(partsThatDiffer(freshRest, switchedRest, startParts), QStringList());
    EXPECT_EQ(differing(freshRest, switchedRest, freshRest.rect()), 0) << "the start page";
}
