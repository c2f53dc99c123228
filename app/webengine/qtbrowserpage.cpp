/*
 * Puts one web page into a widget by pairing a WebViewPage with a QWebEngineView. Navigation calls
 * go to the page, whose signals report back through the handlers given at construction. The
 * developer tools use a second view, made on demand on the same profile.
 */
#include "app/webengine/qtbrowserpage.h"

#include "app/webengine/webviewpage.h"

#include <QWebEngineHistory>
#include <QWebEngineView>

QtBrowserPage::QtBrowserPage(QWebEngineProfile *profile, BrowserEngine::Log log, QWidget *parent, Events events)
    : m_view(new QWebEngineView(parent)), m_page(new WebViewPage(profile, std::move(log)))
{
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    // Each handler is optional. With m_view as the context object, a connection ends when the view
    // is deleted, so the page, which is deleted later, can no longer reach a handler.
    if (events.navigationStarting)
        QObject::connect(m_page, &WebViewPage::navigationStarting, m_view, events.navigationStarting);
    if (events.loadFinished) QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, events.loadFinished);
    if (events.urlChanged) QObject::connect(m_page, &QWebEnginePage::urlChanged, m_view, events.urlChanged);
    if (events.titleChanged) QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view, events.titleChanged);
}

// The view and its page go before the page area's other children; the developer tools
// window is a top-level window of its own.
QtBrowserPage::~QtBrowserPage()
{
    // The developer tools page is attached to m_page, so its view goes while m_page still exists.
    delete m_devTools;
    delete m_view;
    delete m_page;
}

QWidget *QtBrowserPage::view() const
{
    return m_view;
}

void QtBrowserPage::load(const QUrl &url)
{
    m_page->load(url);
}

bool QtBrowserPage::canGoBack() const
{
    return m_page->history()->canGoBack();
}

bool QtBrowserPage::canGoForward() const
{
    return m_page->history()->canGoForward();
}

void QtBrowserPage::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void QtBrowserPage::goForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void QtBrowserPage::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void QtBrowserPage::showDevTools()
{
    if (!m_devTools) {
        m_devTools = new QWebEngineView;
        m_devTools->setAttribute(Qt::WA_DeleteOnClose);
        // Left open, it must not keep the program running once the main window has gone.
        m_devTools->setAttribute(Qt::WA_QuitOnClose, false);
        // The view is the new page's parent, so closing the window deletes both.
        m_devTools->setPage(new QWebEnginePage(m_page->profile(), m_devTools));
        m_devTools->resize(900, 600);
        m_page->setDevToolsPage(m_devTools->page());
    }
    m_devTools->show();
    m_devTools->raise();
}
