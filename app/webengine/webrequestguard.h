#pragma once

#include "app/webview/browserengine.h"

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

// Looks at every request of the web view's pages before it leaves: schemes other than
// http, https, file, data and blob are refused, and a local page (a file, or a request a
// file page started) reaches nothing but local files. A refused request is logged and
// never sent.
class WebRequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    WebRequestGuard(BrowserEngine::Log log, QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Requests refused since the guard was made.
    int blockedCount() const { return m_blocked.load(); }

private:
    BrowserEngine::Log m_log;
    std::atomic<int> m_blocked{0};
};
