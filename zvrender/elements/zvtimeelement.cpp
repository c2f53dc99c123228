#include "elements/zvtimeelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/canvasplayback.h"
#include "elements/mediatiming.h"
#include "elements/proportionalquad.h"
#include "elements/zonepicture.h"
#include "elements/zvtimethread.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvkeyedmutex.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

std::atomic<int> liveClockCount{0};

namespace {
constexpr int kCycleMs = 60000;
} // namespace

ZvTimeElement::ZvTimeElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_CLOCK, node)
{
    ++liveClockCount;
    width.store(xmlAttrInt(node, L"width", 0));
    height.store(xmlAttrInt(node, L"height", 0));
    m_attri.read(node);
}

ZvTimeElement::ZvTimeElement(int w, int h) : ZvElement(ZV_ELEMENT_CLOCK)
{
    ++liveClockCount;
    width.store(w);
    height.store(h);
}

ZvTimeElement::ZvTimeElement(const std::shared_ptr<ZvTimeElement> &other) : ZvElement(other)
{
    ++liveClockCount;
    if (!other) return;
    width.store(other->width.load());
    height.store(other->height.load());
    m_attri.copyFrom(other->m_attri);
}

ZvTimeElement::~ZvTimeElement()
{
    m_threads.shutdownAll(true);
    releaseTexture();
    --liveClockCount;
}

std::shared_ptr<ZvTimeThread> ZvTimeElement::thread(int index) const
{
    return m_threads.at(slot(index));
}

ZvTextureRing *ZvTimeElement::textureRing(int index)
{
    if (index != 0 && index != 1) return nullptr;
    return thread(index).get();
}

void ZvTimeElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    TimeElementAttri a;
    copyCurrentAttri(a);
    xmlPutInt(node, L"width", width.load());
    xmlPutInt(node, L"height", height.load());
    xmlPutTrueFalse(node, L"isdrawBK", true);
    xmlPutText(node, L"m_FixText", a.m_FixText);
    xmlPutInt(node, L"m_DayFmt", a.m_DayFmt);
    xmlPutText(node, L"m_nFont", a.m_nFont);
    xmlPutInt(node, L"m_nFontSize", a.m_nFontSize);
    xmlPutTrueFalse(node, L"m_bBold", a.m_bBold);
    xmlPutTrueFalse(node, L"m_bItalic", a.m_bItalic);
    xmlPutTrueFalse(node, L"m_bUnderline", a.m_bUnderline);
    xmlPutInt(node, L"m_nFontColor", a.m_nFontColor);
    xmlPutInt(node, L"m_nBackGroundColor", a.m_nBackGroundColor);
    xmlPutInt(node, L"m_positiveTE", a.m_positiveTE);
    xmlPutInt(node, L"m_date", a.m_date);
    xmlPutInt(node, L"m_hours", a.m_hours);
    xmlPutInt(node, L"m_minutes", a.m_minutes);
    xmlPutInt(node, L"m_seconds", a.m_seconds);
    xmlPutTrueFalse(node, L"m_IsDisplay_0", a.m_IsDisplay_0);
    xmlPutTrueFalse(node, L"m_IsDisplay_1", a.m_IsDisplay_1);
    xmlPutTrueFalse(node, L"m_IsDisplay_2", a.m_IsDisplay_2);
    xmlPutTrueFalse(node, L"m_IsDisplay_3", a.m_IsDisplay_3);
    xmlPutTrueFalse(node, L"m_IsDisplay_4", a.m_IsDisplay_4);
    xmlPutTrueFalse(node, L"m_IsDisplay_5", a.m_IsDisplay_5);
    xmlPutText(node, L"strName", getName());
}

// The guid and the play settings stay as read or made.
void ZvTimeElement::init()
{
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<ZvTimeThread> t = thread(i);
        if (!t) t = m_threads.makeBound(slot(i), shared_from_this());
        t->bindElement(self);
    }
}

void ZvTimeElement::prepare(int index)
{
    std::shared_ptr<ZvTimeThread> t = thread(index);
    if (!t) t = m_threads.makeBound(slot(index), shared_from_this());
    if (!t->isRunning() || t->isHalted()) t->start();
}

void ZvTimeElement::close(int index) { CanvasPlayback::stop(thread(index), true); }

