#pragma once

#include <QString>

class QWidget;

// Process-wide values of the shell. GUI thread only, apart from showFps, which the
// editing canvases' render loops read every frame.

// Interface language: 0 English, 1 Chinese, 2 Korean, 3 Vietnamese.
extern int uiLanguage;
// The main window once start-up has made it: parent of the loading and lock covers.
extern QWidget *mainWindowInstance;
// Whether the editing canvases draw each zone's frame rate.
bool showFps();
void setShowFps(bool on);

// The render library's language code for an interface language: English 1, Chinese 0,
// Korean 7, Vietnamese 4, anything else 1.
int engineLanguageFor(int language);
// engineLanguage from uiLanguage.
void syncEngineLanguage();

// The catalogue of an interface language (":/translation/...qm"); empty for others.
QString catalogueFor(int language);

// "V2.2", shown in the status bar.
QString programVersion();
