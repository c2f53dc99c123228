/*
 * Shows a caption by moving a rendered text picture over its zone. The worker of each canvas
 * renders the attribute record into a picture, advanceEffect steps that canvas's effect, and
 * drawPicture sets the texture coordinates and lets the effect draw. The record in force supplies
 * box size, effect code, speed and stay time, and is read through readCurrent or copied first.
 * Effects are replaced by filling a free slot and swapping, so a draw can go on with the one it
 * holds. init must follow construction, since it creates the workers and the first effects.
 */
#include "elements/zvsubtitleelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "elements/mediatiming.h"
#include "elements/proportionalquad.h"
#include "elements/zveffect.h"
#include "elements/zvsinglevbomoveeffect.h"
#include "elements/zvstaticeffect.h"
#include "elements/zvsubtitlethread.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvd3dtypes.h"

#include <boost/property_tree/ptree.hpp>

#include <vector>

namespace pt = boost::property_tree;

std::atomic<int> liveCaptionCount{0};

namespace {

bool scrolls(int code) { return code == 3 || code == 5 || code == 7 || code == 9; }

} // namespace

ZvSubtitleElement::ZvSubtitleElement(const pt::wptree &node) : ZvWorkerPairElement(ZV_ELEMENT_CAPTION, node)
{
    ++liveCaptionCount;
    m_attri.read(node);
    // A size missing from the node becomes -1, which repeatCoordinates treats as not yet known and
    // answers with a single, unrepeated picture.
    textWidth.store(xmlAttrInt(node, L"textWidth", -1));
    textHeight.store(xmlAttrInt(node, L"textHeight", -1));
    CustomWidth.store(xmlAttrInt(node, L"CustomWidth", -1));
    CustomHeight.store(xmlAttrInt(node, L"CustomHeight", -1));
}

// Size and flag are unused: width and height are answered from the attribute record.
ZvSubtitleElement::ZvSubtitleElement(const std::wstring &name, int, int, int)
    : ZvWorkerPairElement(ZV_ELEMENT_CAPTION, name)
{
    ++liveCaptionCount;
}

ZvSubtitleElement::ZvSubtitleElement(const std::shared_ptr<ZvSubtitleElement> &other) : ZvWorkerPairElement(other)
{
    // Counted before the null check, because the destructor counts down for an element made from
    // an empty pointer too.
    ++liveCaptionCount;
    if (!other) return;
    m_attri.copyFrom(other->m_attri);
    textWidth.store(other->textWidth.load());
    textHeight.store(other->textHeight.load());
    CustomWidth.store(other->CustomWidth.load());
    CustomHeight.store(other->CustomHeight.load());
}

ZvSubtitleElement::~ZvSubtitleElement()
{
    // The workers end first, while the texture and the members they use still exist.
    m_threads.shutdownAll(true);
    releaseTexture();
    --liveCaptionCount;
}

void ZvSubtitleElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    // Writes from a private copy, so the attribute mutex is not held while the XML is built.
    SubtitleElementAttri record;
    copyCurrentAttri(record);
    record.write(node);
    xmlPutInt(node, L"textWidth", textWidth.load());
    xmlPutInt(node, L"textHeight", textHeight.load());
    xmlPutInt(node, L"CustomWidth", CustomWidth.load());
    xmlPutInt(node, L"CustomHeight", CustomHeight.load());
}

// The guid and the play settings stay as read or made.
void ZvSubtitleElement::init()
{
    // Needs an owning shared pointer, which does not exist yet inside a constructor; hence this
    // separate step.
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) {
        m_threads.ensure(slot(i), self)->bindElement(self);
        createEffect(i);
    }
}

int ZvSubtitleElement::getWidth() const
{
    return m_attri.readCurrent([](const SubtitleElementAttri &record) { return record.width; });
}

int ZvSubtitleElement::getHeight() const
{
    return m_attri.readCurrent([](const SubtitleElementAttri &record) { return record.height; });
}

int ZvSubtitleElement::currentCode() const
{
    return m_attri.readCurrent([](const SubtitleElementAttri &record) { return record.effect; });
}

void ZvSubtitleElement::rewind(int index)
{
    if (const auto t = thread(index)) t->restartClock();
}

void ZvSubtitleElement::makeThumbnail()
{
    setThumb(programDir() + L"../resource/tool/subtitle_48.png");
}

