#pragma once

#include <QString>

// Starts the companion programs of the Help menu from the program folder, each with the
// interface language as its one argument: tool 0 the transcoding tool (a running one is
// raised instead), tool 1 the NDI sender (left alone when it runs). Other values do
// nothing. Problems are shown in message boxes.
void launchExternalTool(int tool);

// True when a process runs whose program file is named fileName, letters compared
// without regard to case.
bool isProcessRunning(const QString &fileName);

// Un-minimises and raises the top-level window titled title through the window
// manager; false when no such window is listed.
bool raiseWindowTitled(const QString &title);
