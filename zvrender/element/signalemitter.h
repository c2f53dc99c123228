#pragma once

#include "foundation/eventaction.h"

#include <QObject>

#include <memory>
#include <string>

class ZvElement;
class ZvZone;
class ZvScence;

Q_DECLARE_METATYPE(std::shared_ptr<ZvElement>)
Q_DECLARE_METATYPE(std::shared_ptr<ZvZone>)
Q_DECLARE_METATYPE(std::shared_ptr<ZvScence>)

// What the emitter needs of the web-view manager of the user interface, which the
// render library cannot name. The main program registers its manager at start-up.
class WebViewHost
{
public:
    virtual ~WebViewHost() = default;
    virtual bool hasWebView(const std::wstring &key) const = 0;
    // Opens (or finds) the browser window of the web element, shows it and moves it
    // to the edge of its screen.
    virtual void showWebView(const std::wstring &key, const std::shared_ptr<ZvElement> &element) = 0;
    virtual void closeWebView(const std::wstring &key) = 0;
};

// The one object through which the render library reports to the user interface.
// Signals may be emitted from any thread; the receivers live on the GUI thread.
class SignalEmitter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Registers the argument types under their names for queued delivery.
    static void registerMetaTypes();

    void setWebViewHost(WebViewHost *host) { m_webViewHost = host; }

signals:
    void sendElementSignal(std::shared_ptr<ZvElement> element, EVENT_ACTION action, int canvasIndex);
    void sendZoneSignal(int code);
    void sendScenceSignal(int code);
    void sendZoneEvent(std::shared_ptr<ZvScence> scene, std::shared_ptr<ZvZone> zone, EVENT_ACTION action);
    void sendScenceEvent(std::shared_ptr<ZvScence> scene, EVENT_ACTION action, int canvasIndex);
    void sendStartWebView(std::shared_ptr<ZvElement> element);
    void sendEraseWebView(std::shared_ptr<ZvElement> element);

public slots:
    void startWebView(std::shared_ptr<ZvElement> element);
    void eraseWebView(std::shared_ptr<ZvElement> element);

private:
    WebViewHost *m_webViewHost = nullptr;
};

// The process's emitter. Never deleted: queued signals may still reach it while the
// process ends.
extern SignalEmitter *const signalEmitterInstance;

// Connects the emitter's web-view signals to its own slots.
void connectWebViewSignals(SignalEmitter *emitter);
