#pragma once

#include <QString>

// The user interface's theme, "Light" or "Dark", as the theme switch last set it. GUI
// thread; render loops take a copy when they start.
QString currentStyleName();
void setCurrentStyleName(const QString &name);
