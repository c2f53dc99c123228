/*
 * Holds the play lists in one ordered std::list, whose order saveToXml writes and loadFromXml
 * rebuilds. New, copied and loaded lists join at the end; moveCollection changes the order.
 * Removing and moving match lists by address, not by guid. Loading adds to what is already held,
 * so replacing the lists takes a clear() first.
 */
#include "element/collectionregistry.h"

#include "element/openprojectusage.h"
#include "element/zvcollectionelement.h"
#include "foundation/guid.h"
#include "foundation/log.h"
#include "foundation/statictables.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>
#include <QString>

#include <algorithm>

namespace pt = boost::property_tree;

CollectionRegistry &CollectionRegistry::instance()
{
    static CollectionRegistry registry;
    return registry;
}

CollectionRegistry::CollectionPtr CollectionRegistry::createCollection(
    const std::vector<std::shared_ptr<ZvElement>> &elements, const std::wstring &name, const std::wstring &guid)
{
    if (elements.empty()) return nullptr;
    // Guids name thumbnail files: one from a peer must have the UUID form.
    if (!guid.empty() && !isGuidText(guid)) {
        qCWarning(logElement).noquote() << "play list with a malformed guid refused:" << QString::fromStdWString(guid);
        return nullptr;
    }
    auto collection = std::make_shared<ZvCollectionElement>(std::wstring());
    if (!guid.empty()) collection->setGuid(guid);
    for (const std::shared_ptr<ZvElement> &element : elements) collection->appendChild(element);
    m_collections.push_back(collection);
    // The list is registered before it is named, so defaultPlaylistName already counts it among
    // the lists it searches.
    collection->setName(name.empty() ? defaultPlaylistName() : name);
    return collection;
}

CollectionRegistry::CollectionPtr CollectionRegistry::findByGuid(const std::wstring &guid) const
{
    // With duplicate guids the first list in order wins.
    for (const CollectionPtr &collection : m_collections)
        if (collection && collection->guid() == guid) return collection;
    return nullptr;
}

bool CollectionRegistry::isUsedByOpenProject(const std::shared_ptr<ZvElement> &collection) const
{
    return elementUsedByOpenProject(collection);
}

// Null or an unregistered list gives 0, as there is nothing to take out; -1 means the open project
// uses the list, which then stays.
int CollectionRegistry::removeCollection(const std::shared_ptr<ZvElement> &collection)
{
    if (!collection) return 0;
    if (isUsedByOpenProject(collection)) return -1;
    m_collections.remove_if([&](const CollectionPtr &c) { return c.get() == collection.get(); });
    return 0;
}

int CollectionRegistry::removeByGuid(const std::wstring &guid)
{
    const CollectionPtr collection = findByGuid(guid);
    // An unknown guid gives -1 here, while removeCollection answers 0 for null.
    return collection ? removeCollection(collection) : -1;
}

CollectionRegistry::CollectionPtr CollectionRegistry::copyCollection(const std::shared_ptr<ZvElement> &collection)
{
    const CollectionPtr source = std::dynamic_pointer_cast<ZvCollectionElement>(collection);
    if (!source) return nullptr;
    auto copy = std::make_shared<ZvCollectionElement>(source);
    copy->init();
    m_collections.push_back(copy);
    return copy;
}

// Places the list before the anchor, or last without one: with A, B, C, moving C to anchor A gives
// C, A, B. A play list not yet registered is inserted by the same steps.
int CollectionRegistry::moveCollection(const std::shared_ptr<ZvElement> &collection,
                                       const std::shared_ptr<ZvElement> &anchor)
{
    const CollectionPtr moving = std::dynamic_pointer_cast<ZvCollectionElement>(collection);
    // A list anchored on itself would be removed before its anchor is sought, and so end up last.
    if (collection == anchor) return -1;
    if (!moving) return -1;
    const auto isMoving = [&](const CollectionPtr &c) { return c.get() == moving.get(); };
    if (!anchor) {
        m_collections.remove_if(isMoving);
        m_collections.push_back(moving);
        return 0;
    }
    const auto isAnchor = [&](const CollectionPtr &c) { return c.get() == anchor.get(); };
    // The anchor is checked before anything is removed, so a refused move leaves the order
    // unchanged.
    if (std::find_if(m_collections.begin(), m_collections.end(), isAnchor) == m_collections.end()) return -1;
    m_collections.remove_if(isMoving);
    m_collections.insert(std::find_if(m_collections.begin(), m_collections.end(), isAnchor), moving);
    return 0;
}

void CollectionRegistry::loadFromXml(const pt::wptree &node)
{
    for (const auto &child : node) {
        if (child.first != L"collection") continue;
        auto collection = std::make_shared<ZvCollectionElement>(child.second);
        collection->init();
        m_collections.push_back(collection);
    }
}

void CollectionRegistry::saveToXml(pt::wptree &node) const
{
    for (const CollectionPtr &collection : m_collections) {
        if (!collection) continue;
        pt::wptree child;
        collection->save(child);
        // add_child appends a node for each list; put_child would overwrite the previous one of
        // the same name.
        node.add_child(L"collection", child);
    }
}

std::wstring defaultPlaylistName()
{
    std::wstring prefix;
    switch (engineLanguage.load()) {
    case 0: prefix = L"播放列表"; break;
    case 1: prefix = L"playlist"; break;
    case 4: prefix = L"danh sách phát"; break;
    case 7: prefix = L"재생 목록"; break;
    // Other language codes have no prefix, so their names are bare numbers such as "1".
    default: break;
    }
    const CollectionRegistry::CollectionList &lists = CollectionRegistry::instance().collections();
    // One candidate more than there are lists, so at least one is free: with playlist1 and
    // playlist3 held, limit is 3 and playlist2 is returned.
    const size_t limit = lists.size() + 1;
    for (size_t n = 1; n <= limit; ++n) {
        const std::wstring candidate = prefix + std::to_wstring(n);
        const bool taken = std::any_of(lists.begin(), lists.end(), [&](const CollectionRegistry::CollectionPtr &c) {
            return c && c->getName() == candidate;
        });
        if (!taken) return candidate;
    }
    return prefix + std::to_wstring(limit); // not reached: there are fewer lists than candidates
}
