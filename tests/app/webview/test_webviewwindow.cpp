// The browser window of a web element, its manager and the element's capture of it,
// drawn through a real scene.
#include "webviewtestsupport.h"

#include "../../zvrender/elements/zonescene.h"
#include "support/manualclock.h"

#include "app/common/shellvalues.h"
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
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using testenv::waitServing;

namespace {

// Makes an initialised 400 x 300 element for the page but does not play it. A test either plays
// it, which opens the window through the emitter, or passes it to the manager directly.
std::shared_ptr<ZvWebElement> webElement(const QUrl &page)
{
    auto element = std::make_shared<ZvWebElement>(page.toString().toStdWString());
    element->init();
    element->setWidth(400);
    element->setHeight(300);
    return element;
}

// openbox on this program's own X server, as on an operator's desktop. Never on a
// server other programs share: their tests rely on there being no window manager.
class WindowManager
{
public:
    // m_pid is -1 when the fork failed or exited() has already reaped the child. The guard matters
    // because kill(-1) would signal every process this user may signal. Waiting for the end, past
    // interrupted calls, leaves no zombie and no window manager for the next test.
    ~WindowManager()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Started and managing the screen (it owns the WM_S0 selection).
    bool start()
    {
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
            // Reached only when execlp fails, for example when openbox is not installed. _exit
            // skips the atexit handlers copied from the parent; a plain exit would run the one
            // from webtest::dataRoot() and delete the data root the tests are still using.
            _exit(127);
        }
        // A child that has ended stops the wait early instead of using up the 60 seconds. The
        // second managing() then tells success from that early end.
        return waitServing([this] { return managing() || exited(); }, 60000) && managing();
    }

private:
    bool exited()
    {
        int status = 0;
        // With WNOHANG the call returns 0 while the child runs. Once it returns the id, the child
        // is reaped and the number may be reused, so m_pid is cleared before the destructor can
        // signal it.
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
        m_pid = -1;
        return true;
    }
    static bool managing()
    {
        // Asks over a connection of its own. xcb_connect returns an object even when it fails, so
        // the error is tested separately and the disconnect below is needed on both paths.
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        bool owned = false;
        if (xcb_connection_has_error(connection) == 0) {
            xcb_intern_atom_reply_t *atom =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 5, "WM_S0"), nullptr);
            if (atom) {
                xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
                    connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
                // The selection has no owner until a window manager takes it, so a reply alone is
                // not enough.
                owned = owner && owner->owner != XCB_WINDOW_NONE;
                free(owner);
                free(atom);
            }
        }
        xcb_disconnect(connection);
        return owned;
    }
    pid_t m_pid = -1;
};

// Whether the X server shows the native window (mapped, its ancestors too).
bool viewable(const QWidget &widget)
{
    // internalWinId() gives 0 when there is no native window yet. winId() would create one, and
    // the check would change what it is meant to observe.
    const WId id = widget.internalWinId();
    if (!id) return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool shown = false;
    if (xcb_connection_has_error(connection) == 0) {
        // openbox may leave a map request it has already read unanswered until the server
        // sends it something more: a property change on the root window is that.
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_intern_atom_reply_t *nudge =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 14, "_VELAMOR_NUDGE"), nullptr);
        if (screen && nudge) {
            const uint32_t value = 1;
            // This request is only queued here. Waiting for the attributes reply below flushes the
            // connection, and the server handles the requests in order, so the nudge goes out
            // ahead of the question.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, nudge->atom, XCB_ATOM_CARDINAL, 32, 1,
                                &value);
        }
        free(nudge);
        // If the window is gone by now, the server answers with an error and the reply is null,
        // which counts as not shown.
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, xcb_window_t(id)), nullptr);
        shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
    }
    xcb_disconnect(connection);
    return shown;
}

// Pixels of the whole screen within 2 of the colour.
int screenPixelsOf(QRgb colour)
{
    // RGB32 makes a scan line an array of QRgb, which the cast below relies on.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        // The tolerance holds for each channel separately: for (20, 40, 230) a pixel of (22, 38,
        // 231) counts, while (23, 40, 230) does not.
        for (int x = 0; x < screen.width(); ++x)
            if (std::abs(qRed(row[x]) - qRed(colour)) <= 2 && std::abs(qGreen(row[x]) - qGreen(colour)) <= 2 &&
                std::abs(qBlue(row[x]) - qBlue(colour)) <= 2)
                ++count;
    }
    return count;
}

