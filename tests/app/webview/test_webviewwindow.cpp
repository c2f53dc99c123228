// The browser window of a web element, its manager and the element's capture of it,
// drawn through a real scene.
#include "webviewtestsupport.h"

#include "../../zvrender/elements/zonescene.h"
#include "support/manualclock.h"

#include "app/webview/addwebsitewidget.h"
#include "app/webview/viewgrabber.h"
#include "app/webview/webview2widget.h"
#include "app/webview/webview2window.h"
#include "app/webview/webview2windowform.h"
#include "app/webview/webviewmanager.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/elements/zvcapturewindow.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/elements/zvwebthread.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

using testenv::waitServing;

namespace {

std::shared_ptr<ZvWebElement> webElement(const QUrl &page)
{
    auto element = std::make_shared<ZvWebElement>(page.toString().toStdWString());
    element->init();
    element->setWidth(400);
    element->setHeight(300);
    return element;
}

class WebWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        webtest::dataRoot();
        ZvTextureManager::instance().start();
        static std::once_flag hooks;
        std::call_once(hooks, installEngineHooks);
        signalEmitterInstance->setWebViewHost(&WebViewManager::getInstance());
    }
    void TearDown() override
    {
        WebViewManager::getInstance().destroyAllWebViews();
        signalEmitterInstance->setWebViewHost(nullptr);
        // Windows the manager ended during the test go now, not after the last test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until the window shows the element's page.
    static bool showsPage(Webview2Window &window, const QUrl &page)
    {
        return waitServing([&] { return window.webWidget()->currentUrl() == page.toString(); }, 60000);
    }
};

