#pragma once

class OutputPort;
class QString;
class QWidget;

// What the project commands need of the window they serve: its panels, its output port,
// its title and recent menu, and the announcements around a project that is replaced or
// closed. The main window implements it; the commands never see the window's class.
class ProjectHost
{
public:
    virtual ~ProjectHost() = default;

    // The window the commands' boxes and the loading cover sit on.
    virtual QWidget *projectWindow() = 0;
    virtual bool menusAreEnabled() const = 0;
    virtual bool projectPanelsReady() const = 0;
    virtual OutputPort *outputPort() const = 0;

    // Before the open project is replaced or closed, and after.
    virtual void announceProjectAboutToChange() = 0;
    virtual void announceProjectChanged() = 0;

    virtual void refreshTexts() = 0;
    // The panels take up the project made current (the first open).
    virtual void initZVShowData() = 0;
    // The panels that exist take up the project made current.
    virtual void reloadProjectView() = 0;
    virtual void refreshPanels() = 0;
    virtual void showProjectTitle(const QString &name) = 0;
    virtual void showProjectClosed() = 0;
    virtual void rebuildRecentProjectsMenu() = 0;
    virtual void sendLoginOut(int result) = 0;
};
