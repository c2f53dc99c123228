#pragma once

#include "app/programs/programnoticepanels.h"

class MainWindow;

// What the command channel asks of the main window: the lock screen, the outputs, the
// canvases and received projects; the program panels' part comes from the base. GUI
// thread only.
class ShellCommandPanels : public ProgramNoticePanels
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
