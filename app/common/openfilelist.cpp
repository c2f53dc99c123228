/*
 * Runs a modal file dialog in a remembered folder and stores the folder it ends in.
 */
#include "app/common/openfilelist.h"

#include "app/common/lanstr.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QStringList getOpenFileList(const QStringList &filters, bool forProjects)
{
    if (filters.isEmpty()) {
        qWarning() << "类型过滤器为空";
        return {};
    }
    // A reference, so the writes below reach the shared folder variable.
    QString &remembered = forProjects ? projectFolderPath : mediaFolderPath;
    if (remembered.isEmpty() || !QFileInfo(remembered).isDir()) {
        // With a program folder of "/app/bin/" cleanPath makes this "/app/source"; the temporary
        // folder stands in when it cannot be created.
        QString source = QDir::cleanPath(QString::fromStdWString(programDir()) + QStringLiteral("../source"));
        if (!QDir().mkpath(source)) {
            qDebug() << "目录创建失败:" << source;
            source = QDir::tempPath();
        }
        remembered = source;
    }
    QFileDialog dialog(nullptr, lanStr("Open file"), remembered);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Stored whatever the result, so a cancelled dialog also moves the folder.
    remembered = dialog.directory().absolutePath();
    return accepted ? dialog.selectedFiles() : QStringList();
}
