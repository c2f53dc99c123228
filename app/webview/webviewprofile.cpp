/*
 * Builds one browser profile on the first call and returns the same pointer from then on. The
 * engine is prepared before the profile exists, and paths, request interceptor and settings are
 * all in place before a caller can load a page with it.
 */
#include "app/webview/webviewprofile.h"

#include "app/webview/webenginesetup.h"
#include "app/webview/webrequestguard.h"
#include "app/webview/webviewlog.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

QWebEngineProfile *webViewProfile()
{
    static QWebEngineProfile *profile = nullptr;
    if (profile) return profile;
    prepareWebEngine();
    const QString userPath = webViewDataRoot() + QStringLiteral("WebView2Data/");
    const bool made = QDir().mkpath(userPath);
    // A profile given a storage name keeps its data on disk; one made without a name would be off
    // the record.
    profile = new QWebEngineProfile(QStringLiteral("WebView2Data"));
    profile->setPersistentStoragePath(userPath);
    profile->setCachePath(userPath + QStringLiteral("Cache"));
    profile->setUrlRequestInterceptor(new WebRequestGuard(profile));
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    // A failed mkpath does not stop the set-up; it shows only here, as userPathOk=0.
    webViewLog(QStringLiteral("profile ready. userPathOk=%1, storage=%2, userAgent=%3")
                   .arg(made ? 1 : 0)
                   .arg(profile->persistentStoragePath(), profile->httpUserAgent()));
    return profile;
}
