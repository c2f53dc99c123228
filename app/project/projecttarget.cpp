/*
 * Turns the path picked in a save dialog into a folder ending in "/" and a project name.
 */
#include "app/project/projecttarget.h"

#include "app/common/lanstr.h"
#include "zvrender/foundation/statictables.h"

#include <QFileDialog>
#include <QFileInfo>

bool chooseProjectTarget(QWidget *parent, const QString &title, QString &folder, QString &name)
{
    const QString path = QFileDialog::getSaveFileName(parent, title, projectFolderPath,
                                                      lanStr("File(*.vlprj)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return false;
    const QFileInfo file(path);
    folder = file.absolutePath() + QStringLiteral("/");
    // "gala.1.vlprj" gives "gala.1", while "gala.1" has the suffix "1" and stays whole. A bare
    // ".vlprj" leaves an empty name, which counts as no choice.
    name = file.suffix() == QStringLiteral("vlprj") ? file.completeBaseName() : file.fileName();
    return !name.isEmpty();
}
