/*
 * Finds the browser plug-in on disk, loads it and starts its engine, once per process. engine()
 * keeps the outcome in a static variable, and load() does the work behind it, writing each failure
 * to the web-view log.
 */
#include "app/webview/browserengineloader.h"

#include "app/webview/browserengine.h"
#include "app/webview/webviewlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

BrowserEngine *load()
{
    for (const QString &path : BrowserEngineLoader::candidates(QCoreApplication::applicationDirPath())) {
        if (!QFileInfo::exists(path)) continue;
        // The library and its root object stay when the loader goes; the hint keeps Qt
        // from unloading it at exit.
        QPluginLoader loader(path);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        auto *engine = qobject_cast<BrowserEngine *>(loader.instance());
        // A file that exists but does not load, or lacks the interface, ends the search; the next
        // candidate is not tried.
        if (!engine) {
            webViewLog(QStringLiteral("Browser engine not loaded from %1: %2").arg(path, loader.errorString()));
            return nullptr;
        }
        webViewLog(QStringLiteral("Browser engine loaded from %1").arg(QDir::toNativeSeparators(path)));
        if (!engine->start(webViewDataRoot(), [](const QString &message) { webViewLog(message); })) {
            webViewLog(QStringLiteral("Browser engine did not start"));
            return nullptr;
        }
        return engine;
    }
    webViewLog(QStringLiteral("Browser engine not found: %1").arg(
        BrowserEngineLoader::candidates(QCoreApplication::applicationDirPath()).join(QStringLiteral(", "))));
    return nullptr;
}

} // namespace

BrowserEngine *BrowserEngineLoader::engine()
{
    // The static is initialised on the first call only, so a null result is kept as well.
    static BrowserEngine *const engine = load();
    return engine;
}

QStringList BrowserEngineLoader::candidates(const QString &programFolder)
{
    const QDir folder(programFolder);
    // For the program folder /opt/app/tests the second place is /opt/app/bin, as cleanPath
    // resolves the "..".
    return {folder.filePath(fileName()), QDir::cleanPath(folder.filePath(QStringLiteral("../bin/") + fileName()))};
}

QString BrowserEngineLoader::fileName()
{
    return QStringLiteral("libvelamorwebengine.so");
}
