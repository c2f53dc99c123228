#pragma once

#include "app/webview/browserengine.h"

#include <QWebEnginePage>

// The page of the web view: every main-frame navigation is offered to the widget (which
// may cancel it) and refused for a scheme a web element must not open; a page's request
// for a new window is shown in this same page, so no second browser window opens.
class WebViewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebViewPage(QWebEngineProfile *profile, BrowserEngine::Log log, QObject *parent = nullptr);

signals:
    // A main-frame navigation is about to start; a receiver that sets *allow to false
    // cancels it.
    void navigationStarting(const QUrl &url, bool *allow);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    BrowserEngine::Log m_log;
};
