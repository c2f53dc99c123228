#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// One page of the browser behind web elements and the view that shows it, made by the
// BrowserEngine. The view is a child of the widget the page was made for; the page ends
// with its owner. GUI thread only.
class BrowserPage
{
public:
    // What the page reports, each on the GUI thread as it happens.
    struct Events
    {
        // A main-frame navigation is about to start; setting *allow to false cancels it.
        std::function<void(const QUrl &url, bool *allow)> navigationStarting;
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QUrl &url)> urlChanged;
        std::function<void(const QString &title)> titleChanged;
    };

    virtual ~BrowserPage() = default;

    virtual QWidget *view() const = 0;
    // Loads an address that has already been checked (webaddress.h).
    virtual void load(const QUrl &url) = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    // The developer tools in a window of this process (never on a debugging port).
    virtual void showDevTools() = 0;
};
