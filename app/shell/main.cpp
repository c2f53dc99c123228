// Start-up of the main program. The main window is not part of this build yet: the
// engine is brought up, and what it found is reported.
#include "zvrender/foundation/engineconfig.h"
#include "zvrender/foundation/monitors.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/stringconversion.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/configureengine.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    try {
        InitWorkspaceFolders((QApplication::applicationDirPath() + "/").toStdWString(), defaultDataRoot());
    } catch (const std::filesystem::filesystem_error &e) {
        std::cerr << "Velamor cannot create its data folders: " << e.what() << std::endl;
        return 1;
    }
    configureEngine();

    std::cout << "Velamor " << app.applicationVersion().toStdString() << "\n"
              << "data root: " << wideToUtf8(dataRoot()) << "\n"
              << "output frame rate: " << settingsInstance().fps() << "\n"
              << "displays: " << EnumerateMonitors().size() << std::endl;
    for (int i = 1; i < argc; ++i) std::cout << "project to open: " << argv[i] << std::endl;
    return 0;
}
