/*
 * Swaps the process-wide library and play lists into members, then either drops them or swaps them
 * back. Each half has its own taken flag, so a rollback touches only what was replaced.
 */
#include "project/librarytransaction.h"

LibraryTransaction::~LibraryTransaction()
{
    if (!m_finished) rollback();
}

ZvElementManager &LibraryTransaction::replaceLibrary()
{
    ZvElementManager &manager = ZvElementManager::GetInstance();
    // A second call must not save again, or the partly read contents would replace the ones kept
    // for the rollback.
    if (!m_libraryTaken) {
        m_library.swap(manager.m_Collections);
        m_libraryTaken = true;
    }
    manager.m_Collections.clear();
    return manager;
}

CollectionRegistry &LibraryTransaction::replaceCollections()
{
    CollectionRegistry &registry = CollectionRegistry::instance();
    if (!m_collectionsTaken) {
        m_collections.swap(registry.collections());
        m_collectionsTaken = true;
    }
    registry.clear();
    return registry;
}

void LibraryTransaction::commit()
{
    // The taken flags stay set, so rollback must not be called after this: it would swap in empty
    // lists.
    m_finished = true;
    m_library.clear();
    m_collections.clear();
}

void LibraryTransaction::rollback()
{
    m_finished = true;
    if (m_libraryTaken) {
        ZvElementManager &manager = ZvElementManager::GetInstance();
        manager.m_Collections.swap(m_library);
        m_library.clear();
    }
    if (m_collectionsTaken) {
        CollectionRegistry &registry = CollectionRegistry::instance();
        registry.collections().swap(m_collections);
        m_collections.clear();
    }
}
