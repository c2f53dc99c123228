#include "app/webview/webviewmanager.h"

#include "app/webview/webview2window.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/stringconversion.h"

#include <algorithm>

WebViewManager &WebViewManager::getInstance()
{
    // Never destroyed: its windows are ended before the application goes.
    static WebViewManager *manager = new WebViewManager();
    return *manager;
}

Webview2Window *WebViewManager::openWebView(const std::wstring &guid, const std::shared_ptr<ZvElement> &element)
{
    const auto found = m_windows.find(guid);
    if (found != m_windows.end() && found->second) return found->second;
    WriteDebugLog("WebViewManager: new web view for " + wideToUtf8(guid));
    auto *window = new Webview2Window(element);
    connect(window, &Webview2Window::webViewChanged, this, &WebViewManager::on_webviewChanged);
    m_windows[guid] = window;
    return window;
}

bool WebViewManager::hasWebView(const std::wstring &guid) const
{
    const auto found = m_windows.find(guid);
    return found != m_windows.end() && found->second;
}

void WebViewManager::closeWebView(const std::wstring &guid)
{
    const auto found = m_windows.find(guid);
    if (found == m_windows.end()) return;
    WriteDebugLog("WebViewManager: closing web view of " + wideToUtf8(guid));
    Webview2Window *window = found->second;
    m_windows.erase(found);
    endWindow(window, false);
}

void WebViewManager::closeAllWebViews()
{
    WriteDebugLog("WebViewManager: closing all web views, count " + std::to_string(m_windows.size()));
    auto windows = std::move(m_windows);
    m_windows.clear();
    for (auto &entry : windows) endWindow(entry.second, false);
}

void WebViewManager::destroyAllWebViews()
{
    auto windows = std::move(m_windows);
    m_windows.clear();
    for (auto &entry : windows) endWindow(entry.second, true);
    auto closing = std::move(m_closing);
    m_closing.clear();
    for (const QPointer<Webview2Window> &window : closing) delete window.data();
}

// The element's threads let go of the window's pictures at once; the window itself may
// go later (its destructor withdraws them too).
void WebViewManager::endWindow(Webview2Window *window, bool now)
{
    if (!window) return;
    if (const auto web = std::dynamic_pointer_cast<ZvWebElement>(window->element())) {
        web->setCaptureWindow(0, nullptr);
        web->setCaptureWindow(1, nullptr);
    }
    // The window refuses a close (it parks itself): hidden first, it leaves the screen at
    // once rather than when its deletion comes, and is not shown again by parking.
    window->hide();
    window->close();
    if (now) {
        delete window;
        return;
    }
    m_closing.erase(std::remove_if(m_closing.begin(), m_closing.end(),
                                   [](const QPointer<Webview2Window> &gone) { return gone.isNull(); }),
                    m_closing.end());
    m_closing.emplace_back(window);
    window->deleteLater();
}

void WebViewManager::showWebView(const std::wstring &guid, const std::shared_ptr<ZvElement> &element)
{
    if (hasWebView(guid)) return;
    Webview2Window *window = openWebView(guid, element);
    // Parked before it is shown, so that it never reaches the screen.
    window->moveToEdge();
    window->show();
}

void WebViewManager::showCentred(const std::shared_ptr<ZvElement> &element)
{
    if (!element) return;
    Webview2Window *window = openWebView(element->guid(), element);
    window->show();
    window->moveToCenter();
}

void WebViewManager::on_webviewChanged(std::shared_ptr<ZvElement> element)
{
    emit webviewChanged(std::move(element));
}
