#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class ZvElement;

// While one is alive on a thread, lookups by guid on that thread go through a hash
// index of the media library instead of a walk of the whole library per lookup: a project
// load resolves thousands of zones against thousands of elements. The index is built at
// the first lookup and dropped whenever the library is read anew on this thread. Other
// threads leave the library alone meanwhile (the loader runs while the window waits), as
// for every use of the library.
class LibraryGuidIndex
{
public:
    LibraryGuidIndex();
    ~LibraryGuidIndex();
    LibraryGuidIndex(const LibraryGuidIndex &) = delete;
    LibraryGuidIndex &operator=(const LibraryGuidIndex &) = delete;

    // The library element with this guid, the first in library order as a walk finds it.
    static std::shared_ptr<ZvElement> find(const std::wstring &guid);
    // The library changed: the index of this thread, if any, is built again when asked.
    static void invalidate();

private:
    void build();

    LibraryGuidIndex *m_outer;
    std::unordered_map<std::wstring, std::shared_ptr<ZvElement>> m_byGuid;
    bool m_built = false;
};
