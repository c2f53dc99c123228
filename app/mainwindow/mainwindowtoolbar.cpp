// The "Standard" tool bar and its one slot.
#include "app/common/lanstr.h"
#include "app/common/openfilelist.h"
#include "app/common/shellvalues.h"
#include "app/common/zvmessagebox.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/startpage.h"
#include "app/programs/newproject.h"
#include "zvrender/project/zvscheme.h"

#include <QAction>
#include <QToolBar>

namespace {

// One row of the tool bar. The text is both the key handed to lanStr() and the start of the tool
// tip; a null icon means that the picture depends on a setting and is chosen when the action is
// built.
struct ToolEntry
{
    const char *text;
    const char *icon;
    // Shown only as a suffix of the tool tip; createToolBar() registers no shortcut from it.
    const char *keys;
    bool separatorAfter;
};

// A row's position is its command number: createToolBar() stores the index in the action and
// ToolbarSlots() switches on it. "Save" is row 2, so it runs case 2. Inserting or moving a row
// means renumbering the cases and adjusting the loop bound of 7.
const ToolEntry kToolEntries[] = {
    {"New", ":/resource/zvicon/new_32.png", "", false},
    {"Open", ":/resource/zvicon/open_32.png", "", false},
    {"Save", ":/resource/zvicon/save_32.png", "", true},
    {"FPS", nullptr, "", false},
    {"Open output port", ":/resource/zvicon/open_export_black_32.png", "[Ctrl+Alt+O]", false},
    {"Close output port", ":/resource/zvicon/close_output_port_32.png", "[Ctrl+Alt+C]", true},
    {"Output Management", ":/resource/zvicon/output_echo_32.png", "", false},
};

QString fpsIcon(bool on)
{
    return on ? QStringLiteral(":/resource/zvicon/fps_open_32.png") : QStringLiteral(":/resource/zvicon/fps_close_32.png");
}

} // namespace

// Builds the bar from kToolEntries and connects every action to the same slot, which tells them
// apart by the stored index.
void MainWindow::createToolBar()
{
    standardToolBar = new QToolBar(tr("Standard"), this);
    standardToolBar->setObjectName(QStringLiteral("standardToolBar"));
    addToolBar(Qt::TopToolBarArea, standardToolBar);
    standardToolBar->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    standardToolBar->setIconSize(QSize(32, 32));
    standardToolBar->setMinimumHeight(36);
    standardToolBar->setMaximumHeight(36);
    standardToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (int i = 0; i < 7; ++i) {
        const ToolEntry &entry = kToolEntries[i];
        auto *action = new QAction(this);
        // Only the FPS row has no icon of its own, so it starts with the picture for the current
        // showFps() value.
        action->setIcon(QIcon(entry.icon ? QString::fromLatin1(entry.icon) : fpsIcon(showFps())));
        action->setText(lanStr(entry.text));
        action->setToolTip(lanStr(entry.text) + QLatin1String(entry.keys));
        action->setData(i);
        standardToolBar->addAction(action);
        toolBarActions.append(action);
        connect(action, &QAction::triggered, this, &MainWindow::ToolbarSlots);
        if (entry.separatorAfter) standardToolBar->addSeparator();
    }
}

void MainWindow::ToolbarSlots()
{
    // sender() is null when the slot is called directly instead of through a signal; without an
    // action there is no command number to read.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) return;
    switch (action->data().toInt()) {
    case 1: {
        const QStringList files = getOpenFileList({lanStr("File(*.zvproj *.vlprj)")}, true);
        // An empty list stops here as well as one with several files, so files.first() below has
        // exactly one path to take.
        if (files.size() != 1) {
            ZvMessageBox::information(this, lanStr("tips"),
                                      lanStr("Only one path can be selected or the selection path is empty!"));
            return;
        }
        // The question comes up only while a project is open. No goes on without saving; Yes goes
        // on only if the save worked, so a failed save leaves the current project open.
        if (getCurScheme()) {
            ZvMessageBox box(QMessageBox::Question, lanStr("Tips"), lanStr("Do you need to save the project?"),
                             QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(lanStr("Yes"));
            box.button(QMessageBox::No)->setText(lanStr("No"));
            if (box.exec() == QMessageBox::Yes && !saveProject()) {
                ZvMessageBox::critical(this, lanStr("Tips"), lanStr("The project could not be saved."));
                return;
            }
        }
        openProject(files.first());
        break;
    }
    case 2:
        // A save that fails says so: "success!" only when the file was written.
        if (saveProject())
            ZvMessageBox::informationWithButtons(this, lanStr("tips"), lanStr("success!"), lanStr("OK"));
        else
            ZvMessageBox::critical(this, lanStr("Tips"), lanStr("The project could not be saved."));
        break;
    case 3:
        setShowFps(!showFps());
        // Read again after the toggle, so the button shows the new state: from off, showFps() is
        // now true and the icon becomes fps_open_32.png.
        action->setIcon(QIcon(fpsIcon(showFps())));
        saveAppearance();
        break;
    case 0: {
        // show() returns at once, so the dialog lives on the heap with the window as its parent,
        // and its outcome arrives later through NewProjectClose.
        auto *dialog = new NewProject(this);
        connect(dialog, &NewProject::NewProjectClose, this, &MainWindow::slot_newProject);
        dialog->show();
        break;
    }
    case 4:
        // Opening applies only while the output is closed, and case 5 mirrors it, so a second
        // click on either button does nothing.
        if (!isOutputOpen()) openOutputPort(false);
        break;
    case 5:
        if (isOutputOpen()) closeOutputPort(false);
        break;
    case 6:
        openScreenManagement();
        break;
    default:
        break;
    }
}
