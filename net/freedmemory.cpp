#include "freedmemory.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's, declared here: its headers are not always installed.
extern "C" void __sanitizer_purge_allocator();
#else
#include <malloc.h>

#include <cstdlib>
#endif

void FreedMemory::giveBack()
{
#if defined(__SANITIZE_ADDRESS__)
    // The instrumented build's allocator keeps its own free lists.
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
    // The trim leaves the free top of a thread's own arena, where a burst's blocks end up
    // once merged, resident: glibc gives that back only when a block of 64 KiB or more is
    // freed in that arena. One is, from the arena of this thread.
    void *volatile block = std::malloc(kArenaTrimBytes);
    std::free(block);
#endif
}
