/*
 * Works out the web view's data root and appends time-stamped lines to a log file beneath it,
 * asking for the root again on every line.
 */
#include "app/webview/webviewlog.h"

#include "zvrender/foundation/workspacefolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>

QString webViewDataRoot()
{
    // The slash is added only when missing: "/data/zv" becomes "/data/zv/", and callers can append
    // a name directly.
    QString root = QString::fromStdWString(dataRoot().empty() ? defaultDataRoot() : dataRoot());
    if (!root.endsWith('/')) root += '/';
    return root;
}

void webViewLog(const QString &message)
{
    const QString root = webViewDataRoot();
    if (!QDir().mkpath(root)) {
        qWarning() << "Failed to create WebView2 log directory:" << root;
        return;
    }
    QFile file(root + QStringLiteral("WebView2Widget.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qWarning() << "Failed to open WebView2 log file:" << file.fileName() << file.errorString();
        return;
    }
    // The message is filled in last, because a later arg() would replace a "%1" or "%2" that the
    // message itself contains.
    const QString line = QStringLiteral("%1 [pid=%2] %3\n")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                             .arg(QCoreApplication::applicationPid())
                             .arg(message);
    file.write(line.toUtf8());
    file.flush();
}
