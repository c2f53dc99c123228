#include "foundation/threadhandle.h"

#include <boost/thread/thread.hpp>

#include <system_error>

struct ThreadHandle::Impl
{
    boost::thread thread;
};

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
        m_impl->thread = boost::thread(attributes, std::move(run));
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
    if (isCurrent()) m_impl->thread.detach();
    else m_impl->thread.join();
}

std::uintptr_t ThreadHandle::nativeHandle() const
{
    if (!m_impl->thread.joinable()) return 0;
    return static_cast<std::uintptr_t>(const_cast<boost::thread &>(m_impl->thread).native_handle());
}
