#include "elements/zvwebelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/canvasplayback.h"
#include "elements/mediatiming.h"
#include "elements/zonepicture.h"
#include "elements/zvcapturewindow.h"
#include "elements/zvwebthread.h"
#include "foundation/enginehooks.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3ddata.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace pt = boost::property_tree;

ZvWebElement::ZvWebElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_WEB, node)
{
    const int width = xmlAttrInt(node, L"width", 1920);
    const int height = xmlAttrInt(node, L"height", 1080);
    m_startX.store(xmlAttrInt(node, L"startX", 0));
    m_startY.store(xmlAttrInt(node, L"startY", 0));
    m_maxWidth.store(xmlAttrInt(node, L"maxWidth", 1920));
    m_maxHeight.store(xmlAttrInt(node, L"maxHeight", 1080));
    m_width.store(std::min(width, m_maxWidth.load()));
    m_height.store(std::min(height, m_maxHeight.load()));
}

ZvWebElement::ZvWebElement(const std::wstring &url) : ZvElement(ZV_ELEMENT_WEB, url) {}

ZvWebElement::ZvWebElement(const std::shared_ptr<ZvWebElement> &other) : ZvElement(other)
{
    if (!other) return;
    m_width.store(other->m_width.load());
    m_height.store(other->m_height.load());
    m_startX.store(other->m_startX.load());
    m_startY.store(other->m_startY.load());
    m_maxWidth.store(other->m_maxWidth.load());
    m_maxHeight.store(other->m_maxHeight.load());
}

void ZvWebElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", m_width.load());
    xmlPutInt(node, L"height", m_height.load());
    xmlPutInt(node, L"startX", m_startX.load());
    xmlPutInt(node, L"startY", m_startY.load());
    xmlPutInt(node, L"maxWidth", m_maxWidth.load());
    xmlPutInt(node, L"maxHeight", m_maxHeight.load());
}

ZvWebElement::~ZvWebElement()
{
    m_threads.shutdownAll(true);
    releaseTexture();
}

std::shared_ptr<ZvWebThread> ZvWebElement::thread(int index) const
{
    return m_threads.at(slot(index));
}

ZvTextureRing *ZvWebElement::textureRing(int index)
{
    if (index != 0 && index != 1) return nullptr;
    return thread(index).get();
}

// The guid and the play settings stay as read or made.
void ZvWebElement::init()
{
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<ZvWebThread> t = thread(i);
        if (!t) t = m_threads.makeBound(slot(i), self);
        t->bindElement(self);
    }
}

void ZvWebElement::prepare(int index)
{
    std::shared_ptr<ZvWebThread> t = thread(index);
    if (!t) t = m_threads.makeBound(slot(index), shared_from_this());
    if (!t->isCounting()) t->start();
}

void ZvWebElement::close(int index) { CanvasPlayback::stop(thread(index), true); }

void ZvWebElement::play(int index)
{
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        if (const auto t = thread(index)) t->resetTiming();
        prepare(index);
    }
    // The user interface opens the browser window, or keeps the one it has.
    if (startWebViewHook) startWebViewHook(shared_from_this());
    if (const auto t = thread(index)) t->resume();
    playSettings(index)->endHandled.store(false);
}

void ZvWebElement::pause(int index) { CanvasPlayback::pause(thread(index)); }

void ZvWebElement::stop(int index, bool rewind, bool release)
{
    CanvasPlayback::stop(thread(index), rewind);
    if (release && eraseWebViewHook) eraseWebViewHook(shared_from_this());
}

bool ZvWebElement::beginPlay(int index) { return CanvasPlayback::beginPlay(thread(index), *this, index); }

void ZvWebElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    std::shared_ptr<ZvWebThread> realTime = thread(0);
    if (!realTime) realTime = m_threads.makeBound(slot(0), shared_from_this());
    if (const auto preCompilation = thread(1)) realTime->takeTimingFrom(*preCompilation);
}

int ZvWebElement::getPosition(int index) const { return CanvasPlayback::position(thread(index)); }

bool ZvWebElement::isPlaying(int index) const { return CanvasPlayback::isCounting(thread(index)); }

bool ZvWebElement::isFinished(int index) const { return CanvasPlayback::isFinished(thread(index), *this, index); }

void ZvWebElement::makeThumbnail()
{
    setThumb(programDir() + L"../resource/tool/website.png");
}

void ZvWebElement::setCaptureWindow(int index, std::shared_ptr<ZvCaptureWindow> window)
{
    if (const auto t = thread(index)) t->setCaptureWindow(std::move(window));
}

// The newest capture, stretched over the zone's quad.
bool ZvWebElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                          const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency, int brightness,
                          int saturation, int contrast)
{
    const std::shared_ptr<ZvWebThread> t = thread(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (getPlayState(index) == ZV_PLAY_STOPPED && !(isFinished(index) && base->modeEnd.load() == 1)) return false;
    const std::shared_ptr<ZvD3DTexture> front = t->frontTexture();
    if (!front) return false;
    if (base->entryDurtion.load() != 0) return true;
    drawZonePicture(vertexBuffer, *renderData, front, base->transparency.load(), transparency, brightness, saturation,
                    contrast);
    return true;
}

ZvElement::ModeOptions ZvWebElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvWebElement::getWidth() const { return m_width.load(); }
int ZvWebElement::getHeight() const { return m_height.load(); }

int ZvWebElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), ZvWebThread::kCycleMs);
}

bool ZvWebElement::supportsPlayTimes() const { return false; }

void ZvWebElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvWebElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvWebElement::supportsStopLastFrame() const { return false; }
bool ZvWebElement::canOpenFolder() const { return true; }
bool ZvWebElement::isFileMedia() const { return false; }

int ZvWebElement::getStartX() const { return m_startX.load(); }
int ZvWebElement::getStartY() const { return m_startY.load(); }
void ZvWebElement::setStartX(int x) { m_startX.store(x); }
void ZvWebElement::setStartY(int y) { m_startY.store(y); }
void ZvWebElement::setWidth(int width) { m_width.store(width); }
void ZvWebElement::setHeight(int height) { m_height.store(height); }

void ZvWebElement::getMaxSize(int &width, int &height) const
{
    width = m_maxWidth.load();
    height = m_maxHeight.load();
}

void ZvWebElement::setMaxSize(int width, int height)
{
    m_maxWidth.store(width);
    m_maxHeight.store(height);
}

void ZvWebElement::setUrl(const std::wstring &url) { setPath(url); }

namespace {

ElementKind webKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_WEB};
    kind.fromXml = [](const pt::wptree &node, int) { return withInit(std::make_shared<ZvWebElement>(node)); };
    kind.generated = [](int) { return withInit(std::make_shared<ZvWebElement>(defaultWebPageAddress)); };
    kind.copy = copyIf<ZvWebElement>;
    return kind;
}

const ElementKindRegistration registration(webKind());

} // namespace
