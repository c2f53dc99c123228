#pragma once

#include "elements/attripair.h"

// An element edited through two attribute records (AttriPair): the editor's side under
// the names the editors and the command handlers use, and the pair for the element's own
// readers.
template <class Record>
class AttriOwner
{
public:
    // The editor's side (GUI thread).
    Record &currentAttri() { return m_attri.current(); }
    const Record &currentAttri() const { return m_attri.current(); }
    Record &pendingAttri() { return m_attri.pending(); }
    void swapAttri() { m_attri.swap(); }
    // Copies the record into the pending one and makes it current, in one step.
    void pushAttri(const Record &record) { m_attri.push(record); }
    // Any thread: a copy of the record in force.
    void copyCurrentAttri(Record &out) const { m_attri.copyCurrent(out); }

protected:
    AttriPair<Record> m_attri;
};