// Playing the element opens its window through the emitter and parks it off the screen:
// the screen reads back as it was before, while the window's grabs reach the zone, which
// reads back in the page's colour.
TEST_F(WebWindowTest, SceneShowsThePageColourOfAWindowParkedOffTheScreen)
{
    const QUrl page = webtest::solidPage("scene-blue.html", "rgb(20, 40, 230)");
    auto element = webElement(page);
    ZoneScene scene;
    scene.show(element);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QImage before = screen->grabWindow(0).toImage();
    element->play(0);
    ASSERT_TRUE(waitServing([&] { return WebViewManager::getInstance().hasWebView(element->guid()); }));
    Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
    EXPECT_TRUE(window->isParked()) << "playback parks the window at a screen edge";
    ASSERT_TRUE(showsPage(*window, page));
    ASSERT_NE(window->grabber(), nullptr);
    const auto blue = [](const drawtest::Bgra &c) {
        return std::abs(c.b - 230) <= 2 && std::abs(c.g - 40) <= 2 && std::abs(c.r - 20) <= 2;
    };
    EXPECT_TRUE(scene.passUntil(
        [&](const drawtest::Picture &p) { return blue(p.at(30, 15)) && blue(p.at(80, 50)) && blue(p.at(135, 85)); },
        60000))
        << "zone shows " << int(scene.pass().at(80, 50).r) << "," << int(scene.pass().at(80, 50).g) << ","
        << int(scene.pass().at(80, 50).b);
    EXPECT_GT(element->thread(0)->captureCount(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(screen->grabWindow(0).toImage(), before) << "nothing of the parked window is on the screen";
    element->stop(0, true, true);
    EXPECT_TRUE(waitServing([&] { return !WebViewManager::getInstance().hasWebView(element->guid()); }));
}

TEST_F(WebWindowTest, GrabsAtMostOncePer16Ms)
{
    const QUrl page = webtest::solidPage("grab.html", "#808080");
    auto element = webElement(page);
    Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
    window->show();
    ASSERT_TRUE(waitServing([&] { return window->grabber() != nullptr; }, 60000));
    ViewGrabber *grabber = window->grabber();
    auto clock = std::make_shared<ManualClock>();
    grabber->setClock(clock);
    bool wanted = false;
    grabber->setWanted([&] { return wanted; });
    const int before = grabber->grabCount();
    EXPECT_FALSE(grabber->poll()) << "nothing is grabbed while the element does not play";
    wanted = true;
    const bool first = grabber->poll();
    QTest::qWait(50); // the grabber's own timer looks too, without the clock moving
    EXPECT_FALSE(grabber->poll());
    clock->advance(std::chrono::milliseconds(15));
    EXPECT_FALSE(grabber->poll());
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(grabber->poll());
    EXPECT_EQ(grabber->grabCount() - before, first ? 2 : 1);
    EXPECT_GE(grabber->captureWindow()->newestNumber(), 1u);
}

// Ending the window while the element plays and its threads capture: the threads let go
// of the window, and the next play opens a fresh one on about:blank.
TEST_F(WebWindowTest, ClosingWhileCapturingIsClean)
{
    const QUrl page = webtest::writePage(
        "animated.html", "<!DOCTYPE html><html><body style=\"margin:0\"><div id=b style=\"width:100%;height:300px;"
                         "animation:a 0.5s infinite alternate\"></div><style>@keyframes a{from{background:red}"
                         "to{background:blue}}</style></body></html>");
    auto element = webElement(page);
    ZoneScene scene;
    scene.show(element);
    for (int round = 0; round < 3; ++round) {
        element->play(0);
        ASSERT_TRUE(waitServing([&] { return WebViewManager::getInstance().hasWebView(element->guid()); }));
        Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
        ASSERT_TRUE(waitServing([&] { return window->grabber() != nullptr; }, 60000));
        const std::shared_ptr<ZvCaptureWindow> capture = window->grabber()->captureWindow();
        const int captured = element->thread(0)->captureCount();
        ASSERT_TRUE(waitServing(
            [&] {
                scene.pass();
                return element->thread(0)->captureCount() > captured;
            },
            60000));
        WebViewManager::getInstance().closeWebView(element->guid());
        EXPECT_EQ(element->thread(0)->captureWindow(), nullptr);
        EXPECT_EQ(element->thread(1)->captureWindow(), nullptr);
        for (int i = 0; i < 20; ++i) {
            scene.pass();
            QTest::qWait(5);
        }
        EXPECT_TRUE(capture->isClosed());
        element->stop(0, true, false);
    }
}

TEST_F(WebWindowTest, ManagerKeepsOneWindowPerElement)
{
    WebViewManager &manager = WebViewManager::getInstance();
    auto a = webElement(webtest::solidPage("a.html", "red"));
    auto b = webElement(webtest::solidPage("b.html", "red"));
    auto c = webElement(webtest::solidPage("c.html", "red"));
    manager.showWebView(a->guid(), a);
    Webview2Window *first = manager.openWebView(a->guid(), a);
    const QPoint parked = first->pos();
    first->move(5, 5);
    manager.showWebView(a->guid(), a);
    EXPECT_EQ(manager.openWebView(a->guid(), b), first) << "another element object, the same guid";
    EXPECT_EQ(first->pos(), QPoint(5, 5)) << "a second start request neither shows nor moves it";
    EXPECT_NE(parked, QPoint(5, 5));
    manager.showCentred(a);
    EXPECT_FALSE(first->isParked());
    first->close();
    EXPECT_TRUE(first->isParked()) << "a close request parks the window";
    EXPECT_TRUE(first->isVisible());
    manager.openWebView(b->guid(), b);
    manager.openWebView(c->guid(), c);
    EXPECT_EQ(manager.count(), 3);
    manager.closeWebView(L"no-such-guid");
    manager.closeAllWebViews();
    EXPECT_EQ(manager.count(), 0);
    EXPECT_FALSE(manager.hasWebView(a->guid()));
}

// At exit no event loop runs to carry out a closed window's deferred deletion: ending
// every window takes those too, so no page outlives the browser profile.
TEST_F(WebWindowTest, EndingEveryWindowTakesThoseAlreadyClosed)
{
    WebViewManager &manager = WebViewManager::getInstance();
    auto closed = webElement(webtest::solidPage("closed.html", "red"));
    auto open = webElement(webtest::solidPage("open.html", "red"));
    QPointer<Webview2Window> closedWindow = manager.openWebView(closed->guid(), closed);
    QPointer<Webview2Window> openWindow = manager.openWebView(open->guid(), open);
    manager.closeWebView(closed->guid());
    EXPECT_FALSE(manager.hasWebView(closed->guid()));
    ASSERT_FALSE(closedWindow.isNull()) << "its deletion waits for the event loop";
    manager.destroyAllWebViews();
    EXPECT_TRUE(closedWindow.isNull());
    EXPECT_TRUE(openWindow.isNull());
}

TEST_F(WebWindowTest, GeometryFollowsTheElement)
{
    auto element = webElement(webtest::solidPage("geometry.html", "white"));
    element->setWidth(300);
    element->setHeight(200);
    element->setMaxSize(1234, 567);
    Webview2Window window(element);
    EXPECT_EQ(window.form().comboBox_reslotion->count(), 16);
    EXPECT_EQ(window.form().comboBox_reslotion->itemText(0), QStringLiteral("16384*8192"));
    EXPECT_EQ(window.form().comboBox_reslotion->currentIndex(), 5);
    int maxW = 0, maxH = 0;
    element->getMaxSize(maxW, maxH);
    EXPECT_EQ(QSize(maxW, maxH), QSize(2560, 1440)) << "an unknown resolution becomes the default preset";
    ASSERT_TRUE(waitServing([&] { return window.webWidget()->size() == QSize(400, 300); }));
    EXPECT_EQ(window.form().spinBox_w->value(), 400);
    EXPECT_EQ(window.form().spinBox_h->value(), 300);

    window.form().comboBox_reslotion->setCurrentIndex(6);
    EXPECT_EQ(window.webWidget()->size(), QSize(1920, 1080));
    EXPECT_EQ(element->getWidth(), 1920);
    EXPECT_EQ(element->getHeight(), 1080);
    element->getMaxSize(maxW, maxH);
    EXPECT_EQ(QSize(maxW, maxH), QSize(1920, 1080));
    EXPECT_EQ(window.width(), 1922);

    window.form().spinBox_x->setValue(100);
    emit window.form().spinBox_x->editingFinished();
    window.form().spinBox_y->setValue(50);
    emit window.form().spinBox_y->editingFinished();
    EXPECT_EQ(element->getStartX(), 100);
    EXPECT_EQ(element->getStartY(), 50);
    EXPECT_EQ(window.webWidget()->viewportOffset(), QPoint(100, 50));

    // Typed without a scheme: stored as typed, navigated as https.
    window.form().lineEdit_url->setText(QStringLiteral("  example.invalid  "));
    window.on_pushButton_go_clicked();
    EXPECT_EQ(element->getPath(), L"example.invalid");

}

// A 900 x 617 window parks just past the desktop's edge where the task bar lies, beside
// the corner of the work area next to it: nothing of it on any screen.
TEST(WebWindowPlacement, ParksPastTheDesktopEdgeOfTheTaskBar)
{
    const QSize size(900, 617);
    const QRect screen(0, 0, 1920, 1080);
    struct Case
    {
        const char *taskBar;
        QRect bar, available, desktop;
        QPoint corner;
    };
    const Case cases[] = {
        {"bottom", QRect(0, 1040, 1920, 40), QRect(0, 0, 1920, 1040), screen, QPoint(1029, 1080)},
        {"right", QRect(1880, 0, 40, 1080), QRect(0, 0, 1880, 1080), screen, QPoint(1920, 472)},
        {"left", QRect(0, 0, 40, 1080), QRect(40, 0, 1880, 1080), screen, QPoint(-900, 472)},
        {"top", QRect(0, 0, 1920, 40), QRect(0, 40, 1920, 1040), screen, QPoint(1029, -617)},
        {"bottom, a second screen on the right", QRect(0, 1040, 1920, 40), QRect(0, 0, 1920, 1040),
         QRect(0, 0, 3840, 1080), QPoint(1029, 1080)},
        {"right, a taller screen beside", QRect(1880, 0, 40, 1080), QRect(0, 0, 1880, 1080), QRect(0, -200, 3840, 1400),
         QPoint(3840, 472)},
    };
    for (const Case &c : cases) {
        const QPoint corner = Webview2Window::edgePosition(c.bar, c.available, c.desktop, size);
        EXPECT_EQ(corner, c.corner) << c.taskBar;
        EXPECT_FALSE(QRect(corner, size).intersects(c.desktop)) << c.taskBar;
    }
}

TEST(AddWebsiteDialog, NeedsNameAndAddress)
{
    auto *dialog = new addWebsiteWidget(4);
    QPointer<addWebsiteWidget> alive(dialog);
    EXPECT_TRUE(dialog->nameEdit()->text().endsWith(QLatin1String("4")));
    EXPECT_FALSE(dialog->urlEdit()->text().isEmpty());
    QSignalSpy added(dialog, &addWebsiteWidget::addWebsite);
    dialog->show();
    dialog->urlEdit()->clear();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(alive);
    dialog->nameEdit()->setText(QStringLiteral("   "));
    dialog->urlEdit()->setText(QStringLiteral(" "));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), QStringLiteral("   "));
    EXPECT_EQ(added.at(0).at(1).toString(), QStringLiteral(" "));
    EXPECT_TRUE(waitServing([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alive.isNull();
    })) << "OK closes and deletes the dialog";
}

} // namespace
