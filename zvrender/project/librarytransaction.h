#pragma once

#include "element/collectionregistry.h"
#include "element/zvelementmanager.h"

// The process-wide media library and play lists while a project is being read: the
// reader fills them (zones find their elements there), and a read that fails puts back
// what they held before, so that the open project keeps its library.
class LibraryTransaction
{
public:
    LibraryTransaction() = default;
    // Rolls back unless committed.
    ~LibraryTransaction();
    LibraryTransaction(const LibraryTransaction &) = delete;
    LibraryTransaction &operator=(const LibraryTransaction &) = delete;

    // Empties the library (the first call keeps what it held for a roll-back).
    ZvElementManager &replaceLibrary();
    // The same for the play lists.
    CollectionRegistry &replaceCollections();

    // Keeps the new contents; the old ones are released.
    void commit();
    // Puts the old contents back; the new ones are released.
    void rollback();

private:
    bool m_libraryTaken = false;
    bool m_collectionsTaken = false;
    bool m_finished = false;
    ZvElementManager::ElementList m_library;
    CollectionRegistry::CollectionList m_collections;
};
