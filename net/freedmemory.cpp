#include "freedmemory.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's, declared here: its headers are not always installed.
extern "C" void __sanitizer_purge_allocator();
#else
#include <malloc.h>
#endif

void FreedMemory::giveBack()
{
#if defined(__SANITIZE_ADDRESS__)
    // The instrumented build's allocator keeps its own free lists.
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}
