#pragma once

#include <QString>

class QWidget;

// Asks for the folder and name of a project file to write (new, save as, pack); false
// when the user cancelled. The name is the file name without ".vlprj".
bool chooseProjectTarget(QWidget *parent, const QString &title, QString &folder, QString &name);
