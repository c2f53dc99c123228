/*
 * Resolves guids to library elements through a per-thread stack of indexes, of which the innermost
 * answers lookups. The first lookup fills that index from the library, and without an index the
 * library is walked directly.
 */
#include "element/libraryguidindex.h"

#include "element/zvelement.h"
#include "element/zvelementmanager.h"
#include "element/zvfolderelement.h"
#include "foundation/zvelementtype.h"

namespace {

thread_local LibraryGuidIndex *t_index = nullptr;

} // namespace

LibraryGuidIndex::LibraryGuidIndex() : m_outer(t_index)
{
    t_index = this;
}

LibraryGuidIndex::~LibraryGuidIndex()
{
    // Restores the enclosing index, so nested indexes must end in reverse order and on the thread
    // that made them.
    t_index = m_outer;
}

std::shared_ptr<ZvElement> LibraryGuidIndex::find(const std::wstring &guid)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    if (!t_index) return library.findElementByGuid(library.m_Collections, guid);
    if (!t_index->m_built) t_index->build();
    const auto it = t_index->m_byGuid.find(guid);
    return it == t_index->m_byGuid.end() ? nullptr : it->second;
}

void LibraryGuidIndex::invalidate()
{
    // Enclosing indexes are emptied too, since they become current again when the inner one ends.
    for (LibraryGuidIndex *index = t_index; index; index = index->m_outer) {
        index->m_byGuid.clear();
        index->m_built = false;
    }
}

void LibraryGuidIndex::build()
{
    // Depth first in library order, the first of a repeated guid kept: what a walk finds.
    const auto add = [this](const ZvElementManager::ElementList &list, const auto &self) -> void {
        for (const std::shared_ptr<ZvElement> &element : list) {
            if (!element) continue;
            // emplace leaves an existing key alone, which is how the first of two equal guids
            // wins.
            m_byGuid.emplace(element->guid(), element);
            if (element->getType() != ZV_ELEMENT_FOLDER) continue;
            if (const auto *folder = dynamic_cast<const ZvFolderElement *>(element.get())) self(folder->children, self);
        }
    };
    m_byGuid.clear();
    add(ZvElementManager::GetInstance().m_Collections, add);
    m_built = true;
}
