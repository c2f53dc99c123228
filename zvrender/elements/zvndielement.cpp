#include "elements/zvndielement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/canvasplayback.h"
#include "elements/mediatiming.h"
#include "elements/zonepicture.h"
#include "elements/zvndithread.h"
#include "foundation/stringconversion.h"
#include "foundation/xmlvalues.h"
#include "foundation/workspacefolders.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

std::atomic<int> liveNdiCount{0};

ZvNDIElement::ZvNDIElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_NDI, node)
{
    ++liveNdiCount;
    m_width.store(xmlAttrInt(node, L"width", 0));
    m_height.store(xmlAttrInt(node, L"height", 0));
    m_imageOpt.store(xmlAttrBool(node, L"imageOpt", false));
    m_frames.store(xmlAttrInt(node, L"frames", 1));
    if (const auto source = node.get_child_optional(L"NDISource")) {
        m_sourceName = wideToUtf8(source->get<std::wstring>(L"name", std::wstring()));
        m_sourceUrl = wideToUtf8(source->get<std::wstring>(L"url", std::wstring()));
    }
}

ZvNDIElement::ZvNDIElement(const std::wstring &sourceName, int width, int height, int flag)
    : ZvElement(ZV_ELEMENT_NDI, sourceName), m_flag(flag)
{
    ++liveNdiCount;
    setSize(width, height);
}

ZvNDIElement::ZvNDIElement(const std::shared_ptr<ZvNDIElement> &other) : ZvElement(other)
{
    ++liveNdiCount;
    if (!other) return;
    setSize(other->getWidth(), other->getHeight());
    setSource(other->sourceName(), other->sourceUrl());
    m_frames.store(other->m_frames.load());
    m_imageOpt.store(other->m_imageOpt.load());
    m_flag = other->m_flag;
}

// A worker's destructor stops and joins it.
ZvNDIElement::~ZvNDIElement()
{
    m_threads.shutdownAll(true);
    releaseTexture();
    --liveNdiCount;
}

std::shared_ptr<ZvNDIThread> ZvNDIElement::thread(int index) const
{
    return m_threads.at(slot(index));
}

// Bound every time: a copy of an element may reach play without init.
std::shared_ptr<ZvNDIThread> ZvNDIElement::madeThread(int index)
{
    if (std::shared_ptr<ZvNDIThread> t = thread(index)) {
        t->bindElement(shared_from_this());
        return t;
    }
    std::shared_ptr<ZvNDIThread> t = m_threads.makeBound(slot(index), shared_from_this());
    t->resetTiming();
    return t;
}

ZvTextureRing *ZvNDIElement::textureRing(int index)
{
    if (index != 0 && index != 1) return nullptr;
    return thread(index).get();
}

void ZvNDIElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", getWidth());
    xmlPutInt(node, L"height", getHeight());
    xmlPutInt(node, L"imageOpt", m_imageOpt.load() ? 1 : 0);
    xmlPutInt(node, L"frames", m_frames.load());
    pt::wptree source;
    source.put(L"name", utf8ToWide(sourceName()));
    source.put(L"url", utf8ToWide(sourceUrl()));
    node.add_child(L"NDISource", source);
}

// The guid and the play settings stay as read or made.
void ZvNDIElement::init()
{
    for (int i = 0; i < 2; ++i) madeThread(i);
}

void ZvNDIElement::prepare(int index)
{
    const std::shared_ptr<ZvNDIThread> t = madeThread(index);
    if (t->isCounting()) return;
    t->setSource(sourceName(), sourceUrl());
    t->start();
}

void ZvNDIElement::close(int index) { CanvasPlayback::stop(thread(index), true); }

void ZvNDIElement::play(int index)
{
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        if (const auto t = thread(index)) t->resetTiming();
        prepare(index);
    }
    if (const auto t = thread(index)) t->resume();
    playSettings(index)->endHandled.store(false);
}

void ZvNDIElement::pause(int index) { CanvasPlayback::pause(thread(index)); }

void ZvNDIElement::stop(int index, bool rewind, bool release)
{
    CanvasPlayback::stop(thread(index), rewind);
    if (release) releaseTexture();
}

bool ZvNDIElement::beginPlay(int index) { return CanvasPlayback::beginPlay(thread(index), *this, index); }

void ZvNDIElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    std::shared_ptr<ZvNDIThread> realTime = thread(0);
    if (!realTime) {
        realTime = madeThread(0);
        realTime->setSource(sourceName(), sourceUrl());
    }
    if (const auto preCompilation = thread(1)) realTime->copyFrom(*preCompilation);
}

int ZvNDIElement::getPosition(int index) const { return CanvasPlayback::position(thread(index)); }

bool ZvNDIElement::isPlaying(int index) const { return CanvasPlayback::isCounting(thread(index)); }

bool ZvNDIElement::isFinished(int index) const { return CanvasPlayback::isFinished(thread(index), *this, index); }

void ZvNDIElement::clearBuffers(int index)
{
    if (const auto t = thread(index)) t->release();
}

int ZvNDIElement::getFrameRate(int index) const
{
    const auto t = thread(index);
    return t ? int(t->statistics().frameRate) : 0;
}

void ZvNDIElement::makeThumbnail()
{
    setThumb(programDir() + L"../source/NDINetScreen.png");
    makePreview();
}

// The cached picture shown until the source's first picture arrives.
void ZvNDIElement::makePreview()
{
    if (previewThumb().empty()) setPreviewThumb(programDir() + L"../source/loading.png");
}

// The newest picture (or the loading picture) through the zone's quad.
bool ZvNDIElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                          const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency, int brightness,
                          int saturation, int contrast)
{
    const std::shared_ptr<ZvNDIThread> t = thread(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (getPlayState(index) == ZV_PLAY_STOPPED && !(isFinished(index) && base->modeEnd.load() == 1)) return false;
    const std::shared_ptr<ZvD3DResource> device = renderData->m_D3DResource;
    std::shared_ptr<ZvD3DTexture> texture = t->frontTexture();
    if (!texture) texture = getCurrentTexture(device);
    if (!texture) return false;
    if (base->entryDurtion.load() != 0) return true;
    drawZonePicture(vertexBuffer, *renderData, texture, base->transparency.load(), transparency, brightness, saturation,
                    contrast);
    return true;
}

int ZvNDIElement::getWidth() const { return m_width.load(); }
int ZvNDIElement::getHeight() const { return m_height.load(); }

int ZvNDIElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), ZvNDIThread::kCycleMs);
}

void ZvNDIElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvNDIElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvNDIElement::isFileMedia() const { return false; }

void ZvNDIElement::setSize(int width, int height)
{
    m_width.store(width);
    m_height.store(height);
}

void ZvNDIElement::setSource(const std::string &name, const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    m_sourceName = name;
    m_sourceUrl = url;
}

std::string ZvNDIElement::sourceName() const
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    return m_sourceName;
}

std::string ZvNDIElement::sourceUrl() const
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    return m_sourceUrl;
}

// The still rule refuses the end mode that stops at the last frame.
bool ZvNDIElement::supportsStopLastFrame() const { return false; }

namespace {

ElementKind ndiKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_NDI};
    kind.fromXml = [](const pt::wptree &node, int) { return withInit(std::make_shared<ZvNDIElement>(node)); };
    kind.generated = [](int) {
        return withInit(
            std::make_shared<ZvNDIElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize, 1));
    };
    kind.copy = copyIf<ZvNDIElement>;
    kind.liveCount = &liveNdiCount;
    return kind;
}

const ElementKindRegistration registration(ndiKind());

} // namespace
