#pragma once

#include "zvrender/element/signalemitter.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Webview2Window;
class ZvElement;

// Keeps at most one browser window per web element, keyed by the element's guid: makes
// one when asked, hands back the existing one otherwise, and ends them on request. It is
// the signal emitter's web-view host, so the elements' play and stop requests reach it on
// the GUI thread. Ending a window first withdraws it from the element's capture threads.
// GUI thread only; no lock.
class WebViewManager : public QObject, public WebViewHost
{
    Q_OBJECT
public:
    static WebViewManager &getInstance();

    // The guid's window, made (hidden, unplaced) when there is none.
    Webview2Window *openWebView(const std::wstring &guid, const std::shared_ptr<ZvElement> &element);
    bool hasWebView(const std::wstring &guid) const override;
    void closeWebView(const std::wstring &guid) override;
    void closeAllWebViews();
    // Ends every window now rather than later (program exit, before the application goes),
    // those already closed and waiting for their deferred deletion too: past the event
    // loop that deletion never comes, and a page left behind outlives the browser profile.
    void destroyAllWebViews();
    int count() const { return int(m_windows.size()); }

    // Playback asks for the window: a new one is shown and parked at a screen edge.
    void showWebView(const std::wstring &guid, const std::shared_ptr<ZvElement> &element) override;
    // A double-click on the web zone: the window (existing or new) comes to the centre.
    void showCentred(const std::shared_ptr<ZvElement> &element);

signals:
    void webviewChanged(std::shared_ptr<ZvElement> element);

public slots:
    void on_webviewChanged(std::shared_ptr<ZvElement> element);

private:
    WebViewManager() = default;
    void endWindow(Webview2Window *window, bool now);

    std::map<std::wstring, QPointer<Webview2Window>> m_windows;
    // Closed windows whose deletion is still posted; a pointer empties once it is done.
    std::vector<QPointer<Webview2Window>> m_closing;
};
