#pragma once

// The web view tests' data root and pages: every test program gets one data root for its
// whole run (the browser profile is made once per process), pages are local files.

#include "support/testenvironment.h"

#include <QString>
#include <QUrl>

class Webview2Widget;

namespace webtest {

// The data root of this program's run, made on first use.
QString dataRoot();
// A page file in the data root's "pages/" folder with that HTML; its file address.
QUrl writePage(const QString &name, const QByteArray &html);
// A page that is one colour all over.
QUrl solidPage(const QString &name, const QString &cssColour);
// Waits until the widget's browser is ready.
bool waitReady(Webview2Widget &widget);
// Navigates and waits until that page finished loading with success.
bool load(Webview2Widget &widget, const QUrl &url);
// The web-view log as it stands.
QString logText();

} // namespace webtest
