// The screen layout's parts of the main window: the "Output Management" dialog and the
// "Output" dock's panel.
#include "app/canvas/d3doutputwidget.h"
#include "app/layout/outputmanagement.h"
#include "app/layout/screenmanagement.h"
#include "app/mainwindow/engineevents.h"
#include "app/mainwindow/mainwindow.h"

#include "zvrender/project/zvscheme.h"

#include <QCursor>
#include <QTimer>

OutputManagement *MainWindow::outputPanel() const
{
    return qobject_cast<OutputManagement *>(panelWidgets[size_t(Output - 1)]);
}

void MainWindow::createOutputPanel()
{
    if (panelWidgets[size_t(Output - 1)]) return;
    auto *panel = new OutputManagement;
    panel->setScheme(getCurScheme());
    panel->hide();
    panel->translateUi();
    panelWidgets[size_t(Output - 1)] = panel;
    D3DOutputWidget *preview = panel->outputWidget();
    preview->show();
    connect(preview, &D3DOutputWidget::keyPressed, engineEvents(), &EngineEvents::handleKeyPress);
    // The preview draws the open project on a thread of its own: it stops before the
    // project goes and starts again with the new one.
    connect(this, &MainWindow::projectAboutToChange, preview, &D3DOutputWidget::StopDraw);
    connect(this, &MainWindow::projectChanged, panel, &OutputManagement::startPreview);
}

ScreenManagement *MainWindow::screenManagement() const
{
    return screenManagementDialog;
}

void MainWindow::openScreenManagement()
{
    if (!getCurScheme()) return;
    if (!screenManagementDialog) {
        auto *made = new ScreenManagement(getCurScheme(), this);
        screenManagementDialog = made;
        connect(made, &ScreenManagement::Destruct, this, &MainWindow::DeleteSM);
        connect(engineEvents(), &EngineEvents::outputAreaSignal, made, &ScreenManagement::updateFromModel);
        // A project that goes (a peer's load) takes its temporary lists with it.
        connect(this, &MainWindow::projectAboutToChange, made, &ScreenManagement::close);
    }
    ScreenManagement *dialog = screenManagementDialog;
    dialog->openFromProject();
    dialog->move(QCursor::pos());
    QTimer::singleShot(0, dialog, &ScreenManagement::startCanvases);
    dialog->fixPanelWidth();
    dialog->updateStyle();
}

void MainWindow::DeleteSM()
{
    if (!screenManagementDialog) return;
    ScreenManagement *dialog = screenManagementDialog;
    screenManagementDialog = nullptr;
    dialog->deleteLater();
}
