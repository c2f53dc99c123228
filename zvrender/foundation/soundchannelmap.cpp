/*
 * Holds one sound output's texts and channel count, and converts them to and from XML attributes.
 * The card may come from a deferred lookup: reading the card's name or id, copying and saving all
 * pass through resolveSoundCard, which runs it at most once. Loading or choosing a card discards a
 * pending lookup. The texts are guarded by m_mutex, while the channel count is atomic and needs no
 * lock.
 */
#include "soundchannelmap.h"

#include "guid.h"
#include "xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace pt = boost::property_tree;

SoundChannelMap::SoundChannelMap() : m_soundCardName(L"N/A"), m_guid(newGuidString()) {}

// Reads through the other map's getters, so its pending lookup runs first and the copy starts with
// none. Each getter locks separately: an edit in between can leave old and new texts mixed.
SoundChannelMap::SoundChannelMap(const SoundChannelMap &other)
    : m_mapName(other.mapName()),
      m_soundCardName(other.soundCardName()),
      m_soundCardId(other.soundCardId()),
      m_guid(other.guid()),
      m_channelCount(other.channelCount())
{
}

void SoundChannelMap::setSoundCardLookup(SoundCardLookup lookup)
{
    std::lock_guard<std::mutex> lock(m_lookupMutex);
    m_lookup = std::move(lookup);
    m_lookupPending.store(bool(m_lookup));
}

void SoundChannelMap::resolveSoundCard() const
{
    if (!m_lookupPending.load()) return;
    std::lock_guard<std::mutex> lookupLock(m_lookupMutex);
    // Another thread may have finished the lookup while this one waited for the mutex.
    if (!m_lookup) return;
    const SoundCardLookup lookup = std::move(m_lookup);
    m_lookup = nullptr;
    // Runs without m_mutex, so mapName and guid stay readable meanwhile. The lookup must not read
    // this map's card: that would lock m_lookupMutex again on the same thread.
    const std::pair<std::wstring, std::wstring> card = lookup();
    if (!card.first.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_soundCardName = card.first;
        m_soundCardId = card.second;
    }
    // Cleared only after the card is stored, since readers that see false skip the lock and read
    // the card at once.
    m_lookupPending.store(false);
}

void SoundChannelMap::load(const pt::wptree &node)
{
    std::wstring name = xmlAttrText(node, L"mapName", L"");
    std::wstring card = xmlAttrText(node, L"soundCardName", L"N/A");
    std::wstring cardId = xmlAttrText(node, L"soundCardId", L"");
    std::wstring id = xmlAttrText(node, L"guid", L"");
    if (id.empty()) id = newGuidString();
    const int channels = xmlAttrInt(node, L"channelCount", 2);
    {
        std::lock_guard<std::mutex> lookupLock(m_lookupMutex);
        m_lookup = nullptr;
        m_lookupPending.store(false);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapName = name;
        m_soundCardName = card;
        m_soundCardId = cardId;
        m_guid = id;
    }
    setChannelCount(channels);
}

void SoundChannelMap::save(pt::wptree &node) const
{
    // Must come before m_mutex is taken, as resolving locks it too.
    resolveSoundCard();
    std::lock_guard<std::mutex> lock(m_mutex);
    node.put(L"<xmlattr>.mapName", m_mapName);
    node.put(L"<xmlattr>.soundCardName", m_soundCardName);
    node.put(L"<xmlattr>.soundCardId", m_soundCardId);
    node.put(L"<xmlattr>.guid", m_guid);
    node.put(L"<xmlattr>.channelCount", std::to_wstring(channelCount()));
}

std::wstring SoundChannelMap::mapName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mapName;
}

std::wstring SoundChannelMap::soundCardName() const
{
    resolveSoundCard();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_soundCardName;
}

std::wstring SoundChannelMap::soundCardId() const
{
    resolveSoundCard();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_soundCardId;
}

std::wstring SoundChannelMap::guid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_guid;
}

void SoundChannelMap::setMapName(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapName = name;
}

void SoundChannelMap::setSoundCard(const std::wstring &name, const std::wstring &id)
{
    // A card chosen replaces one still to be looked up.
    std::lock_guard<std::mutex> lookupLock(m_lookupMutex);
    m_lookup = nullptr;
    m_lookupPending.store(false);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_soundCardName = name;
    m_soundCardId = id;
}

void SoundChannelMap::setGuid(const std::wstring &guid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_guid = guid;
}

void SoundChannelMap::setChannelCount(int count)
{
    // Out-of-range counts are clamped: 12 becomes 8, -1 becomes 0.
    m_channelCount.store(std::clamp(count, 0, kMaxChannels));
}
