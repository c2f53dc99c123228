#include "app/mainwindow/shellcommandpanels.h"

#include "app/lock/lockscreen.h"
#include "app/mainwindow/mainwindow.h"
#include "app/output/outputport.h"
#include "app/project/projectcommands.h"

ShellCommandPanels::ShellCommandPanels(MainWindow *window)
    : ProgramNoticePanels([window] { return window->programEditor(); }, [window] { return window->programManagement(); }),
      window(window)
{
}

void ShellCommandPanels::showLockScreen()
{
    ::showLockScreen();
}

void ShellCommandPanels::hideLockScreen()
{
    ::hideLockScreen();
}

bool ShellCommandPanels::isOutputOpen() const
{
    return window->outputPort()->isOutputOpen();
}

void ShellCommandPanels::openOutputPort(bool fromPeer)
{
    window->outputPort()->openOutputPort(fromPeer);
}

void ShellCommandPanels::closeOutputPort(bool fromPeer)
{
    window->outputPort()->closeOutputPort(fromPeer);
}

void ShellCommandPanels::stopDrawWindow(int canvasType)
{
    emit window->stopDrawRequested(canvasType);
}

void ShellCommandPanels::startDrawWindow(int canvasType)
{
    emit window->startDrawRequested(canvasType);
    ProgramNoticePanels::startDrawWindow(canvasType);
}

bool ShellCommandPanels::loadReceivedProject(const QString &projectText)
{
    return window->projectCommands()->loadReceivedProject(projectText);
}
