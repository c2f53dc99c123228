#pragma once

// Screen management in a test: the shell's environment, a project of its own, the
// dialog opened as the main window opens it, the model's zone signals delivered as the
// main window delivers them, fake monitors, and "screenchange" kept instead of sent.

#include "../mainwindow/shelltestsupport.h"
#include "../recordingsink.h"

#include <QJsonObject>
#include <QList>

#include <gtest/gtest.h>

#include <memory>

class ScreenManagement;
class ZvDisplay;
class ZvScheme;
class ZvScreenStencil;

namespace layouttest {

// Sets VELAMOR_FAKE_MONITORS for its lifetime.
class FakeMonitors
{
public:
    explicit FakeMonitors(const QByteArray &layout);
    ~FakeMonitors();

private:
    QByteArray m_saved;
    bool m_had;
};

class LayoutTest : public ::testing::Test
{
protected:
    LayoutTest();
    ~LayoutTest() override;

    // The dialog as the tool bar opens it (without starting the canvases).
    ScreenManagement *open();
    // Cancel, as the button does; the dialog is gone afterwards.
    void cancel();
    std::shared_ptr<ZvDisplay> addDisplay(int x, int y, int w, int h, const std::wstring &deviceId = L"");
    std::shared_ptr<ZvScreenStencil> addScreen(int x, int y, int w, int h);

    shelltest::ShellEnvironment env;
    std::shared_ptr<ZvScheme> scheme;
    ScreenManagement *dialog = nullptr;
    RecordingSink commands;

private:
    int m_savedLanguage;
};

} // namespace layouttest
