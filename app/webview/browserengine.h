#pragma once

#include "app/webview/browserpage.h"

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

// The browser behind web elements' pages. It lives in a plug-in library of its own
// (BrowserEngineLoader), so that a start without a web page never loads the browser's
// libraries. The loader starts it once, on the GUI thread; it keeps one profile, whose
// files are all in the data root's "WebView2Data/", for every page.
class BrowserEngine
{
public:
    // How the engine writes to the web-view log (webviewlog.h).
    using Log = std::function<void(const QString &message)>;

    virtual ~BrowserEngine() = default;

    // Makes the profile in dataRoot (ending with "/"); false when the engine cannot run.
    virtual bool start(const QString &dataRoot, Log log) = 0;
    // A page whose view is a child of parent.
    virtual std::unique_ptr<BrowserPage> createPage(QWidget *parent, BrowserPage::Events events) = 0;
    // Where the profile keeps its files.
    virtual QString storagePath() const = 0;
    // Requests the pages asked for and the engine refused (schemes, local pages reaching out).
    virtual int blockedRequestCount() const = 0;
};

#define BrowserEngine_iid "org.velamor.BrowserEngine/1"
Q_DECLARE_INTERFACE(BrowserEngine, BrowserEngine_iid)
