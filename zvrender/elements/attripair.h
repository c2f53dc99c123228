#pragma once

#include "foundation/relaxedatomic.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <mutex>

// The two attribute records of an editable element: an editor fills the pending one (the
// GUI thread only) and makes it current with swap or push. Every other reader reads the
// record in force under the pair's mutex, so a flip during a render never hands it a
// record being written. The pair's mutex is innermost; a record may take its own inside.
template <class Record>
class AttriPair
{
public:
    AttriPair() = default;
    AttriPair(const AttriPair &) = delete;
    AttriPair &operator=(const AttriPair &) = delete;

    // Both records from the node: the pending one starts as the one in force.
    void read(const boost::property_tree::wptree &node)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records[0].read(node);
        m_records[1].copyFrom(m_records[0]);
        m_index.store(0);
    }

    // The editor's side (GUI thread).
    Record &current() { return m_records[m_index.load()]; }
    const Record &current() const { return m_records[m_index.load()]; }
    Record &pending() { return m_records[(m_index.load() + 1) % 2]; }
    void swap()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_index.store((m_index.load() + 1) % 2);
    }
    // Copies the record into the pending one and makes it current, in one step.
    void push(const Record &record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int pendingIndex = (m_index.load() + 1) % 2;
        m_records[pendingIndex].copyFrom(record);
        m_index.store(pendingIndex);
    }

    // Any thread: a copy of the record in force, or what read makes of it under the lock.
    void copyCurrent(Record &out) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        out.copyFrom(m_records[m_index.load()]);
    }
    template <class Read>
    auto readCurrent(Read read) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return read(m_records[m_index.load()]);
    }

    // Both records and the choice between them, taken from another pair: both mutexes
    // together, never one by one.
    void copyFrom(const AttriPair &other)
    {
        if (&other == this) return;
        std::unique_lock<std::mutex> mine(m_mutex, std::defer_lock);
        std::unique_lock<std::mutex> theirs(other.m_mutex, std::defer_lock);
        std::lock(mine, theirs);
        m_records[0].copyFrom(other.m_records[0]);
        m_records[1].copyFrom(other.m_records[1]);
        m_index.store(other.m_index.load());
    }

private:
    mutable std::mutex m_mutex;
    Record m_records[2];
    RelaxedAtomic<int> m_index{0};
};
