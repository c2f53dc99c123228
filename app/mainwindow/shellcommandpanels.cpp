/*
 * Turns each request of the command channel into a call on the main window or one of its parts.
 * Output requests go to the output port, received projects to the project commands, and drawing
 * requests leave as signals of the window. Changes to library rows are dropped quietly while the
 * window has no media library.
 */
#include "app/mainwindow/shellcommandpanels.h"

#include "app/library/medialibrarywidget.h"
#include "app/lock/lockscreen.h"
#include "app/mainwindow/mainwindow.h"
#include "app/output/outputport.h"
#include "app/project/projectcommands.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvfolderelement.h"

// The base gets functions instead of panel pointers, so the panels are looked up when it asks for
// them. The lambdas capture the constructor's parameter, since the member of the same name is not
// yet set while the base is being built.
ShellCommandPanels::ShellCommandPanels(MainWindow *window)
    : ProgramNoticePanels([window] { return window->programEditor(); }, [window] { return window->programManagement(); }),
      window(window)
{
}

// The leading :: selects the free function; without it the method would call itself without end.
void ShellCommandPanels::showLockScreen()
{
    ::showLockScreen();
}

void ShellCommandPanels::hideLockScreen()
{
    ::hideLockScreen();
}

void ShellCommandPanels::refuseUnlock()
{
    showUnlockRefused();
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

// The signal goes out first, then the base does its own part of the start; stopDrawWindow() only
// emits.
void ShellCommandPanels::startDrawWindow(int canvasType)
{
    emit window->startDrawRequested(canvasType);
    ProgramNoticePanels::startDrawWindow(canvasType);
}

bool ShellCommandPanels::loadReceivedProject(const QString &projectText)
{
    return window->projectCommands()->loadReceivedProject(projectText);
}

// The library's rows follow what peers add and delete at once, not at the next start.
void ShellCommandPanels::addMaterialItem(const std::shared_ptr<ZvElement> &element,
                                         const std::shared_ptr<ZvFolderElement> &parent)
{
    if (mediaLibraryWidget *library = window->mediaLibrary()) library->addMaterialItem(element, parent);
}

// The library takes a list of folders, each with its guids, so the single folder from the peer is
// wrapped as a list of one pair.
void ShellCommandPanels::removeMaterialItems(const QString &folderGuid, const QStringList &guids)
{
    if (mediaLibraryWidget *library = window->mediaLibrary()) library->removeMaterialItems({{folderGuid, guids}});
}

void ShellCommandPanels::removeCollectionItems(const QString &folderGuid, const QStringList &guids)
{
    if (mediaLibraryWidget *library = window->mediaLibrary()) library->removeCollectionItems({{folderGuid, guids}});
}

void ShellCommandPanels::addCollectionItem(const std::shared_ptr<ZvCollectionElement> &collection)
{
    if (mediaLibraryWidget *library = window->mediaLibrary()) library->addCollectionItem(collection);
}
