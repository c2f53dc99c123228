/*
 * Creates the process's emitter and handles its web-view signals by passing them to the registered
 * host, with the element's guid as window key. Elements of other types, null elements and a
 * missing host are ignored.
 */
#include "element/signalemitter.h"

#include "element/zvelement.h"
#include "foundation/zvelementtype.h"

SignalEmitter *const signalEmitterInstance = new SignalEmitter();

void SignalEmitter::registerMetaTypes()
{
    // Queued delivery looks argument types up by name, so these strings must match the spelling in
    // the signal declarations.
    qRegisterMetaType<EVENT_ACTION>("EVENT_ACTION");
    qRegisterMetaType<std::shared_ptr<ZvZone>>("std::shared_ptr<ZvZone>");
    qRegisterMetaType<std::shared_ptr<ZvScence>>("std::shared_ptr<ZvScence>");
    qRegisterMetaType<std::shared_ptr<ZvElement>>("std::shared_ptr<ZvElement>");
}

void SignalEmitter::startWebView(std::shared_ptr<ZvElement> element)
{
    if (!element || element->type() != ZV_ELEMENT_WEB || !m_webViewHost) return;
    const std::wstring key = element->guid();
    // An element whose window already exists is left as it is, not shown or moved again.
    if (m_webViewHost->hasWebView(key)) return;
    m_webViewHost->showWebView(key, element);
}

void SignalEmitter::eraseWebView(std::shared_ptr<ZvElement> element)
{
    if (!element || element->type() != ZV_ELEMENT_WEB || !m_webViewHost) return;
    m_webViewHost->closeWebView(element->guid());
}

void connectWebViewSignals(SignalEmitter *emitter)
{
    SignalEmitter::registerMetaTypes();
    // Each call adds further connections, so a second call would run the slots twice per signal.
    QObject::connect(emitter, &SignalEmitter::sendStartWebView, emitter, &SignalEmitter::startWebView);
    QObject::connect(emitter, &SignalEmitter::sendEraseWebView, emitter, &SignalEmitter::eraseWebView);
}
