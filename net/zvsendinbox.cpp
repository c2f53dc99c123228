/*
 * Each method locks the one mutex; takeAll swaps the vector out whole, so the next push finds it
 * empty and returns true.
 */
#include "zvsendinbox.h"

bool ZvSendInbox::push(Item item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(std::move(item));
    return m_items.size() == 1;
}

std::vector<ZvSendInbox::Item> ZvSendInbox::takeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Item> items;
    items.swap(m_items);
    return items;
}

bool ZvSendInbox::isEmpty()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.empty();
}