// Connects the process-wide window manager to the emitter for the length of one test and takes it
// away again. The manager is a singleton, so windows left behind would otherwise be seen by the
// next test.
class WebWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Sets the workspace folders on its first call, so it comes before anything that opens a
        // window.
        webtest::dataRoot();
        ZvTextureManager::instance().start();
        // SetUp runs for each test, but the hooks are installed once per process.
        static std::once_flag hooks;
        std::call_once(hooks, installEngineHooks);
        signalEmitterInstance->setWebViewHost(&WebViewManager::getInstance());
    }
    void TearDown() override
    {
        // Windows are ended while the host is still set, and the host is cleared afterwards.
        WebViewManager::getInstance().destroyAllWebViews();
        signalEmitterInstance->setWebViewHost(nullptr);
        // Windows the manager ended during the test go now, not after the last test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until the window shows the element's page.
    static bool showsPage(Webview2Window &window, const QUrl &page)
    {
        // Compares the address only, which does not say that the page has been painted. Tests that
        // need its colour wait for that separately.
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
    // Taken before playback, as the last comparison is of the whole screen, pixel for pixel.
    // Anything else that changes on the screen in between fails the test too.
    const QImage before = screen->grabWindow(0).toImage();
    element->play(0);
    ASSERT_TRUE(waitServing([&] { return WebViewManager::getInstance().hasWebView(element->guid()); }));
    // The window exists by now, so this call just returns it: the manager opens one window per
    // guid.
    Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
    EXPECT_TRUE(window->isParked()) << "playback parks the window at a screen edge";
    ASSERT_TRUE(showsPage(*window, page));
    ASSERT_NE(window->grabber(), nullptr);
    const auto blue = [](const drawtest::Bgra &c) {
        return std::abs(c.b - 230) <= 2 && std::abs(c.g - 40) <= 2 && std::abs(c.r - 20) <= 2;
    };
    // Three points along a diagonal must be blue in the same pass, so a picture that covers only
    // part of the zone is not enough. The passes in the message are drawn only if the check fails.
    EXPECT_TRUE(scene.passUntil(
        [&](const drawtest::Picture &p) { return blue(p.at(30, 15)) && blue(p.at(80, 50)) && blue(p.at(135, 85)); },
        60000))
        << "zone shows " << int(scene.pass().at(80, 50).r) << "," << int(scene.pass().at(80, 50).g) << ","
        << int(scene.pass().at(80, 50).b);
    // Shows that the colour came by way of the capture thread.
    EXPECT_GT(element->thread(0)->captureCount(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(screen->grabWindow(0).toImage(), before) << "nothing of the parked window is on the screen";
    // Stopping also ends the window, but not necessarily before the call returns, hence the wait.
    element->stop(0, true, true);
    EXPECT_TRUE(waitServing([&] { return !WebViewManager::getInstance().hasWebView(element->guid()); }));
}

// Under a window manager a window past the screen's edge was moved back onto the screen,
// where it showed as soon as the main window was minimised. Parked, it is never mapped,
// while its page is still grabbed whole; centred it shows, parked again it goes.
TEST_F(WebWindowTest, ParkedWindowStaysOffTheScreenUnderAWindowManager)
{
    const QByteArray own = qgetenv("VELAMOR_TEST_OWN_DISPLAY");
    if (own.isEmpty() || own == "0") GTEST_SKIP() << "starts a window manager: needs an X server of its own";
    // Declared before the main window so that it is destroyed after it: openbox manages the screen
    // until the last widget here is gone.
    WindowManager manager;
    ASSERT_TRUE(manager.start()) << "openbox (scripts/debian-packages.txt) did not take the screen";
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.setGeometry(100, 100, 800, 600);
    main.show();
    mainWindowInstance = &main;
    // Clears the global pointer before main is destroyed, also when an ASSERT leaves the test
    // early.
    const auto forget = qScopeGuard([] { mainWindowInstance = nullptr; });
    ASSERT_TRUE(waitServing([&] { return viewable(main); }, 60000));

    const QRgb blue = qRgb(20, 40, 230);
    const QUrl page = webtest::solidPage("managed-blue.html", "rgb(20, 40, 230)");
    auto element = webElement(page);
    element->play(0);
    ASSERT_TRUE(waitServing([&] { return WebViewManager::getInstance().hasWebView(element->guid()); }));
    Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
    // Stays true once the window has been seen mapped, so a window that shows for a while and
    // hides again still fails the test below.
    bool everShown = false;
    // Waits for the condition and looks at the window before each test of it. It samples, so it
    // sees the states present at the polls and not those between them.
    const auto watching = [&](const std::function<bool()> &condition) {
        return waitServing(
            [&] {
                everShown = everShown || viewable(*window);
                return condition();
            },
            60000);
    };
    ASSERT_TRUE(watching([&] { return window->grabber() != nullptr; }));
    // The shared pointer lets the test read pictures without going through the window or its
    // grabber again.
    const std::shared_ptr<ZvCaptureWindow> capture = window->grabber()->captureWindow();
    const auto grabbedWhole = [&] {
        const ZvCaptureWindow::Picture picture = capture->newest();
        // A picture of another size would be one taken before a resize or only a part of the page.
        // The size check also keeps the pixel positions below inside the image.
        if (!picture.image || picture.image->size() != window->webWidget()->size()) return false;
        const QImage &image = *picture.image;
        // First pixel, centre and last pixel must match exactly, without the tolerance used for
        // the screen.
        return image.pixel(0, 0) == blue && image.pixel(image.width() / 2, image.height() / 2) == blue &&
               image.pixel(image.width() - 1, image.height() - 1) == blue;
    };
    EXPECT_TRUE(watching(grabbedWhole)) << "the parked page is grabbed, not blank";
    // Minimising the main window uncovers whatever lies behind it, which is when a parked window
    // on the screen would come to light.
    main.showMinimized();
    EXPECT_TRUE(watching([&] { return !viewable(main); })) << "openbox minimised the main window";
    EXPECT_TRUE(window->isParked());
    EXPECT_FALSE(everShown) << "the parked window was mapped";
    EXPECT_FALSE(viewable(*window));
    EXPECT_EQ(screenPixelsOf(blue), 0) << "the parked page shows on the screen";

    // The main window comes back first, so that the second showMinimized() below is again a real
    // change of state.
    main.showNormal();
    ASSERT_TRUE(waitServing([&] { return viewable(main); }, 60000));
    WebViewManager::getInstance().showCentred(element);
    // Being mapped does not mean being painted, so pixels are counted too. The page has 400 x 300
    // = 120000 of them; a limit of 1000 leaves room for other windows covering part of it.
    EXPECT_TRUE(waitServing([&] { return viewable(*window) && screenPixelsOf(blue) > 1000; }, 60000))
        << "centred, the window is on the screen";
    window->moveToEdge();
    main.showMinimized();
    EXPECT_TRUE(waitServing([&] { return !viewable(*window) && !viewable(main); }, 60000));
    // Read once the window is off the screen. A picture with a higher number was therefore
    // delivered while it was parked; without this the last centred picture would satisfy the
    // check.
    const uint64_t seen = capture->newestNumber();
    EXPECT_TRUE(waitServing([&] { return capture->newestNumber() > seen && grabbedWhole(); }, 60000))
        << "parked again, the page is still grabbed";
    EXPECT_EQ(screenPixelsOf(blue), 0) << "parked again, nothing of it is on the screen";
    element->stop(0, true, true);
    EXPECT_TRUE(waitServing([&] { return !WebViewManager::getInstance().hasWebView(element->guid()); }));
}

// Drives the grabber with a hand-moved clock, so the 16 ms limit is tested exactly, however slow
// the machine is.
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
    // Replaces the grabber's own test for whether a picture is needed, as this element is never
    // played.
    grabber->setWanted([&] { return wanted; });
    // Grabs may have been made before the clock was replaced, so the count is taken relative to
    // this one.
    const int before = grabber->grabCount();
    EXPECT_FALSE(grabber->poll()) << "nothing is grabbed while the element does not play";
    wanted = true;
    // Whether this first poll grabs is left open; its result decides the total expected at the
    // end.
    const bool first = grabber->poll();
    QTest::qWait(50); // the grabber's own timer looks too, without the clock moving
    EXPECT_FALSE(grabber->poll());
    clock->advance(std::chrono::milliseconds(15));
    EXPECT_FALSE(grabber->poll());
    // 15 + 1 = 16 ms: the limit is inclusive, so a grab is due at exactly 16.
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(grabber->poll());
    // If the first poll grabbed, the grabs are those at 0 and 16 ms, which makes 2. If not, there
    // is just the one at 16 ms. A grab by the grabber's own timer during the wait would raise the
    // count and fail here.
    EXPECT_EQ(grabber->grabCount() - before, first ? 2 : 1);
    EXPECT_GE(grabber->captureWindow()->newestNumber(), 1u);
}

// Ending the window while the element plays and its threads capture: the threads let go
// of the window, and the next play opens a fresh one on about:blank.
TEST_F(WebWindowTest, ClosingWhileCapturingIsClean)
{
    // The colour runs between red and blue without end, so the page is still changing when its
    // window is taken away.
    const QUrl page = webtest::writePage(
        "animated.html", "<!DOCTYPE html><html><body style=\"margin:0\"><div id=b style=\"width:100%;height:300px;"
                         "animation:a 0.5s infinite alternate\"></div><style>@keyframes a{from{background:red}"
                         "to{background:blue}}</style></body></html>");
    auto element = webElement(page);
    ZoneScene scene;
    scene.show(element);
    // The same element and scene serve all three rounds, so the second and third play start from
    // what an ended window left behind.
    for (int round = 0; round < 3; ++round) {
        element->play(0);
        ASSERT_TRUE(waitServing([&] { return WebViewManager::getInstance().hasWebView(element->guid()); }));
        Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
        ASSERT_TRUE(waitServing([&] { return window->grabber() != nullptr; }, 60000));
        const std::shared_ptr<ZvCaptureWindow> capture = window->grabber()->captureWindow();
        const int captured = element->thread(0)->captureCount();
        // Waits for a capture made in this round, drawing a pass at each poll, so the window is
        // ended while it is really in use.
        ASSERT_TRUE(waitServing(
            [&] {
                scene.pass();
                return element->thread(0)->captureCount() > captured;
            },
            60000));
        // Ends the window while the element is still playing; stop() comes only at the end of the
        // round. The window pointer must not be used after this.
        WebViewManager::getInstance().closeWebView(element->guid());
        // There is no wait before these checks: both threads must have let go by the time
        // closeWebView() returns.
        EXPECT_EQ(element->thread(0)->captureWindow(), nullptr);
        EXPECT_EQ(element->thread(1)->captureWindow(), nullptr);
        // Keeps drawing for about 100 ms with the window gone, so that a late use of it by a pass
        // or a pending event would show up here.
        for (int i = 0; i < 20; ++i) {
            scene.pass();
            QTest::qWait(5);
        }
        // The test's own shared pointer keeps the capture object alive, so it can still be asked
        // after its window has ended.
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
    // A position that parking would not give, so any later move by the manager shows.
    first->move(5, 5);
    manager.showWebView(a->guid(), a);
    // The guid alone is the key: b's element is passed here, yet a's window comes back.
    EXPECT_EQ(manager.openWebView(a->guid(), b), first) << "another element object, the same guid";
    EXPECT_EQ(first->pos(), QPoint(5, 5)) << "a second start request neither shows nor moves it";
    EXPECT_NE(parked, QPoint(5, 5));
    manager.showCentred(a);
    EXPECT_FALSE(first->isParked());
    // Closing the window as a user would is not the same as closeWebView(): it stays with the
    // manager and is still one of the 3 counted below.
    first->close();
    EXPECT_TRUE(first->isParked()) << "a close request parks the window";
    EXPECT_TRUE(first->isVisible());
    manager.openWebView(b->guid(), b);
    manager.openWebView(c->guid(), c);
    EXPECT_EQ(manager.count(), 3);
    // A guid without a window must be accepted quietly.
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
    // The QPointers turn null when the windows are deleted, which lets the test tell a closed
    // window from a deleted one.
    QPointer<Webview2Window> closedWindow = manager.openWebView(closed->guid(), closed);
    QPointer<Webview2Window> openWindow = manager.openWebView(open->guid(), open);
    manager.closeWebView(closed->guid());
    EXPECT_FALSE(manager.hasWebView(closed->guid()));
    ASSERT_FALSE(closedWindow.isNull()) << "its deletion waits for the event loop";
    // No event loop runs between this call and the checks, so both deletions must happen inside
    // it.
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
    // Built directly and not through the manager, so it ends with this scope and not in TearDown.
    Webview2Window window(element);
    EXPECT_EQ(window.form().comboBox_reslotion->count(), 16);
    EXPECT_EQ(window.form().comboBox_reslotion->itemText(0), QStringLiteral("16384*8192"));
    // 1234 x 567 matches none of the presets, so the selection falls to index 5, which is 2560 x
    // 1440, and the element's maximum is rewritten to it.
    EXPECT_EQ(window.form().comboBox_reslotion->currentIndex(), 5);
    int maxW = 0, maxH = 0;
    element->getMaxSize(maxW, maxH);
    EXPECT_EQ(QSize(maxW, maxH), QSize(2560, 1440)) << "an unknown resolution becomes the default preset";
    // The element asked for 300 x 200, but the page and both size boxes come out at 400 x 300.
    ASSERT_TRUE(waitServing([&] { return window.webWidget()->size() == QSize(400, 300); }));
    EXPECT_EQ(window.form().spinBox_w->value(), 400);
    EXPECT_EQ(window.form().spinBox_h->value(), 300);

    // Choosing a preset sets the page, the element's size and its maximum together, before the
    // call returns.
    window.form().comboBox_reslotion->setCurrentIndex(6);
    EXPECT_EQ(window.webWidget()->size(), QSize(1920, 1080));
    EXPECT_EQ(element->getWidth(), 1920);
    EXPECT_EQ(element->getHeight(), 1080);
    element->getMaxSize(maxW, maxH);
    EXPECT_EQ(QSize(maxW, maxH), QSize(1920, 1080));
    // The window is 2 pixels wider than its 1920 pixel page.
    EXPECT_EQ(window.width(), 1922);

    window.form().spinBox_x->setValue(100);
    // setValue() does not emit editingFinished, so the test emits it as leaving the field would.
    emit window.form().spinBox_x->editingFinished();
    window.form().spinBox_y->setValue(50);
    emit window.form().spinBox_y->editingFinished();
    EXPECT_EQ(element->getStartX(), 100);
    EXPECT_EQ(element->getStartY(), 50);
    EXPECT_EQ(window.webWidget()->viewportOffset(), QPoint(100, 50));

    // Typed without a scheme: stored as typed, navigated as https.
    window.form().lineEdit_url->setText(QStringLiteral("  example.invalid  "));
    window.on_pushButton_go_clicked();
    // The blanks around the address are dropped, and the stored path gets no scheme.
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
    // With the bar at the bottom, y is the desktop's lower edge, 1080, and x is 1920 - 900 + 9 =
    // 1029. With the bar at the right, x is 1920 and y is 1080 - 617 + 9 = 472. On the left and at
    // the top the window's own size is taken off instead: x = -900 or y = -617. In the last two
    // cases the edge comes from the whole desktop, but the position along it still comes from the
    // work area.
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
        // The window may reach past the work area's corner, as 1029 + 900 = 1929 does, as long as
        // it stays clear of the desktop: row 1080 lies just below the last one, 1079.
        EXPECT_FALSE(QRect(corner, size).intersects(c.desktop)) << c.taskBar;
    }
}

TEST(AddWebsiteDialog, NeedsNameAndAddress)
{
    // Allocated on the heap because the dialog deletes itself after OK.
    auto *dialog = new addWebsiteWidget(4);
    QPointer<addWebsiteWidget> alive(dialog);
    EXPECT_TRUE(dialog->nameEdit()->text().endsWith(QLatin1String("4")));
    EXPECT_FALSE(dialog->urlEdit()->text().isEmpty());
    QSignalSpy added(dialog, &addWebsiteWidget::addWebsite);
    dialog->show();
    // An empty address keeps the dialog open and sends nothing, even though the name is filled in.
    dialog->urlEdit()->clear();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(alive);
    // Blanks count as filled in: they are accepted and reach the signal untrimmed.
    dialog->nameEdit()->setText(QStringLiteral("   "));
    dialog->urlEdit()->setText(QStringLiteral(" "));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), QStringLiteral("   "));
    EXPECT_EQ(added.at(0).at(1).toString(), QStringLiteral(" "));
    EXPECT_TRUE(waitServing([&] {
        // Deferred deletions are sent by hand at each poll, as processing events in a nested wait
        // does not by itself carry them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alive.isNull();
    })) << "OK closes and deletes the dialog";
}

} // namespace
