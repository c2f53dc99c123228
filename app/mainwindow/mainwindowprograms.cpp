// The program panels in the main window: the program editor with the editing canvases,
// program management and the play-progress dock, and their life around project changes.
#include "app/attributes/attributemanagement.h"
#include "app/canvas/d3dmainwidget.h"
#include "app/library/medialibrarywidget.h"
#include "app/mainwindow/engineevents.h"
#include "app/mainwindow/mainwindow.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "app/programs/programmanagementwidget.h"

#include "zvrender/project/zvscheme.h"

programEditorWidget *MainWindow::programEditor() const
{
    return qobject_cast<programEditorWidget *>(panelWidgets[size_t(ProgramEditor - 1)]);
}

StstusWidget *MainWindow::playProgress() const
{
    return qobject_cast<StstusWidget *>(panelWidgets[size_t(PlayProgress - 1)]);
}

programManagementWidget *MainWindow::programManagement() const
{
    return qobject_cast<programManagementWidget *>(panelWidgets[size_t(ProgramManagement - 1)]);
}

void MainWindow::createProgramPanels()
{
    EngineEvents *events = engineEvents();
    if (!panelWidgets[size_t(ProgramEditor - 1)]) {
        auto *editor = new programEditorWidget;
        editor->setObjectName(QStringLiteral("programEditor"));
        editor->setScheme(getCurScheme());
        editor->setCanvases(editor->realCanvas(), editor->preCanvas());
        editor->setMediaLibrary(mediaLibrary());
        editor->initData(false);
        panelWidgets[size_t(ProgramEditor - 1)] = editor;
        events->setCanvases(editor->realCanvas(), editor->preCanvas());
        // A zone renamed on a canvas shows its new name in the attributes panel.
        if (auto *attributes = qobject_cast<AttributeManagement *>(panelWidgets[size_t(Attribute - 1)])) {
            for (D3DMainWidget *canvas : {editor->realCanvas(), editor->preCanvas()})
                connect(canvas, &D3DWidget::UpdateTextShow, attributes, &AttributeManagement::UpdateZoneName);
        }
        connect(events, &EngineEvents::editorModeRequested, editor, &programEditorWidget::setMode);
        // The canvases draw the open project on threads of their own: they stop before
        // it goes and start again with the new one.
        connect(this, &MainWindow::projectAboutToChange, editor, &programEditorWidget::stopCanvases);
        connect(this, &MainWindow::projectChanged, editor, &programEditorWidget::startCanvases);
        connect(this, &MainWindow::stopDrawRequested, events, &EngineEvents::stopDrawWindow);
        connect(this, &MainWindow::startDrawRequested, events, &EngineEvents::startDrawWindow);
    }
    if (!panelWidgets[size_t(ProgramManagement - 1)]) {
        auto *management = new programManagementWidget;
        management->setScheme(getCurScheme());
        panelWidgets[size_t(ProgramManagement - 1)] = management;
        connect(management, &programManagementWidget::emitStopDraw, events, &EngineEvents::stopDrawWindow);
        connect(management, &programManagementWidget::emitStartDraw, events, &EngineEvents::startDrawWindow);
        connect(events, &EngineEvents::programSelectionRequested, management, &programManagementWidget::selectProgram);
        connect(events, &EngineEvents::scenceSignal, management, &programManagementWidget::refreshProgramVolumeIcon);
        // A canvas's content changed, also by another client's play: the tiles follow.
        connect(events, &EngineEvents::progressScenceSignal, management, &programManagementWidget::refreshPlayMarks);
        // Rebuilt for the new project, emptied when it was closed.
        connect(this, &MainWindow::projectChanged, management, &programManagementWidget::loadProgramGroups);
    }
    if (!panelWidgets[size_t(PlayProgress - 1)]) {
        auto *progress = new StstusWidget;
        progress->setScheme(getCurScheme());
        panelWidgets[size_t(PlayProgress - 1)] = progress;
        progress->refreshProgressLists();
        progress->translateUi();
        connect(events, &EngineEvents::progressScenceSignal, progress, &StstusWidget::slot_DispatchScenceSignal);
        connect(events, &EngineEvents::zoneSignal, progress, [progress](int code) {
            if (code == 0 || code == 1) progress->slot_DispatchZoneSignal(code);
        });
        // The rows poll the elements of the open project.
        connect(this, &MainWindow::projectAboutToChange, progress, &StstusWidget::clearLists);
        connect(this, &MainWindow::projectChanged, progress, [progress] {
            if (!getCurScheme()) return;
            progress->refreshProgressLists();
            progress->slot_DispatchScenceSignal(0);
            progress->slot_DispatchScenceSignal(1);
        });
    }
}
