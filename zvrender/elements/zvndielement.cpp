/*
 * Represents a live NDI network source as an element with one worker for each of the two canvases.
 * madeThread makes the workers on demand, prepare hands them the source name and url before
 * starting them, and shownPicture takes a worker's front texture or, until there is one, the
 * element's cached picture. After construction the name and url are accessed only under
 * m_sourceMutex. Saving and reading from XML use the same NDISource child, and the registration at
 * the end adds the kind together with its live count.
 */
#include "elements/zvndielement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "elements/mediatiming.h"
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

// Each constructor adds one, also the copy from a null element, and the destructor takes one off.
// The element kind below hands out its address.
std::atomic<int> liveNdiCount{0};

ZvNDIElement::ZvNDIElement(const pt::wptree &node) : ZvWorkerPairElement(ZV_ELEMENT_NDI, node)
{
    ++liveNdiCount;
    m_width.store(xmlAttrInt(node, L"width", 0));
    m_height.store(xmlAttrInt(node, L"height", 0));
    m_imageOpt.store(xmlAttrBool(node, L"imageOpt", false));
    m_frames.store(xmlAttrInt(node, L"frames", 1));
    if (const auto source = node.get_child_optional(L"NDISource")) {
        // Written without the mutex, since no other thread can know the element while it is being
        // constructed. A node without an NDISource child leaves both strings as they were.
        m_sourceName = wideToUtf8(source->get<std::wstring>(L"name", std::wstring()));
        m_sourceUrl = wideToUtf8(source->get<std::wstring>(L"url", std::wstring()));
    }
}

ZvNDIElement::ZvNDIElement(const std::wstring &sourceName, int width, int height, int flag)
    : ZvWorkerPairElement(ZV_ELEMENT_NDI, sourceName), m_flag(flag)
{
    // The source name goes only to the base class here; m_sourceName and m_sourceUrl are filled by
    // setSource.
    ++liveNdiCount;
    setSize(width, height);
}

ZvNDIElement::ZvNDIElement(const std::shared_ptr<ZvNDIElement> &other) : ZvWorkerPairElement(other)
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
    // The workers go first: one that is still running could otherwise use textures already dropped
    // by releaseTexture.
    m_threads.shutdownAll(true);
    releaseTexture();
    --liveNdiCount;
}

// Bound every time: a copy of an element may reach play without init.
std::shared_ptr<ZvNDIThread> ZvNDIElement::madeThread(int index)
{
    if (std::shared_ptr<ZvNDIThread> t = thread(index)) {
        t->bindElement(shared_from_this());
        return t;
    }
    // Reached only when the slot is empty. The timing is reset for a new worker alone; an existing
    // one, returned above, keeps its clock.
    std::shared_ptr<ZvNDIThread> t = m_threads.makeBound(slot(index), shared_from_this());
    t->resetTiming();
    return t;
}

std::shared_ptr<ElementThread> ZvNDIElement::madeWorker(int index) { return madeThread(index); }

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
    // Both workers are made and bound here but not started; that is left to prepare.
    for (int i = 0; i < 2; ++i) madeThread(i);
}

void ZvNDIElement::prepare(int index)
{
    const std::shared_ptr<ZvNDIThread> t = madeThread(index);
    // A counting worker keeps the source it was given; a change made by setSource reaches it at
    // the next prepare that finds it not counting.
    if (t->isCounting()) return;
    t->setSource(sourceName(), sourceUrl());
    t->start();
}

void ZvNDIElement::rewind(int index)
{
    if (const auto t = thread(index)) t->resetTiming();
}

void ZvNDIElement::stop(int index, bool rewind, bool release)
{
    ZvWorkerPairElement::stop(index, rewind, release);
    if (release) releaseTexture();
}

// A live source has no position to jump to.
void ZvNDIElement::seek(int, int) {}

void ZvNDIElement::handOverTiming()
{
    std::shared_ptr<ZvNDIThread> realTime = thread(0);
    // The real-time worker may not exist yet when the timing is handed over. A new one gets its
    // source here, because prepare, which normally passes it on, has not run for it.
    if (!realTime) {
        realTime = madeThread(0);
        realTime->setSource(sourceName(), sourceUrl());
    }
    if (const auto preCompilation = thread(1)) realTime->copyFrom(*preCompilation);
}

int ZvNDIElement::getFrameRate(int index) const
{
    const auto t = thread(index);
    return t ? int(t->statistics().frameRate) : 0;
}

void ZvNDIElement::makeThumbnail()
{
    // One fixed picture from the program's folders serves every NDI element; nothing is captured
    // from the source.
    setThumb(programDir() + L"../source/NDINetScreen.png");
    makePreview();
}

// The cached picture shown until the source's first picture arrives.
void ZvNDIElement::makePreview()
{
    // A preview path that is already set is kept, so repeated calls change nothing.
    if (previewThumb().empty()) setPreviewThumb(programDir() + L"../source/loading.png");
}

std::shared_ptr<ZvD3DTexture> ZvNDIElement::shownPicture(const ElementThread &worker,
                                                         const std::shared_ptr<ZvD3DResource> &device)
{
    if (std::shared_ptr<ZvD3DTexture> texture = worker.frontTexture()) return texture;
    return getCurrentTexture(device);
}

int ZvNDIElement::getWidth() const { return m_width.load(); }
int ZvNDIElement::getHeight() const { return m_height.load(); }

int ZvNDIElement::cycleMs() const { return ZvNDIThread::kCycleMs; }

// Every play mode is offered.
ZvElement::ModeOptions ZvNDIElement::getModeOptions() const { return ZvElement::getModeOptions(); }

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
    // The caller gets a copy made under the lock, never a reference to a string that setSource may
    // be changing.
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    return m_sourceName;
}

std::string ZvNDIElement::sourceUrl() const
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    return m_sourceUrl;
}

namespace {

ElementKind ndiKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_NDI};
    kind.fromXml = [](const pt::wptree &node, int) { return withInit(std::make_shared<ZvNDIElement>(node)); };
    // An element without a source yet: empty name, square default size and flag 1.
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
