// Every test program runs inside one QApplication, so that widgets, fonts, images
// and queued signals behave as in the program. ./test.sh provides an X server (Xvfb);
// without one the tests fall back to Qt's off-screen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Many test programs start at once against one Xvfb; under load a connection can be
// refused for a moment, and Qt would then abort the whole program. Wait for the
// server instead of failing a test that never ran.
void waitForDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (qEnvironmentVariableIsEmpty("DISPLAY") || (!platform.isEmpty() && platform != "xcb")) return;
    for (int attempt = 1; attempt <= 40; ++attempt) {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (ok) {
            if (attempt > 1) std::fprintf(stderr, "X display reached after %d attempts\n", attempt);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::fprintf(stderr, "X display %s cannot be reached\n", qgetenv("DISPLAY").constData());
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    waitForDisplay();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
