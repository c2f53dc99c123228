#pragma once

#include <QString>

// The data root of the web view: the one start-up fixed, else the program's default.
// Ends with "/".
QString webViewDataRoot();

// Appends one line to the web-view log "WebView2Widget.log" in the data root: local time
// "yyyy-MM-dd HH:mm:ss.zzz", " [pid=", the process id, "] " and the message. The file is
// opened and closed for every line; a failure loses the line and is reported on the debug
// output. Addresses reach it only through loggableAddress.
void webViewLog(const QString &message);
