/*
 * Supplies what a Word document needs beyond the shared document element: the conversion to run
 * and the thread that loads its pages. Construction and copying pass straight to
 * ZvDocumentElement, and the registration lets elements be made from a node, a file path or
 * another element.
 */
#include "elements/zvwordelement.h"

#include "element/elementkind.h"
#include "elements/officeconversion.h"
#include "elements/zvwordthread.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

ZvWordElement::ZvWordElement(const pt::wptree &node, int type) : ZvDocumentElement(node, type) {}

ZvWordElement::ZvWordElement(const std::wstring &path, int type) : ZvDocumentElement(path, type) {}

ZvWordElement::ZvWordElement(const std::shared_ptr<ZvWordElement> &other)
    : ZvDocumentElement(std::static_pointer_cast<ZvDocumentElement>(other))
{
}

bool ZvWordElement::convertDocument()
{
    // The converter setting is asked for at each call and not kept in the element.
    return convertWith("zvword", OfficeConversion::officeWordFromSettings(), {});
}

std::shared_ptr<ZvWordThread> ZvWordElement::makePageThread() const
{
    return std::make_shared<ZvWordThread>();
}

namespace {

ElementKind wordKind()
{
    // The factories ignore their type argument, as this kind registers a single type code.
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_WORD};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvWordElement>(node, ZV_ELEMENT_WORD));
    };
    kind.fromFile = [](const std::wstring &path, int) {
        return withInit(std::make_shared<ZvWordElement>(path, ZV_ELEMENT_WORD));
    };
    kind.copy = copyIf<ZvWordElement>;
    return kind;
}

const ElementKindRegistration registration(wordKind());

} // namespace