// A picture 400 wide under code 3 gives 3200 steps; one 50 high under code 9 gives 400. Negative
// sizes are raised to 0 first, since the cast to unsigned would turn them into a huge distance.
uint32_t ZvSubtitleElement::effectDistance(int code, int pictureWidth, int pictureHeight)
{
    if (code == 3 || code == 7) return 8u * uint32_t(std::max(pictureWidth, 0));
    if (code == 4 || code == 5 || code == 9) return 8u * uint32_t(std::max(pictureHeight, 0));
    return 1000u;
}

// A box of 800 x 100 over a picture of 400 x 50 gives u = 2 and v = 2, so the picture shows twice
// along each axis. Codes that do not scroll, and pictures with a side below 1, keep 1 and 1, which
// stretches one picture over the box. The check also keeps the divisions from a zero divisor.
void ZvSubtitleElement::repeatCoordinates(int code, int boxWidth, int boxHeight, int pictureWidth,
                                          int pictureHeight, float &u, float &v)
{
    u = v = 1.0f;
    if (!scrolls(code) || pictureWidth < 1 || pictureHeight < 1) return;
    u = float(boxWidth) / float(pictureWidth);
    v = float(boxHeight) / float(pictureHeight);
}

bool ZvSubtitleElement::drawPicture(int index, const ZvElementBase &settings,
                                    const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                                    const std::shared_ptr<ZvD3DData> &renderData,
                                    const std::shared_ptr<ZvD3DTexture> &picture, int transparency, int brightness,
                                    int saturation, int contrast)
{
    // Without an effect nothing is touched, neither the vertex buffer nor the device state, and
    // false tells the caller that no picture was drawn.
    const std::shared_ptr<ZvEffect> effect = currentEffect(index);
    if (!effect) return false;

    int boxWidth = 0, boxHeight = 0, code = 0;
    // Size and code are taken in one read, so a record swapped in meanwhile cannot mix old and new
    // values.
    m_attri.readCurrent([&](const SubtitleElementAttri &record) {
        boxWidth = record.width;
        boxHeight = record.height;
        code = record.effect;
    });
    float u = 1.0f, v = 1.0f;
    repeatCoordinates(code, boxWidth, boxHeight, textWidth.load(), textHeight.load(), u, v);
    std::vector<float> vertices;
    vertexBuffer->getVertices(vertices);
    // Four vertices of six floats each, with the texture coordinates at offsets 4 and 5; the last
    // vertex therefore uses indices 22 and 23. A smaller buffer is left as it is.
    if (vertices.size() >= 24) {
        // Corner order is top left, top right, bottom left, bottom right, and must match the order
        // of the vertices in the buffer.
        const float coordinates[4][2] = {{0, 0}, {u, 0}, {0, v}, {u, v}};
        for (int i = 0; i < 4; ++i) {
            vertices[size_t(i) * 6 + 4] = coordinates[i][0];
            vertices[size_t(i) * 6 + 5] = coordinates[i][1];
        }
        // The box keeps its proportions in a zone of other ones: the glyphs keep their shape.
        fitQuadToProportions(vertices, renderData->m_D3DResource->viewport(), float(boxWidth), float(boxHeight));
        vertexBuffer->updateRange(vertices.data(), 0, 4);
    }

    // The effect's pair is set under its own lock: several render loops draw it at once.
    if (effect->currentTexture() != picture) effect->setTextures(picture, nullptr);
    // The two transparencies are percentages that multiply: 75 in the settings and 50 from the
    // caller give 37.5, cut to 37, so alpha is 0.37. The other three are neutral at 50, where
    // brightness becomes 0 and saturation and contrast become 1.
    const ZvEffect::PostParams params = {float(int(settings.transparency.load() * (transparency / 100.0))) / 100.0f,
                                         2.0f * brightness / 100.0f - 1.0f, 2.0f * saturation / 100.0f,
                                         2.0f * contrast / 100.0f};
    const std::shared_ptr<ZvD3DResource> device = renderData->m_D3DResource;
    // An opaque caption at full alpha covers its zone: blending would give the same pixels.
    const bool covers = picture->isOpaque() && params[0] == 1.0f;
    // The moving effect shifts coordinates outside 0 to 1, and a repeated picture reaches beyond 1
    // even at rest, so the sampler has to wrap. Clamping and blending are put back after the draw,
    // because later draws share this device.
    device->setSampler(ZV_ADDRESS_WRAP);
    if (covers) device->setBlending(false);
    effect->draw(*renderData, params);
    if (covers) device->setBlending(true);
    device->setSampler(ZV_ADDRESS_CLAMP);
    return true;
}

