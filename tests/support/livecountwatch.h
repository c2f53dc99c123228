#pragma once

#include "support/testenvironment.h"

#include <atomic>

// A worker that still draws when a test lets go of its element ends the element on its
// own; one that does so after the test program's statics are gone leaves its thread's
// caches to the leak check. A test that makes elements of a counted kind watches the
// count from its start and waits at its end until every element it made is gone.
class LiveCountWatch
{
public:
    explicit LiveCountWatch(const std::atomic<int> &count) : m_count(count), m_before(count.load()) {}

    bool waitUntilAllGone() const
    {
        return testenv::waitUntil([this] { return m_count.load() <= m_before; });
    }

private:
    const std::atomic<int> &m_count;
    const int m_before;
};
