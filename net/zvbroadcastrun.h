#pragma once

#include "zvsendinbox.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

// Consecutive broadcasts of one inbox pass laid end to end in one buffer. Every
// recipient gets the whole run except the notices it sent itself, so what it receives is
// a few long stretches of the buffer: one write each instead of one per notice, which is
// what lets a burst of commands reach a hundred clients in time.
class ZvBroadcastRun
{
public:
    using Range = std::pair<int, int>; // start and end offsets in frames()

    ZvBroadcastRun(std::vector<ZvSendInbox::Item>::const_iterator begin,
                   std::vector<ZvSendInbox::Item>::const_iterator end);

    const QByteArray &frames() const { return m_frames; }
    // The stretches of frames() that the client of this id receives, in order.
    std::vector<Range> rangesFor(const QString &clientId) const;

private:
    QByteArray m_frames;
    // Each excluded id with the frames it must not get back, in order.
    QHash<QString, std::vector<Range>> m_excluded;
};