// Does nothing while the canvas has no worker, shows nothing, or still lacks a picture or an
// effect, so a pass does not run down before there is something to see.
void ZvSubtitleElement::advanceEffect(int index)
{
    const std::shared_ptr<ZvSubtitleThread> t = thread(index);
    if (!t) return;
    if (showsNothing(index, *playSettings(index))) return;
    const std::shared_ptr<ZvD3DTexture> front = t->frontTexture();
    const std::shared_ptr<ZvEffect> effect = currentEffect(index);
    if (!front || !effect) return;
    int code = 0, speed = 0, stay = 0;
    m_attri.readCurrent([&](const SubtitleElementAttri &record) {
        code = record.effect;
        speed = record.Speed;
        stay = record.StayTimes;
    });
    // Measured on the picture the worker has finished, not on the box, and passed on at each step,
    // because a new text can change the picture's size. All timing must be set before step uses
    // it.
    const uint32_t distance = effectDistance(code, front->width(), front->height());
    effect->setStep(speed);
    effect->setSpan(distance, false);
    effect->setTravel(distance, false);
    // A negative stay time counts as none; cast directly it would become an enormous wait.
    effect->setStayTime(uint32_t(std::max(stay, 0)));
    effect->step();
}

// The index selects only the worker that renders anew. Both effects are rebuilt even when that
// canvas has no worker, since the two canvases share one record.
void ZvSubtitleElement::applyAttri(int index)
{
    if (const auto t = thread(index)) t->requestRender();
    createEffect(0);
    createEffect(1);
}

void ZvSubtitleElement::createEffect(int index)
{
    const int code = currentCode();
    std::shared_ptr<ZvEffect> effect;
    // Code 0 rests and 3, 4, 5, 7 and 9 move, the code serving directly as the direction. Others,
    // such as 2 or 6, build nothing.
    if (code == 0)
        effect = std::make_shared<ZvStaticEffect>();
    else if (code == 3 || code == 4 || code == 5 || code == 7 || code == 9)
        effect = std::make_shared<ZvSingleVboMoveEffect>(code);
    // An unknown code keeps what is shown: flipping would bring back an older effect.
    if (!effect) return;
    // The new effect must be in the free slot before the swap makes that slot current. The atomic
    // store lets render loops read the slots meanwhile.
    std::atomic_store(&nextEffectSlot(index), effect);
    swapEffect(index);
}

void ZvSubtitleElement::copyAttriFrom(const std::shared_ptr<ZvSubtitleElement> &other)
{
    if (!other || other.get() == this) return;
    // The other caption's record is copied out completely before it is pushed here, so two
    // captions copying from each other do not wait on each other's mutex. Workers and effects
    // follow through applyAttri, which is not called here.
    SubtitleElementAttri record;
    other->copyCurrentAttri(record);
    pushAttri(record);
    textWidth.store(other->textWidth.load());
    textHeight.store(other->textHeight.load());
    CustomWidth.store(other->CustomWidth.load());
    CustomHeight.store(other->CustomHeight.load());
    setName(other->getName());
}

void ZvSubtitleElement::assignFrom(const std::shared_ptr<ZvSubtitleElement> &other)
{
    // Copying from itself is skipped here as well, so the record copy does not have to deal with
    // one object as both source and target.
    if (!other || other.get() == this) return;
    ZvElement::copyFrom(other);
    m_attri.copyFrom(other->m_attri);
    textWidth.store(other->textWidth.load());
    textHeight.store(other->textHeight.load());
    CustomWidth.store(other->CustomWidth.load());
    CustomHeight.store(other->CustomHeight.load());
}

namespace {

ElementKind captionKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_CAPTION};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvSubtitleElement>(node));
    };
    // A caption has no source file, so the path is ignored and an empty caption is made.
    kind.fromFile = [](const std::wstring &, int) {
        return withInit(std::make_shared<ZvSubtitleElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize, 1));
    };
    kind.generated = [](int) {
        auto caption =
            std::make_shared<ZvSubtitleElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize, 1);
        // The caption has already counted itself when its name is taken: with no other caption
        // alive, the count stands at 1.
        caption->setName(defaultElementName(ZV_ELEMENT_CAPTION));
        return withInit(caption);
    };
    kind.copy = copyIf<ZvSubtitleElement>;
    kind.liveCount = &liveCaptionCount;
    return kind;
}

// Registers the caption kind during static initialisation, without an explicit call.
const ElementKindRegistration registration(captionKind());

} // namespace
