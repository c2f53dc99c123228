#include "elements/zvpdfelement.h"

ZvPDFElement::ZvPDFElement(const boost::property_tree::wptree &node) : ZvWordElement(node, ZV_ELEMENT_PDF) {}

ZvPDFElement::ZvPDFElement(const std::wstring &path) : ZvWordElement(path, ZV_ELEMENT_PDF) {}

ZvPDFElement::ZvPDFElement(const std::shared_ptr<ZvPDFElement> &other)
    : ZvWordElement(std::static_pointer_cast<ZvWordElement>(other))
{
}
