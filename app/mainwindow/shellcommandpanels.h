#pragma once

#include "net/zvcommandpanels.h"

class MainWindow;

// What the command channel asks of the main window: the lock screen, the outputs, the
// canvases and received projects. The rest keeps the project-only behaviour of the
// base until its panel takes it over. GUI thread only.
class ShellCommandPanels : public ZvCommandPanels
{
public:
    explicit ShellCommandPanels(MainWindow *window);

    void showLockScreen() override;
    void hideLockScreen() override;
    bool isOutputOpen() const override;
    void openOutputPort(bool fromPeer) override;
    void closeOutputPort(bool fromPeer) override;
    void stopDrawWindow(int canvasType) override;
    void startDrawWindow(int canvasType) override;
    bool loadReceivedProject(const QString &projectText) override;

private:
    MainWindow *window;
};
