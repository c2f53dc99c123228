/*
 * Builds library folders from XML or from a name, saves them, and registers the folder type for
 * the element factory. Reading and saving recurse through the children, so one call covers a whole
 * subtree.
 */
#include "element/zvfolderelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

ZvFolderElement::ZvFolderElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_FOLDER, node)
{
    for (const auto &child : node) {
        if (child.first != L"element") continue;
        // A child the factory cannot build is left out; the others keep their order.
        if (std::shared_ptr<ZvElement> element = createElementFromXml(child.second)) children.push_back(element);
    }
}

ZvFolderElement::ZvFolderElement(const std::wstring &name) : ZvElement(ZV_ELEMENT_FOLDER)
{
    setNameText(name);
}

ZvFolderElement::~ZvFolderElement()
{
    children.clear();
}

void ZvFolderElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    for (const std::shared_ptr<ZvElement> &child : children) {
        pt::wptree childNode;
        child->save(childNode);
        node.add_child(L"element", childNode);
    }
}

namespace {

ElementKind folderKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_FOLDER};
    // A folder reads its children itself; it has no worker threads to start.
    kind.fromXml = [](const pt::wptree &node, int) -> std::shared_ptr<ZvElement> {
        return std::make_shared<ZvFolderElement>(node);
    };
    return kind;
}

// Constructed during static initialization, so no explicit call is needed to register the folder
// type.
const ElementKindRegistration registration(folderKind());

} // namespace
