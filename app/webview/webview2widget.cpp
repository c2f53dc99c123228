/*
 * Hosts one browser page inside a plain widget and turns the page's callbacks into signals. A
 * short timer after construction starts the engine and creates the page; until that succeeds,
 * navigation returns false and the other page commands do nothing. From then on the widget
 * forwards commands to the page, keeps its last address and title, and fits the view to its own
 * size and the viewport offset.
 */
#include "app/webview/webview2widget.h"

#include "app/webview/browserengine.h"
#include "app/webview/browserengineloader.h"
#include "app/webview/webaddress.h"
#include "app/webview/webviewlog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMoveEvent>
#include <QResizeEvent>

Webview2Widget::Webview2Widget(QWidget *parent) : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    initTimer.setParent(this);
    // Initialisation waits for the event loop, so the constructor returns quickly and the owner
    // can connect its signals before the first page event.
    initTimer.setSingleShot(true);
    initTimer.setInterval(100);
    connect(&initTimer, &QTimer::timeout, this, &Webview2Widget::initializeWebView2);
    initTimer.start();
}

// The page and its view go before the widget's other children.
Webview2Widget::~Webview2Widget()
{
    m_page.reset();
}

void Webview2Widget::initializeWebView2()
{
    // Set before the work begins and never cleared here, so a failed start is not repeated for
    // this widget.
    if (m_started) return;
    m_started = true;
    const QString root = webViewDataRoot();
    const QString userPath = root + QStringLiteral("WebView2Data/");
    webViewLog(QStringLiteral("initializeWebView2 enter. windowHandle=%1, userpath=%2, cachePath=%3")
                   .arg(window()->windowHandle() ? QStringLiteral("valid") : QStringLiteral("null"), root, userPath));
    webViewLog(QStringLiteral("applicationDirPath=%1")
                   .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
    BrowserEngine *engine = BrowserEngineLoader::engine();
    if (engine) m_page = engine->createPage(this, pageEvents());
    if (!m_page) {
        webViewLog(QStringLiteral("Failed to create WebView2 environment. engine=%1")
                       .arg(engine ? QStringLiteral("no page") : QStringLiteral("<not-found>")));
        qWarning("Failed to create WebView2 environment");
        return;
    }
    m_view = m_page->view();
    // Must be true before the steps below, because updateWebViewBounds and navigate both return at
    // once without it.
    m_initialised = true;
    webViewLog(QStringLiteral("WebView2 controller initialized. storage=%1").arg(engine->storagePath()));
    updateWebViewBounds();
    m_view->show();
    // Comes when the view has its size and is shown, but before the first load, so a receiver can
    // set up its capture ahead of any content.
    emit windowReadyForCapture(this);
    navigate(QUrl(QStringLiteral("about:blank")));
    webViewLog(QStringLiteral("WebView2 initialization finished, default page requested: about:blank"));
    // Fits the view once more when control is back in the event loop, in case the widget was
    // resized meanwhile.
    QTimer::singleShot(0, this, &Webview2Widget::updateWebViewBounds);
}

// The callbacks capture this without a guard. That relies on the page being owned by the widget
// and destroyed first in its destructor, while the members they use still exist.
BrowserPage::Events Webview2Widget::pageEvents()
{
    BrowserPage::Events events;
    events.navigationStarting = [this](const QUrl &url, bool *allow) {
        // Raised before anyone is asked for permission, so a navigation that is then cancelled has
        // also announced a start.
        emit loadingStarted();
        webViewLog(QStringLiteral("NavigationStarting url=%1").arg(loggableAddress(url)));
        // The pointer goes on to the receivers as it is; they must answer during the emit, not
        // through a queued connection.
        emit navigationRequested(url, allow);
    };
    events.loadFinished = [this](bool ok) {
        // The engine gives no error status: 0 on success, -1 otherwise.
        webViewLog(QStringLiteral("NavigationCompleted success=%1, webErrorStatus=%2").arg(ok ? 1 : 0).arg(ok ? 0 : -1));
        emit loadingFinished(ok);
    };
    events.urlChanged = [this](const QUrl &url) {
        // Keeps the full address with its query, whereas the log line below gets the shortened
        // one.
        m_currentUrl = url.toString();
        webViewLog(QStringLiteral("SourceChanged currentUrl=%1").arg(loggableAddress(url)));
        emit urlChanged(url);
    };
    events.titleChanged = [this](const QString &title) {
        m_title = title;
        emit titleChanged(title);
    };
    return events;
}

bool Webview2Widget::navigate(const QUrl &url)
{
    if (!m_initialised) return false;
    QUrl target;
    if (!normaliseWebAddress(url.toString(), target)) {
        webViewLog(QStringLiteral("Navigation refused url=%1").arg(loggableAddress(url)));
        return false;
    }
    // True means that the load was requested, not that it succeeded; the outcome comes later
    // through loadingFinished.
    m_page->load(target);
    return true;
}

bool Webview2Widget::navigate(const QString &text)
{
    if (!m_initialised) return false;
    QUrl target;
    if (!normaliseWebAddress(text, target)) {
        // The refused text is parsed only for the log, so that user info, query and fragment can
        // be left out.
        webViewLog(QStringLiteral("Navigation refused url=%1").arg(loggableAddress(QUrl(text, QUrl::TolerantMode))));
        return false;
    }
    m_page->load(target);
    return true;
}

bool Webview2Widget::canGoBack() const
{
    // m_initialised is set only once a page exists, so testing it also protects the pointer.
    return m_initialised && m_page->canGoBack();
}

bool Webview2Widget::canGoForward() const
{
    return m_initialised && m_page->canGoForward();
}

void Webview2Widget::goBack()
{
    if (canGoBack()) m_page->goBack();
}

void Webview2Widget::goForward()
{
    if (canGoForward()) m_page->goForward();
}

void Webview2Widget::reload()
{
    if (m_initialised) m_page->reload();
}

void Webview2Widget::showDevTools()
{
    if (!m_initialised) return;
    m_page->showDevTools();
    emit devToolsOpened();
}

// A positive offset shifts the view left and up, which hides that much of the page's edge. The
// view is fitted before the signal, so receivers see the new geometry.
void Webview2Widget::setViewportOffset(int x, int y)
{
    m_offset = QPoint(x, y);
    updateWebViewBounds();
    emit viewportOffsetChanged(m_offset);
}

// The view covers (-ox, -oy) to the widget's bottom-right corner; the widget clips it.
void Webview2Widget::updateWebViewBounds()
{
    if (!m_initialised || !m_view) return;
    const int left = -m_offset.x();
    const int top = -m_offset.y();
    int right = width();
    int bottom = height();
    // Keeps the size at least one pixel. In a widget 300 wide, offset 10 gives left -10 and width
    // 310; offset -400 gives left 400, beyond the right edge, so right becomes 401 and the width
    // 1.
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    const QRect bounds(left, top, right - left, bottom - top);
    // Makes repeated calls cheap, which matters because several events may queue one for the same
    // geometry.
    if (m_view->geometry() == bounds) return;
    qDebug() << "Webview2Widget bounds:" << bounds.topLeft() << "display size:" << size();
    m_view->setGeometry(bounds);
}

void Webview2Widget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_initialised) QTimer::singleShot(0, this, &Webview2Widget::updateWebViewBounds);
}

void Webview2Widget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_initialised) QTimer::singleShot(0, this, &Webview2Widget::updateWebViewBounds);
    emit positionChanged(event->pos());
}

void Webview2Widget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widget already has its new size when this event arrives, so width() and height() are up
    // to date.
    updateWebViewBounds();
    if (!m_initialised) QTimer::singleShot(10, this, &Webview2Widget::updateWebViewBounds);
    emit sizeChanged(event->size());
}

void Webview2Widget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
