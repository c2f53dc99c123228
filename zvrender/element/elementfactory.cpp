/*
 * Turns a type code into an element by looking up its row in ElementKinds and calling the function
 * the row holds for the source at hand: XML node, media file, bare type or existing element. A
 * code without a row, or a row without that function, gives an empty pointer. Default names join a
 * prefix in the engine language to a number that the element library does not hold yet.
 */
#include "element/elementfactory.h"

#include "element/elementkind.h"
#include "element/zvelementmanager.h"
#include "element/zvfolderelement.h"
#include "foundation/enginehooks.h"
#include "foundation/log.h"
#include "foundation/statictables.h"
#include "foundation/xmlfile.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>

namespace pt = boost::property_tree;

std::wstring defaultWebPageAddress = L"https://www.example.com/";

namespace {

// Element nodes nest through folders; a hostile file must not exhaust the stack.
thread_local int xmlElementDepth = 0;

// Counting down in the destructor keeps the depth right on every way out of createElementFromXml,
// early returns and exceptions included.
struct DepthGuard
{
    DepthGuard() { ++xmlElementDepth; }
    ~DepthGuard() { --xmlElementDepth; }
};

// An empty result means that the type or the language has no prefix. Stream prefixes end without
// an underscore, so names read Subtitle_1 but StreamingMedia1.
std::wstring namePrefix(int type)
{
    const int language = engineLanguage.load();
    switch (type) {
    case ZV_ELEMENT_CAPTION:
        switch (language) {
        case 0: return L"字幕_";
        case 1: return L"Subtitle_";
        case 4: return L"Phụ đề_";
        case 7: return L"자막_";
        default: return std::wstring();
        }
    case ZV_ELEMENT_CLOCK:
        switch (language) {
        case 0: return L"数字时钟_";
        case 1: return L"clock_";
        case 4: return L"Đồng hồ số_";
        case 7: return L"디지털시계_";
        default: return std::wstring();
        }
    case ZV_ELEMENT_STREAM:
        switch (language) {
        case 0: return L"流媒体";
        case 1: return L"StreamingMedia";
        case 4: return L"Truyền thông trực tuyến";
        case 7: return L"스트리밍미디어";
        default: return std::wstring();
        }
    default:
        return std::wstring();
    }
}

int liveCount(int type)
{
    const ElementKind *kind = ElementKinds::find(type);
    return kind && kind->liveCount ? kind->liveCount->load() : 0;
}

// True when a library element (folders searched at any depth, their own names not
// compared) carries the name.
bool libraryHoldsName(const ZvFolderElement::Children &list, const std::wstring &name)
{
    for (const std::shared_ptr<ZvElement> &element : list) {
        if (!element) continue;
        if (element->getType() == ZV_ELEMENT_FOLDER) {
            // The cast is unchecked: the folder code may be reported only by objects that really
            // are ZvFolderElement.
            if (libraryHoldsName(static_cast<const ZvFolderElement &>(*element).children, name)) return true;
        } else if (element->getName() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<ZvElement> createElementFromXml(const pt::wptree &node)
{
    int type = 0;
    if (!parseDecimalInt(xmlAttrText(node, L"type", std::wstring()), type)) return nullptr;
    DepthGuard depth;
    // The guard has already counted this node, so the outermost one sees 1 and exactly
    // kMaxXmlDepth levels pass.
    if (xmlElementDepth > kMaxXmlDepth) {
        qCWarning(logElement) << "element nodes nested deeper than" << kMaxXmlDepth << "levels refused";
        return nullptr;
    }
    // Play lists (read by the registry), unknown and unused codes have no way from XML.
    const ElementKind *kind = ElementKinds::find(type);
    // The code is handed on because one row may stand for several.
    return kind && kind->fromXml ? kind->fromXml(node, type) : nullptr;
}

std::shared_ptr<ZvElement> GetImageInfomation(const std::wstring &path)
{
    const int type = elementTypeFromFile(path);
    const ElementKind *kind = ElementKinds::find(type);
    return kind && kind->fromFile ? kind->fromFile(path, type) : nullptr;
}

std::shared_ptr<ZvElement> createElementByType(int type)
{
    const ElementKind *kind = ElementKinds::find(type);
    return kind && kind->generated ? kind->generated(type) : nullptr;
}

std::shared_ptr<ZvElement> cloneElement(const std::shared_ptr<ZvElement> &element)
{
    if (!element) return nullptr;
    // Folders and play lists have no way to be copied.
    const ElementKind *kind = ElementKinds::find(element->getType());
    std::shared_ptr<ZvElement> copy = kind && kind->copy ? kind->copy(element) : nullptr;
    if (!copy) return nullptr;
    // The copyIf helper only constructs the object, so init is called here.
    copy->init();
    const int mode0 = copy->playSettings(0)->playMode.load();
    const int mode1 = copy->playSettings(1)->playMode.load();
    // One mode outside 1 and 2 resets both: a copy with modes 2 and 0 ends with 1 and 1.
    if ((mode0 != 1 && mode0 != 2) || (mode1 != 1 && mode1 != 2)) {
        copy->setPlayMode(1, 0);
        copy->setPlayMode(1, 1);
    }
    return copy;
}

// Tries the numbers from 1 up to the count of living elements of the type. With two captions alive
// and Subtitle_1 in the library, the result is Subtitle_2. Names are compared across all element
// types, so an image called Subtitle_1 blocks that name too.
std::wstring defaultElementName(int type)
{
    const std::wstring prefix = namePrefix(type);
    const int n = liveCount(type);
    const ZvFolderElement::Children &library = ZvElementManager::GetInstance().m_Collections;
    for (int i = 1; i <= n; ++i) {
        const std::wstring candidate = prefix + std::to_wstring(i);
        if (!libraryHoldsName(library, candidate)) return candidate;
    }
    // Reached when no element of the type lives or every number tried is taken.
    return prefix + L"0";
}

std::shared_ptr<ZvFolderElement> makeFolderElement(const std::wstring &name)
{
    return std::make_shared<ZvFolderElement>(name);
}