void ZvTimeElement::play(int index)
{
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        if (const auto t = thread(index)) t->restartClock();
        prepare(index);
    }
    if (const auto t = thread(index)) t->resume();
    playSettings(index)->endHandled.store(false);
}

void ZvTimeElement::pause(int index) { CanvasPlayback::pause(thread(index)); }

void ZvTimeElement::stop(int index, bool rewind, bool) { CanvasPlayback::stop(thread(index), rewind); }

void ZvTimeElement::seek(int index, int positionMs)
{
    if (const auto t = thread(index)) t->setElapsed(positionMs);
}

bool ZvTimeElement::beginPlay(int index) { return CanvasPlayback::beginPlay(thread(index), *this, index); }

void ZvTimeElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    std::shared_ptr<ZvTimeThread> realTime = thread(0);
    if (!realTime) realTime = m_threads.makeBound(slot(0), shared_from_this());
    if (const auto preCompilation = thread(1)) realTime->copyElapsedFrom(*preCompilation);
}

int ZvTimeElement::getPosition(int index) const { return CanvasPlayback::position(thread(index)); }

bool ZvTimeElement::isPlaying(int index) const { return CanvasPlayback::isCounting(thread(index)); }

void ZvTimeElement::makeThumbnail()
{
    setThumb(programDir() + L"../resource/tool/clock_48.png");
}

bool ZvTimeElement::isFinished(int index) const { return CanvasPlayback::isFinished(thread(index), *this, index); }

void ZvTimeElement::clearBuffers(int index)
{
    if (const auto t = thread(index)) t->releaseBuffers();
}

// The picture at rest, through the zone's quad as the zone made it.
bool ZvTimeElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                           const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency, int brightness,
                           int saturation, int contrast)
{
    const std::shared_ptr<ZvTimeThread> t = thread(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (getPlayState(index) == ZV_PLAY_STOPPED && !(isFinished(index) && base->modeEnd.load() == 1)) return false;
    const std::shared_ptr<ZvD3DTexture> front = t->frontTexture();
    if (!front) return false;
    if (base->entryDurtion.load() != 0) return true;
    // The clock text keeps its proportions in a zone of other ones: the glyphs keep their shape.
    std::vector<float> vertices;
    vertexBuffer->getVertices(vertices);
    fitQuadToProportions(vertices, renderData->m_D3DResource->viewport(), float(front->width()),
                         float(front->height()));
    if (vertices.size() >= 24) vertexBuffer->updateRange(vertices.data(), 0, 4);
    drawZonePicture(vertexBuffer, *renderData, front, base->transparency.load(), transparency, brightness, saturation,
                    contrast);
    return true;
}

ZvElement::ModeOptions ZvTimeElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvTimeElement::getWidth() const { return width.load(); }
int ZvTimeElement::getHeight() const { return height.load(); }

int ZvTimeElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kCycleMs);
}

TimeElementAttri &ZvTimeElement::currentAttri() { return m_attri.current(); }
const TimeElementAttri &ZvTimeElement::currentAttri() const { return m_attri.current(); }
TimeElementAttri &ZvTimeElement::pendingAttri() { return m_attri.pending(); }

void ZvTimeElement::swapAttri()
{
    m_attri.swap();
}

void ZvTimeElement::pushAttri(const TimeElementAttri &record)
{
    m_attri.push(record);
}

void ZvTimeElement::copyCurrentAttri(TimeElementAttri &out) const
{
    m_attri.copyCurrent(out);
}

void ZvTimeElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvTimeElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

// The still rule refuses the end mode that stops at the last frame.
bool ZvTimeElement::supportsStopLastFrame() const { return false; }

namespace {

std::shared_ptr<ZvElement> newClock()
{
    auto clock = std::make_shared<ZvTimeElement>(kGeneratedElementSize, kGeneratedElementSize);
    clock->setName(defaultElementName(ZV_ELEMENT_CLOCK));
    return withInit(clock);
}

ElementKind clockKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_CLOCK};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvTimeElement>(node));
    };
    kind.fromFile = [](const std::wstring &, int) { return newClock(); };
    kind.generated = [](int) { return newClock(); };
    kind.copy = copyIf<ZvTimeElement>;
    kind.liveCount = &liveClockCount;
    return kind;
}

const ElementKindRegistration registration(clockKind());

} // namespace
