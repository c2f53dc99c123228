#pragma once

#include "element/zvelement.h"

#include <list>

// A folder of the media library: an ordered list of elements, media or further folders.
// It plays and draws nothing; only the element manager changes its children.
class ZvFolderElement : public ZvElement
{
public:
    using Children = std::list<std::shared_ptr<ZvElement>>;

    // Reads the common node, then every direct "element" child through the factory.
    explicit ZvFolderElement(const boost::property_tree::wptree &node);
    explicit ZvFolderElement(const std::wstring &name);
    ~ZvFolderElement() override;

    void save(boost::property_tree::wptree &node) const override;

    Children children;
};
