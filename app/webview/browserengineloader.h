#pragma once

#include <QString>
#include <QStringList>

class BrowserEngine;

// Loads the browser plug-in (the library "velamorwebengine" beside the program) the first
// time a web page needs it and starts its engine on the data root of the web view. A
// program that never shows a web page never loads Qt WebEngine, nor the Qml and Quick
// libraries it draws with, which cost every start the time to load and relocate them.
//
// Loaded late, Qt WebEngine needs what the program does before its application object
// anyway: Qt::AA_ShareOpenGLContexts, so that the global share context it draws with
// exists (it then skips the initialisation it otherwise asks for before QApplication).
// Its environment (sandbox, Chromium switches) is set before its first profile is made,
// on the GUI thread, and the library is never unloaded: Chromium's threads and exit
// routines stay in it until the process ends.
class BrowserEngineLoader
{
public:
    // The started engine, or null when the plug-in is missing or fails (the web-view log
    // says why; every later call answers the same without trying again). GUI thread.
    static BrowserEngine *engine();
    // The places the plug-in is looked for, first match wins: the program folder, then
    // "bin/" beside it (test and benchmark programs run from folders beside bin/).
    static QStringList candidates(const QString &programFolder);
    // The plug-in's file name.
    static QString fileName();
};
