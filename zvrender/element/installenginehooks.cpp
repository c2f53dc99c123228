/*
 * Connects the engine's global hook variables to the render library, so that lower-level code can
 * read files, compose pictures and report events without naming Qt signals. File and picture hooks
 * take plain functions, while the signal hooks take lambdas that emit on the shared emitter.
 */
#include "element/installenginehooks.h"

#include "element/signalemitter.h"
#include "foundation/enginehooks.h"

#include <mutex>

// Resources compiled into a static library register only when asked for by name.
static void registerCompiledResources()
{
    // The macro declares the function it calls, so it must be expanded outside any namespace.
    Q_INIT_RESOURCE(velamor);
}

void initEngineResources()
{
    static std::once_flag once;
    std::call_once(once, registerCompiledResources);
}

void installEngineHooks()
{
    // Must precede the icon loads below, whose ":/" paths resolve only once the resources are
    // registered.
    initEngineResources();
    SignalEmitter *emitter = signalEmitterInstance;
    connectWebViewSignals(emitter);
    checkedMenuIcon.load(QStringLiteral(":/resource/zvicon/check_16.png"));
    uncheckedMenuIcon.load(QStringLiteral(":/resource/zvicon/uncheck_16.png"));

    elementTypeFromFile = elementTypeOfFile;
    imageSizeAndFrames = readImageSizeAndFrames;
    scaleAndSaveImage = scaleAndSaveImageFile;
    // The lambda holds a bare pointer, which stays valid because the emitter is never deleted.
    elementSignalHook = [emitter](std::shared_ptr<ZvElement> e, EVENT_ACTION a, int i) {
        emit emitter->sendElementSignal(std::move(e), a, i);
    };
    zoneSignalHook = [emitter](int code) { emit emitter->sendZoneSignal(code); };
    scenceSignalHook = [emitter](int code) { emit emitter->sendScenceSignal(code); };
    composeImages = composeImageSheet;
    zoneEventHook = [emitter](std::shared_ptr<ZvScence> s, std::shared_ptr<ZvZone> z, EVENT_ACTION a) {
        emit emitter->sendZoneEvent(std::move(s), std::move(z), a);
    };
    scenceEventHook = [emitter](std::shared_ptr<ZvScence> s, EVENT_ACTION a, int i) {
        emit emitter->sendScenceEvent(std::move(s), a, i);
    };
    eraseWebViewHook = [emitter](std::shared_ptr<ZvElement> e) { emit emitter->sendEraseWebView(std::move(e)); };
    startWebViewHook = [emitter](std::shared_ptr<ZvElement> e) { emit emitter->sendStartWebView(std::move(e)); };
}
