#include "foundation/threadhandle.h"

#include <boost/thread/thread.hpp>

#include <atomic>
#include <mutex>
#include <system_error>
#include <vector>

struct ThreadHandle::Impl
{
    boost::thread thread;
    // Set by the thread when its function has returned; what remains is its exit.
    std::shared_ptr<std::atomic<bool>> ended;
};

namespace {

struct LetGo
{
    boost::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
};

// The list and its lock are never destroyed: a thread may let itself go while the
// program's statics are taken down at exit, after the program's last join.
std::mutex &letGoMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::vector<LetGo> &letGoThreads()
{
    static auto *threads = new std::vector<LetGo>;
    return *threads;
}

// Keeps the list as short as the threads still running: the ended ones only have their
// exit left, so joining them is brief. Under letGoMutex.
void joinEndedLetGo(std::vector<LetGo> &threads)
{
    for (auto it = threads.begin(); it != threads.end();) {
        if (it->ended->load()) {
            it->thread.join();
            it = threads.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

ThreadHandle::ThreadHandle() : m_impl(std::make_unique<Impl>()) {}

ThreadHandle::~ThreadHandle()
{
    finish();
}

void ThreadHandle::start(std::function<void()> run, std::size_t stackSize)
{
    finish();
    try {
        boost::thread::attributes attributes;
        if (stackSize > 0) attributes.set_stack_size(stackSize);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        m_impl->thread = boost::thread(attributes, [run = std::move(run), ended] {
            struct Mark
            {
                std::atomic<bool> &ended;
                ~Mark() { ended.store(true); }
            } mark{*ended};
            run();
        });
        m_impl->ended = std::move(ended);
    } catch (const boost::thread_resource_error &e) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), e.what());
    }
}

bool ThreadHandle::joinable() const
{
    return m_impl->thread.joinable();
}

bool ThreadHandle::isCurrent() const
{
    return m_impl->thread.joinable() && m_impl->thread.get_id() == boost::this_thread::get_id();
}

void ThreadHandle::finish()
{
    if (!m_impl->thread.joinable()) return;
    if (!isCurrent()) {
        m_impl->thread.join();
        return;
    }
    std::lock_guard<std::mutex> lock(letGoMutex());
    std::vector<LetGo> &threads = letGoThreads();
    joinEndedLetGo(threads);
    threads.push_back(LetGo{std::move(m_impl->thread), std::move(m_impl->ended)});
}

void ThreadHandle::runLetGo(std::function<void()> run)
{
    ThreadHandle handle;
    handle.start(std::move(run));
    std::lock_guard<std::mutex> lock(letGoMutex());
    std::vector<LetGo> &threads = letGoThreads();
    joinEndedLetGo(threads);
    threads.push_back(LetGo{std::move(handle.m_impl->thread), std::move(handle.m_impl->ended)});
}

void ThreadHandle::joinLetGoThreads()
{
    std::vector<LetGo> threads;
    {
        std::lock_guard<std::mutex> lock(letGoMutex());
        threads.swap(letGoThreads());
    }
    const boost::thread::id self = boost::this_thread::get_id();
    for (LetGo &entry : threads) {
        if (entry.thread.get_id() == self) entry.thread.detach();
        else entry.thread.join();
    }
}

std::uintptr_t ThreadHandle::nativeHandle() const
{
    if (!m_impl->thread.joinable()) return 0;
    return static_cast<std::uintptr_t>(const_cast<boost::thread &>(m_impl->thread).native_handle());
}
