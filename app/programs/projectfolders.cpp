/*
 * Remembers the chosen folder in projectFolderPath, which chooseDirectory writes and projectFolder
 * reads back, using it only while it still exists. The desktop, then the home directory, stand in
 * for it. The file name check is separate and touches no disk.
 */
#include "app/programs/projectfolders.h"

#include "app/common/lanstr.h"
#include "zvrender/foundation/statictables.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString defaultFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop;
    return QDir::homePath();
}

} // namespace

QString projectFolder()
{
    if (!projectFolderPath.isEmpty() && QFileInfo(projectFolderPath).isDir()) return projectFolderPath;
    return defaultFolder();
}

QString chooseDirectory(QWidget *parent)
{
    QFileDialog dialog(parent, lanStr("Choose"), projectFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Cancelling yields the default folder, which then replaces the remembered one below.
    QString folder = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                         ? dialog.selectedFiles().first()
                         : defaultFolder();
    // "/a/b" becomes "/a/b/", while "/" stays as it is.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    projectFolderPath = folder;
    return folder;
}

QString invalidFileNameCharacters()
{
    return QStringLiteral("\\/:*?\"<>|");
}

bool isValidFileName(const QString &name)
{
    // "a:b" fails at the colon; an empty name contains none of the characters and passes.
    for (const QChar c : invalidFileNameCharacters())
        if (name.contains(c)) return false;
    return true;
}
