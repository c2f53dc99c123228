#pragma once

#include "app/webview/browserengine.h"

#include <QObject>

class QWebEngineProfile;
class WebRequestGuard;

// The browser engine on Qt WebEngine: the plug-in's root object. Its one profile is
// named "WebView2Data" and keeps storage and cache in the data root's "WebView2Data/",
// with the request guard installed, scripts on, Chromium's own error pages off and
// local pages kept from remote addresses. The profile is never deleted: Qt WebEngine
// ends its profiles itself when the program ends. GUI thread only.
class QtBrowserEngine : public QObject, public BrowserEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrowserEngine_iid)
    Q_INTERFACES(BrowserEngine)
public:
    bool start(const QString &dataRoot, Log log) override;
    std::unique_ptr<BrowserPage> createPage(QWidget *parent, BrowserPage::Events events) override;
    QString storagePath() const override;
    int blockedRequestCount() const override;

private:
    Log m_log;
    QWebEngineProfile *m_profile = nullptr;
    WebRequestGuard *m_guard = nullptr;
};
