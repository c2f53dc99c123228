#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class ZvElement;

// One element kind as the factory sees it: its type codes and the ways its elements
// come into being. Each kind describes itself once, beside its class, and registers the
// row with an ElementKindRegistration; the factory names no kind, so a new kind is added
// by its one registration. A way left empty is one the kind does not offer.
struct ElementKind
{
    // The codes of zvelementtype.h the kind stands for (project files, commands).
    std::vector<int> typeCodes;
    // From an "element" node whose "type" is one of the codes.
    std::shared_ptr<ZvElement> (*fromXml)(const boost::property_tree::wptree &node, int type) = nullptr;
    // From a media file the user adds, when the engine hook gives one of the codes.
    std::shared_ptr<ZvElement> (*fromFile)(const std::wstring &path, int type) = nullptr;
    // A new generated element (createElementByType).
    std::shared_ptr<ZvElement> (*generated)(int type) = nullptr;
    // A copy of an element with one of the codes; empty when the element is not of the
    // kind's class (a node's "type" may disagree with the class that read it).
    std::shared_ptr<ZvElement> (*copy)(const std::shared_ptr<ZvElement> &element) = nullptr;
    // How many elements of the kind live, for the default names of generated ones.
    const std::atomic<int> *liveCount = nullptr;
};

// The registered kinds, by type code. Kinds register during static initialisation (the
// render library is linked whole); lookups come from any thread.
class ElementKinds
{
public:
    // False, and nothing is registered, when a code of the row has a kind already.
    static bool add(const ElementKind &kind);
    // The kind of a code; null for a code without a kind.
    static const ElementKind *find(int type);
};

// A static object of this type in a kind's source file registers the kind.
struct ElementKindRegistration
{
    explicit ElementKindRegistration(const ElementKind &kind) { ElementKinds::add(kind); }
};

// The width and height of a generated element.
constexpr int kGeneratedElementSize = 400;

// Helpers for the rows; they need the element class complete.
template <typename T> std::shared_ptr<ZvElement> withInit(std::shared_ptr<T> element)
{
    element->init();
    return element;
}

template <typename T> std::shared_ptr<ZvElement> copyIf(const std::shared_ptr<ZvElement> &element)
{
    const std::shared_ptr<T> same = std::dynamic_pointer_cast<T>(element);
    return same ? std::make_shared<T>(same) : nullptr;
}
