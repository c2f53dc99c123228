#pragma once

#include <QString>

class QWidget;

// The folder new projects and packages go to by default: the one last chosen when it
// still exists, else the user's desktop (or home when there is no desktop folder).
QString projectFolder();
// A folder chooser: the chosen folder followed by "/", or the default folder when the
// chooser is cancelled; either becomes the remembered project folder.
QString chooseDirectory(QWidget *parent);
// Whether a name can name a file: none of \ / : * ? " < > |.
bool isValidFileName(const QString &name);
// The nine characters a file name cannot hold, as the warning lists them.
QString invalidFileNameCharacters();
