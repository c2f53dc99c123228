#pragma once

#include <QString>

class SingleInstanceLock;

// Steps of the main program's start-up and shutdown that tests run one by one.

// projectFolderPath, mediaFolderPath, uiLanguage and engineLanguage from ZvShow.ini:
// a folder key that is empty or names no folder gives the desktop.
void loadPathSettings();

// Loads the catalogue of uiLanguage into appTranslator and installs it; false (and
// nothing installed) for an unknown language or a catalogue that does not load.
bool installInterfaceLanguage();

// Takes the per-user guard "MyUniqueAppKey". When another instance holds it, the
// warning box says so (parent none) and the result is false.
bool confirmSingleInstance(SingleInstanceLock &guard);

// Starts the watchdog daemon from the program folder, detached, with
// "--launched-by-velamor"; false when it is missing or does not start.
bool launchDaemon();
// Writes a word ("start", "close") to the daemon's control socket, waiting up to
// timeoutMs for the connection; nothing happens when no daemon listens.
bool notifyDaemon(const QByteArray &word, int timeoutMs = 30000);

// config/exepath.txt under the data root: the program's full path and a line end.
bool writeExePath();

// The folder crash dumps go to: "crashes" under the data root.
QString crashFolder();

// The start-up TLS diagnosis, lines 1 to 17 in order: Qt's TLS facts, and "n/a" on the
// lines about libraries loaded by name. No library is loaded by name and PATH is left
// alone: Qt's TLS backend finds the system's OpenSSL by itself.
void logSslDiagnosis();
