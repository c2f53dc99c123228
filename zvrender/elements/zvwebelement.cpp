/*
 * Holds a web page's start offset, size and size limits, and joins the two per-canvas capture
 * threads to the browser window that the user interface provides. init makes and binds the
 * threads; resume then asks for the window through a hook, and setCaptureWindow hands it to the
 * thread of one canvas index. A stop with release gives the window up again through a second hook.
 * The sizes and offsets are separate atomics without a common lock. The registration at the end
 * builds elements from a node, from the default address or as a copy.
 */
#include "elements/zvwebelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "elements/mediatiming.h"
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

ZvWebElement::ZvWebElement(const pt::wptree &node) : ZvWorkerPairElement(ZV_ELEMENT_WEB, node)
{
    const int width = xmlAttrInt(node, L"width", 1920);
    const int height = xmlAttrInt(node, L"height", 1080);
    m_startX.store(xmlAttrInt(node, L"startX", 0));
    m_startY.store(xmlAttrInt(node, L"startY", 0));
    m_maxWidth.store(xmlAttrInt(node, L"maxWidth", 1920));
    m_maxHeight.store(xmlAttrInt(node, L"maxHeight", 1080));
    // The limits must be stored before this point, because the size is cut to them: width 2560
    // with maxWidth 1920 gives 1920.
    m_width.store(std::min(width, m_maxWidth.load()));
    m_height.store(std::min(height, m_maxHeight.load()));
}

ZvWebElement::ZvWebElement(const std::wstring &url) : ZvWorkerPairElement(ZV_ELEMENT_WEB, url) {}

ZvWebElement::ZvWebElement(const std::shared_ptr<ZvWebElement> &other) : ZvWorkerPairElement(other)
{
    // Without a source the member defaults stand: 1920 x 1080 at 0, 0.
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

// The guid and the play settings stay as read or made.
void ZvWebElement::init()
{
    // shared_from_this needs an owning shared_ptr, so this cannot run in the constructor.
    // bindElement keeps just a weak reference, so the binding does not keep the element alive.
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) m_threads.ensure(slot(i), self)->bindElement(self);
}

void ZvWebElement::resume(int index)
{
    if (startWebViewHook) startWebViewHook(shared_from_this());
    ZvWorkerPairElement::resume(index);
}

void ZvWebElement::stop(int index, bool rewind, bool release)
{
    // The base class stops first, and then the window is given up. Without release the hook is not
    // called, so a later resume can go on with the same window.
    ZvWorkerPairElement::stop(index, rewind, release);
    if (release && eraseWebViewHook) eraseWebViewHook(shared_from_this());
}

void ZvWebElement::seek(int, int) {}

void ZvWebElement::clearBuffers(int) {}

void ZvWebElement::handOverTiming()
{
    const std::shared_ptr<ZvWebThread> realTime = m_threads.ensure(slot(0), shared_from_this());
    // Index 1 hands its elapsed time and counts to index 0. If index 1 has no thread, index 0
    // keeps its own.
    if (const auto preCompilation = thread(1)) realTime->takeTimingFrom(*preCompilation);
}

void ZvWebElement::makeThumbnail()
{
    setThumb(programDir() + L"../resource/tool/website.png");
}

void ZvWebElement::setCaptureWindow(int index, std::shared_ptr<ZvCaptureWindow> window)
{
    if (const auto t = thread(index)) t->setCaptureWindow(std::move(window));
}

int ZvWebElement::getWidth() const { return m_width.load(); }
int ZvWebElement::getHeight() const { return m_height.load(); }

// The same 6000 ms over which ZvWebThread::tick runs the elapsed time; both use the one constant
// so that they agree.
int ZvWebElement::cycleMs() const { return ZvWebThread::kCycleMs; }

bool ZvWebElement::supportsPlayTimes() const { return false; }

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
    // The current size is not cut here: a width of 1920 stays 1920 under a new limit of 1280, and
    // becomes 1280 when the saved node is read again.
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
