/*
 * Filters the navigations of a web element's page and folds new windows back into it. The address
 * check comes first for main frame and subframes alike; only then are receivers asked, and only
 * about the main frame. A new window becomes a short-lived page that hands its first address to
 * the opener, where load() brings it through the same checks.
 */
#include "app/webengine/webviewpage.h"

#include "app/webview/webaddress.h"

#include <QDebug>
#include <QPointer>

namespace {

// Stands in for the new window a page asks for: its first navigation is carried out by
// the page that asked, and it goes away.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, QWebEnginePage *opener)
        : QWebEnginePage(profile, opener), m_opener(opener)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame) return false;
        qDebug() << "New window requested:" << loggableAddress(url);
        if (m_opener && !url.isEmpty()) m_opener->load(url);
        deleteLater();
        return false;
    }

private:
    QPointer<QWebEnginePage> m_opener;
};

} // namespace

WebViewPage::WebViewPage(QWebEngineProfile *profile, BrowserEngine::Log log, QObject *parent)
    : QWebEnginePage(profile, parent), m_log(std::move(log))
{
}

bool WebViewPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (!isAllowedWebAddress(url)) {
        m_log(QStringLiteral("Navigation refused url=%1").arg(loggableAddress(url)));
        return false;
    }
    if (!isMainFrame) return true;
    bool allow = true;
    // The receiver writes through a pointer to a local variable, so it must be connected directly;
    // a queued call would come after the answer is returned.
    emit navigationStarting(url, &allow);
    return allow;
}

QWebEnginePage *WebViewPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), this);
}
