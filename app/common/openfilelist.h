#pragma once

#include <QStringList>

// The open-file dialog of the shell: several files, in the remembered project folder
// (forProjects) or media folder; the folder the dialog last showed is remembered.
QStringList getOpenFileList(const QStringList &filters, bool forProjects);
