/*
 * Makes PDF documents work as Word elements with their own type code and conversion job, and
 * registers the kind so that elements can be built from XML, from a file path or by copying.
 */
#include "elements/zvpdfelement.h"

#include "element/elementkind.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

ZvPDFElement::ZvPDFElement(const boost::property_tree::wptree &node) : ZvWordElement(node, ZV_ELEMENT_PDF) {}

ZvPDFElement::ZvPDFElement(const std::wstring &path) : ZvWordElement(path, ZV_ELEMENT_PDF) {}

ZvPDFElement::ZvPDFElement(const std::shared_ptr<ZvPDFElement> &other)
    : ZvWordElement(std::static_pointer_cast<ZvWordElement>(other))
{
}

bool ZvPDFElement::convertDocument()
{
    return convertWith("zvpdf", "ms", {});
}

namespace {

ElementKind pdfKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_PDF};
    kind.fromXml = [](const boost::property_tree::wptree &node, int) {
        return withInit(std::make_shared<ZvPDFElement>(node));
    };
    kind.fromFile = [](const std::wstring &path, int) { return withInit(std::make_shared<ZvPDFElement>(path)); };
    kind.copy = copyIf<ZvPDFElement>;
    return kind;
}

// Constructed during static initialisation, so the kind is registered without an explicit call.
const ElementKindRegistration registration(pdfKind());

} // namespace
