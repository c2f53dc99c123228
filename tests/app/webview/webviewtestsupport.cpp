/*
 * Gives the web view tests a temporary data root, pages to show and ways to wait for a browser
 * widget. The first dataRoot() call makes the folder and points the workspace folders at it, so
 * writing a page or waiting for a widget goes through it first. Navigation is waited for by its
 * finish signal.
 */
#include "webviewtestsupport.h"

#include "app/webview/webview2widget.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace webtest {

QString dataRoot()
{
    // Kept to the process's end (the browser may still write there as the test ends),
    // then removed: left behind, every run of the suite would add one to the temp folder.
    static QTemporaryDir *dir = nullptr;
    if (!dir) {
        dir = new QTemporaryDir;
        std::atexit([] { QDir(dir->path()).removeRecursively(); });
        const std::wstring program = (QCoreApplication::applicationDirPath() + "/").toStdWString();
        InitWorkspaceFolders(program, (dir->path() + "/").toStdWString());
        QDir().mkpath(dir->path() + "/pages");
    }
    return dir->path() + "/";
}

QUrl writePage(const QString &name, const QByteArray &html)
{
    const QString path = dataRoot() + "pages/" + name;
    testenv::writeFile(path, html);
    return QUrl::fromLocalFile(path);
}

QUrl solidPage(const QString &name, const QString &cssColour)
{
    return writePage(name, "<!DOCTYPE html><html><body style=\"margin:0;background:" + cssColour.toUtf8() +
                               "\"></body></html>");
}

bool waitReady(Webview2Widget &widget)
{
    dataRoot();
    return testenv::waitServing([&] { return widget.isInitialised(); }, 60000);
}

bool load(Webview2Widget &widget, const QUrl &url)
{
    bool done = false;
    // Connected before navigating so that an early finish is not missed. The address is compared
    // because an earlier page may finish first.
    const auto connection = QObject::connect(&widget, &Webview2Widget::loadingFinished, [&](bool ok) {
        if (ok && widget.currentUrl() == url.toString()) done = true;
    });
    const bool started = widget.navigate(url);
    const bool finished = started && testenv::waitServing([&] { return done; }, 60000);
    // The handler refers to locals of this function, so it must not outlive the call.
    QObject::disconnect(connection);
    return finished;
}

QString logText()
{
    return QString::fromUtf8(testenv::readFile(dataRoot() + "WebView2Widget.log"));
}

} // namespace webtest
