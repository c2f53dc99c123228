// Every test program runs inside one QApplication, so that widgets, fonts, images
// and queued signals behave as in the program. ./test.sh provides an X server (Xvfb);
// without one the tests fall back to Qt's off-screen platform.
#include "support/killwhilewriting.h"
#include "support/privatedisplay.h"
#include "zvrender/foundation/graphicsdriverpin.h"
#include "zvrender/foundation/serialqueuepool.h"
#include "zvrender/foundation/threadhandle.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Many test programs start at once against one Xvfb; under load a connection can be
// refused for a moment, and Qt would then abort the whole program. Wait for the
// server instead of failing a test that never ran. The connection that answered is
// kept until Qt holds its own: were it the server's last client, an Xvfb without
// -noreset would reset on its close and drop Qt's connection.
xcb_connection_t *waitForDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (qEnvironmentVariableIsEmpty("DISPLAY") || (!platform.isEmpty() && platform != "xcb")) return nullptr;
    for (int attempt = 1; attempt <= 40; ++attempt) {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            if (attempt > 1) std::fprintf(stderr, "X display reached after %d attempts\n", attempt);
            return connection;
        }
        xcb_disconnect(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::fprintf(stderr, "X display %s cannot be reached\n", qgetenv("DISPLAY").constData());
    return nullptr;
}

// The source and build trees, unless the caller names others.
void nameTrees()
{
    if (qEnvironmentVariableIsEmpty("VELAMOR_SOURCE_DIR")) qputenv("VELAMOR_SOURCE_DIR", VELAMOR_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VELAMOR_BUILD_DIR")) qputenv("VELAMOR_BUILD_DIR", VELAMOR_TEST_BUILD_DIR);
}

// Without a session bus address, libdbus "autolaunches" one the first time Qt asks for
// the bus (the xcb menu bar and tray icon do), and under load, with many test programs
// on one X server, that start-up can block the GUI thread for good. No test needs a
// session bus: an address that refuses at once makes Qt carry on without one.
void refuseSessionBusAutolaunch()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velamor-tests-have-no-session-bus");
}

// Programs whose tests show windows are started with VELAMOR_TEST_OWN_DISPLAY=1, or with
// the server's screens in its place ("1920x1080x24/800x600x24", see tests/CMakeLists.txt);
// listing the tests needs no server of its own.
bool wantsOwnDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray own = qgetenv("VELAMOR_TEST_OWN_DISPLAY");
    return !own.isEmpty() && own != "0" && !::testing::GTEST_FLAG(list_tests) && (platform.isEmpty() || platform == "xcb");
}

std::vector<std::string> ownDisplayScreens()
{
    const QByteArray own = qgetenv("VELAMOR_TEST_OWN_DISPLAY");
    std::vector<std::string> screens;
    if (own != "1")
        for (const QByteArray &screen : own.split('/'))
            if (!screen.isEmpty()) screens.push_back(screen.toStdString());
    return screens;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    nameTrees();
    refuseSessionBusAutolaunch();
    // Declared before the application, so that the server outlives every connection to it.
    testenv::PrivateDisplay ownDisplay;
    if (wantsOwnDisplay()) ownDisplay.start(ownDisplayScreens());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    xcb_connection_t *probe = waitForDisplay();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // As the program sets it: only what needs a native window, and its ancestors, get one.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    if (probe != nullptr) xcb_disconnect(probe);
    keepGraphicsDriversLoaded();
    // A child of a kill test writes until it is killed, and runs no test.
    testenv::runKillChildIfAsked();
    const int result = RUN_ALL_TESTS();
    // Events still queued by a test's last moves may let its elements go; then workers that
    // a test's last owner let go on themselves may still be on their way out.
    SerialQueuePool::drainAll();
    ThreadHandle::joinLetGoThreads();
    keepGraphicsDriversLoaded(); // a driver a test loaded later
    return result;
}
