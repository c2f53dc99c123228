#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

// What other threads ask the WebSocket server to do, in the order they asked. The
// network worker takes everything waiting at once, so that a burst of notices costs one
// wake-up and one flush per client instead of one per notice.
class ZvSendInbox
{
public:
    struct Item
    {
        enum class Kind { ToClient, Broadcast, LogIn, Close };
        Kind kind = Kind::ToClient;
        QString clientId; // the recipient, the excluded id of a broadcast, or the one logging in
        quint64 session = 0; // 0: whichever session holds the id
        QString text;        // the reason of a close
        QByteArray frame;    // the message as a WebSocket frame
        bool loginResult = false;
    };

    // True when the inbox was empty: the caller wakes the worker.
    bool push(Item item);
    std::vector<Item> takeAll();
    bool isEmpty();

private:
    std::mutex m_mutex;
    std::vector<Item> m_items;
};
