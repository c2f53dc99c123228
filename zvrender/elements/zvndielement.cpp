#include "elements/zvndielement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/stringconversion.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

namespace {
constexpr int kCycleMs = 6000;
} // namespace

ZvNDIElement::ZvNDIElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_NDI, node)
{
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
    setSize(width, height);
}

ZvNDIElement::ZvNDIElement(const std::shared_ptr<ZvNDIElement> &other) : ZvElement(other)
{
    if (!other) return;
    setSize(other->getWidth(), other->getHeight());
    setSource(other->sourceName(), other->sourceUrl());
    m_frames.store(other->m_frames.load());
    m_imageOpt.store(other->m_imageOpt.load());
    m_flag = other->m_flag;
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

// The per-canvas receiver workers are made here once they exist; the guid and the play
// settings stay as read or made.
void ZvNDIElement::init() {}

int ZvNDIElement::getWidth() const { return m_width.load(); }
int ZvNDIElement::getHeight() const { return m_height.load(); }

int ZvNDIElement::getDuration(int index) const
{
    return stillPlayLength(*playSettings(index), kCycleMs);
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
    return kind;
}

const ElementKindRegistration registration(ndiKind());

} // namespace
