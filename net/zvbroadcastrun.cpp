/*
 * Joins a run of notices into one buffer and works out, for one recipient, the stretches left
 * between the notices it must not get back.
 */
#include "zvbroadcastrun.h"

ZvBroadcastRun::ZvBroadcastRun(std::vector<ZvSendInbox::Item>::const_iterator begin,
                               std::vector<ZvSendInbox::Item>::const_iterator end)
{
    int total = 0;
    for (auto it = begin; it != end; ++it) total += it->frame.size();
    m_frames.reserve(total);
    for (auto it = begin; it != end; ++it) {
        const int start = m_frames.size();
        m_frames.append(it->frame);
        // Frames are appended in order, so an id's ranges ascend without overlapping, as rangesFor
        // needs.
        if (!it->clientId.isEmpty()) m_excluded[it->clientId].push_back({start, m_frames.size()});
    }
}

std::vector<ZvBroadcastRun::Range> ZvBroadcastRun::rangesFor(const QString &clientId) const
{
    std::vector<Range> ranges;
    int from = 0;
    const auto own = m_excluded.constFind(clientId);
    if (own != m_excluded.cend()) {
        // With 300 bytes and {100, 200} excluded, the result is {0, 100} and {200, 300}; adjacent
        // exclusions leave no empty stretch between them.
        for (const Range &skip : *own) {
            if (skip.first > from) ranges.push_back({from, skip.first});
            from = skip.second;
        }
    }
    if (m_frames.size() > from) ranges.push_back({from, m_frames.size()});
    return ranges;
}
