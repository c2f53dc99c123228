#pragma once

// Hands back to the system the memory the allocator keeps after it was freed. A burst of
// connections that each held megabytes leaves it in the arenas of the threads that freed
// it, where it stays resident until those threads allocate as much again. Any thread; the
// free top of an arena goes back only for the calling thread's own, so the thread that
// freed the burst calls it.
class FreedMemory
{
public:
    static void giveBack();

private:
    // glibc trims a thread's arena on the free of a block of this size or more; below its
    // threshold for mapping a block on its own.
    static constexpr unsigned kArenaTrimBytes = 64 * 1024;
};
