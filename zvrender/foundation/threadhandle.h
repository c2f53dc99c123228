#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// One joinable thread, optionally with a stack size of its own. The thread library
// stays in the source file, so that including this header costs nothing.
class ThreadHandle
{
public:
    ThreadHandle();
    // Joins a thread still running, or detaches it when destroyed on that thread.
    ~ThreadHandle();
    ThreadHandle(const ThreadHandle &) = delete;
    ThreadHandle &operator=(const ThreadHandle &) = delete;

    // Runs run on a new thread. stackSize 0: the system's default. Throws
    // std::system_error when no thread can be made; the handle then stays empty.
    void start(std::function<void()> run, std::size_t stackSize = 0);
    bool joinable() const;
    // True on the thread this handle runs.
    bool isCurrent() const;
    // Waits for the thread, or lets it go when called on it: it then ends on its own and
    // is joined later by joinLetGoThreads() (or by a later let-go once it has ended).
    void finish();
    // Waits for every thread that was let go. A program calls it before it takes down
    // what those threads may still touch on their way out (the application object, the
    // thread-local caches of Qt): a thread that outlives them crashes the exit.
    static void joinLetGoThreads();
    // Runs run on a thread of its own that is let go at once, for work that must not
    // happen on the calling thread and that nobody waits for. Throws std::system_error
    // when no thread can be made.
    static void runLetGo(std::function<void()> run);
    void swap(ThreadHandle &other) noexcept { m_impl.swap(other.m_impl); }
    // The thread's system handle while it runs (pthread_t), 0 otherwise.
    std::uintptr_t nativeHandle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
