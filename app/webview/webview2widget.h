#pragma once

#include "app/webview/browserpage.h"

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

// The page area of a web element's browser window: one page of the browser engine
// (BrowserEngineLoader, which loads it with the first page). The browser starts 100 ms
// after construction on about:blank; until then, and for good when the engine cannot be
// loaded, every browser operation does nothing (or answers false). The view is kept
// sized to the widget, shifted up and to the left by the viewport offset so that the
// page point (x, y) shows at the widget's top-left corner. Navigation addresses are
// normalised and checked (webaddress.h); each start-up step and navigation goes to the
// web-view log, addresses without secrets. Developer tools open in a window of this
// process, never on a debugging port. GUI thread only.
class Webview2Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Webview2Widget(QWidget *parent = nullptr);
    ~Webview2Widget() override;

    void initializeWebView2();
    bool navigate(const QUrl &url);
    bool navigate(const QString &text);
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    void setViewportOffset(int x, int y);
    QPoint viewportOffset() const { return m_offset; }
    void updateWebViewBounds();

    bool isInitialised() const { return m_initialised; }
    QString currentUrl() const { return m_currentUrl; }
    QString title() const { return m_title; }
    double zoomFactor() const { return m_zoomFactor; }
    // The browser view (null before start-up), a child of this widget.
    QWidget *view() const { return m_view; }

    QTimer initTimer;

public slots:
    void showDevTools();

signals:
    void urlChanged(const QUrl &url);
    void titleChanged(const QString &title);
    void loadingStarted();
    void loadingFinished(bool success);
    void navigationRequested(const QUrl &url, bool *allow);
    // The browser is ready: the page area (this widget) whose pictures the web element
    // captures.
    void windowReadyForCapture(QWidget *view);
    void zoomFactorChanged(double factor);
    void devToolsOpened();
    void sizeChanged(const QSize &size);
    void positionChanged(const QPoint &position);
    void viewportOffsetChanged(const QPoint &offset);

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    BrowserPage::Events pageEvents();

    std::unique_ptr<BrowserPage> m_page;
    QWidget *m_view = nullptr;
    QString m_currentUrl;
    QString m_title;
    bool m_initialised = false;
    bool m_started = false;
    double m_zoomFactor = 1.0;
    QPoint m_offset;
};
