#pragma once

#include <QString>

class loadcoverwidget;
class loadingwindow;

// The loading window over the main window while a project loads or the theme changes:
// a modal cover and the animated window centred on it. Made on demand, deleted when
// hidden. GUI thread.
void StartLoadZvSchemeUI(const QString &text = QString());
void hideLoadingWindow();

loadcoverwidget *loadingCover();
loadingwindow *loadingWindow();
