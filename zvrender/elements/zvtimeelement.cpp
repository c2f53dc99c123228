/*
 * Builds clock elements from project XML, a given size or another clock, saves them, and ties each
 * to two workers, one per canvas index. init binds the workers, prepare starts one, and from then
 * on the workers overwrite width and height with the size of the text they draw. drawPicture
 * adjusts the zone's quad to that picture before the base class draws it. The registration at the
 * end offers the type to the element factory.
 */
#include "elements/zvtimeelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "elements/mediatiming.h"
#include "elements/proportionalquad.h"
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

// Raised by every constructor below and lowered by the destructor; a further constructor has to
// raise it too, or the count drifts.
std::atomic<int> liveClockCount{0};

ZvTimeElement::ZvTimeElement(const pt::wptree &node) : ZvWorkerPairElement(ZV_ELEMENT_CLOCK, node)
{
    ++liveClockCount;
    width.store(xmlAttrInt(node, L"width", 0));
    height.store(xmlAttrInt(node, L"height", 0));
    m_attri.read(node);
}

ZvTimeElement::ZvTimeElement(int w, int h) : ZvWorkerPairElement(ZV_ELEMENT_CLOCK)
{
    ++liveClockCount;
    width.store(w);
    height.store(h);
}

ZvTimeElement::ZvTimeElement(const std::shared_ptr<ZvTimeElement> &other) : ZvWorkerPairElement(other)
{
    // Counted before the null check, because the destructor lowers the count for this object as
    // well. A null source leaves the size at 0 x 0.
    ++liveClockCount;
    if (!other) return;
    width.store(other->width.load());
    height.store(other->height.load());
    m_attri.copyFrom(other->m_attri);
}

ZvTimeElement::~ZvTimeElement()
{
    // The workers stop before the textures go, otherwise one could still post a picture after the
    // release.
    m_threads.shutdownAll(true);
    releaseTexture();
    --liveClockCount;
}

void ZvTimeElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    // One copy of the record in force is taken up front, so a swap of the records during the save
    // cannot mix fields of two. A pending record that was not made current is not saved.
    TimeElementAttri a;
    copyCurrentAttri(a);
    xmlPutInt(node, L"width", width.load());
    xmlPutInt(node, L"height", height.load());
    // Written as a constant; no attribute of the record feeds it.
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
    // Needs a shared_ptr that already owns the clock, so this cannot be called from a constructor;
    // the factory functions below go through withInit after make_shared.
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) m_threads.ensure(slot(i), self)->bindElement(self);
}

void ZvTimeElement::prepare(int index)
{
    const std::shared_ptr<ElementThread> t = madeWorker(index);
    if (!t->isRunning() || t->isHalted()) t->start();
}

void ZvTimeElement::rewind(int index)
{
    // Without a worker there is no play clock to restart. The time of day shown is unaffected, as
    // it comes from the wall clock.
    if (const auto t = thread(index)) t->restartClock();
}

void ZvTimeElement::makeThumbnail()
{
    setThumb(programDir() + L"../resource/tool/clock_48.png");
}

// The picture at rest, through the zone's quad as the zone made it.
bool ZvTimeElement::drawPicture(int index, const ZvElementBase &settings,
                                const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                                const std::shared_ptr<ZvD3DData> &renderData,
                                const std::shared_ptr<ZvD3DTexture> &picture, int transparency, int brightness,
                                int saturation, int contrast)
{
    // The glyphs keep their shape.
    std::vector<float> vertices;
    // The quad is changed in the vertex buffer itself, since that buffer is all the base class
    // gets to draw from.
    vertexBuffer->getVertices(vertices);
    fitQuadToProportions(vertices, renderData->m_D3DResource->viewport(), float(picture->width()),
                         float(picture->height()));
    // Four vertices are written back, six floats each, so a list shorter than 24 would be read
    // past its end; in that case the buffer stays as it was.
    if (vertices.size() >= 24) vertexBuffer->updateRange(vertices.data(), 0, 4);
    return ZvWorkerPairElement::drawPicture(index, settings, vertexBuffer, renderData, picture, transparency,
                                            brightness, saturation, contrast);
}

int ZvTimeElement::getWidth() const { return width.load(); }
int ZvTimeElement::getHeight() const { return height.load(); }

namespace {

// The generated size is only a start value: once a worker has drawn text measuring 320 x 48, the
// clock is 320 x 48.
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
    // A clock needs no medium, so the path is ignored and the result equals that of the generated
    // case.
    kind.fromFile = [](const std::wstring &, int) { return newClock(); };
    kind.generated = [](int) { return newClock(); };
    kind.copy = copyIf<ZvTimeElement>;
    kind.liveCount = &liveClockCount;
    return kind;
}

// Built during static initialisation; the registering happens in its constructor, so no code needs
// to name it.
const ElementKindRegistration registration(clockKind());

} // namespace
