#pragma once

#include "app/webview/browserengine.h"
#include "app/webview/browserpage.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;
class WebViewPage;

// A page on Qt WebEngine: a WebViewPage in the engine's profile, shown by a view that is
// a child of the page area; the developer tools open in a window of their own. GUI
// thread only.
class QtBrowserPage : public BrowserPage
{
public:
    QtBrowserPage(QWebEngineProfile *profile, BrowserEngine::Log log, QWidget *parent, Events events);
    ~QtBrowserPage() override;

    QWidget *view() const override;
    void load(const QUrl &url) override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void showDevTools() override;

private:
    QWebEngineView *m_view;
    WebViewPage *m_page;
    QPointer<QWebEngineView> m_devTools;
};
