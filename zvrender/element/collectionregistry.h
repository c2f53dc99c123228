#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

class ZvElement;
class ZvCollectionElement;

// The play lists of the open project, in the order of the compilations tab and of the
// project file. Results: 0 success, -1 refusal; lookups give an empty pointer. No lock:
// used on the GUI thread (and by the project loader while the user interface waits).
class CollectionRegistry
{
public:
    using CollectionPtr = std::shared_ptr<ZvCollectionElement>;
    using CollectionList = std::list<CollectionPtr>;

    static CollectionRegistry &instance();

    // A play list of the given elements (they become its children). An empty name takes
    // the first free default name; a guid that is not empty must have the UUID form.
    CollectionPtr createCollection(const std::vector<std::shared_ptr<ZvElement>> &elements, const std::wstring &name,
                                   const std::wstring &guid);
    CollectionPtr findByGuid(const std::wstring &guid) const;
    int removeCollection(const std::shared_ptr<ZvElement> &collection);
    int removeByGuid(const std::wstring &guid);
    CollectionPtr copyCollection(const std::shared_ptr<ZvElement> &collection);
    int moveCollection(const std::shared_ptr<ZvElement> &collection, const std::shared_ptr<ZvElement> &anchor);
    void loadFromXml(const boost::property_tree::wptree &node);
    void saveToXml(boost::property_tree::wptree &node) const;

    CollectionList &collections() { return m_collections; }
    const CollectionList &collections() const { return m_collections; }
    void clear() { m_collections.clear(); }

private:
    CollectionRegistry() = default;
    // Whether the open project shows the play list anywhere.
    bool isUsedByOpenProject(const std::shared_ptr<ZvElement> &collection) const;

    CollectionList m_collections;
};

// The first default play-list name that no play list carries, in the engine language.
std::wstring defaultPlaylistName();
