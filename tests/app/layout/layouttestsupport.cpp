/*
 * Sets up and tears down the state that the layout tests share: a current project, English texts,
 * and a dialog wired by hand in place of the main window. The constructor makes the project
 * current, tests add areas to it, and open() builds the dialog and loads it from the project.
 * Closing runs through Destruct, which clears the dialog pointer before the object goes.
 */
#include "layouttestsupport.h"

#include "app/layout/screenmanagement.h"

#include "zvrender/element/signalemitter.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QCoreApplication>

namespace layouttest {

// qgetenv gives an empty array for an unset variable too, so m_had keeps the two cases apart for
// the destructor.
FakeMonitors::FakeMonitors(const QByteArray &layout)
    : m_saved(qgetenv("VELAMOR_FAKE_MONITORS")), m_had(qEnvironmentVariableIsSet("VELAMOR_FAKE_MONITORS"))
{
    qputenv("VELAMOR_FAKE_MONITORS", layout);
}

FakeMonitors::~FakeMonitors()
{
    if (m_had)
        qputenv("VELAMOR_FAKE_MONITORS", m_saved);
    else
        qunsetenv("VELAMOR_FAKE_MONITORS");
}

LayoutTest::LayoutTest() : scheme(std::make_shared<ZvScheme>()), m_savedLanguage(engineLanguage.load())
{
    // English: new screens are called "Screen" and a number.
    engineLanguage = 1;
    setCurScheme(scheme);
}

LayoutTest::~LayoutTest()
{
    delete dialog;
    setCurScheme(nullptr);
    engineLanguage = m_savedLanguage;
}

ScreenManagement *LayoutTest::open()
{
    dialog = new ScreenManagement(scheme, nullptr);
    dialog->setCommandSink(commands);
    // As the main window hands the model's notices on.
    QObject::connect(signalEmitterInstance, &SignalEmitter::sendZoneSignal, dialog, [this](int code) {
        // Between Destruct and the deferred deletion the connection still lives while the member
        // is already null, so such notices are dropped.
        if (code >= 4 && code <= 7 && dialog) dialog->updateFromModel(code);
    });
    QObject::connect(dialog, &ScreenManagement::Destruct, dialog, [this] {
        ScreenManagement *closing = dialog;
        dialog = nullptr;
        closing->deleteLater();
    });
    dialog->openFromProject();
    dialog->fixPanelWidth();
    dialog->updateStyle();
    return dialog;
}

void LayoutTest::cancel()
{
    dialog->on_pushButton_7_clicked();
    // No event loop runs here to carry out deleteLater, so the deletion is forced now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::shared_ptr<ZvDisplay> LayoutTest::addDisplay(int x, int y, int w, int h, const std::wstring &deviceId)
{
    auto display = std::make_shared<ZvDisplay>(x, y, w, h, x, y, uint32_t(w), uint32_t(h), L"Output", 1, true);
    display->setDeviceId(deviceId);
    scheme->displays.push_back(display);
    scheme->publishDisplays();
    return display;
}

std::shared_ptr<ZvScreenStencil> LayoutTest::addScreen(int x, int y, int w, int h)
{
    auto screen = std::make_shared<ZvScreenStencil>(x, y, uint32_t(w), uint32_t(h), 1, 1);
    // The number is taken before the push, so the first screen is Screen1.
    screen->setName(L"Screen" + std::to_wstring(scheme->screens.size() + 1));
    scheme->screens.push_back(screen);
    scheme->publishScreens();
    return screen;
}

} // namespace layouttest
