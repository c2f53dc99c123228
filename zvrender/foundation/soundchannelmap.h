#pragma once

#include "foundation/relaxedatomic.h"
#include <boost/property_tree/ptree_fwd.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

// A named audio output: the sound card an element's sound goes to and how many output
// channels drive it. Maps are machine-wide and live in the settings store.
class SoundChannelMap
{
public:
    static constexpr int kMaxChannels = 8; // the play settings' channel matrix is 8 x 8

    SoundChannelMap();                              // fresh guid, card "N/A", 2 channels
    SoundChannelMap(const SoundChannelMap &other);  // every field, guid included
    SoundChannelMap &operator=(const SoundChannelMap &) = delete;

    // Reads a "soundMap" element (the node holding "<xmlattr>").
    void load(const boost::property_tree::wptree &node);
    // Writes the five attributes in file order.
    void save(boost::property_tree::wptree &node) const;

    std::wstring mapName() const;
    std::wstring soundCardName() const;
    std::wstring soundCardId() const;
    std::wstring guid() const;
    int channelCount() const { return m_channelCount.load(); }

    void setMapName(const std::wstring &name);
    void setSoundCard(const std::wstring &name, const std::wstring &id);
    void setGuid(const std::wstring &guid);
    void setChannelCount(int count);

    // The card's name and id (an empty name: none found), looked up on the first read of
    // the card, of a copy or of a save, or by resolveSoundCard. Asking the audio layer
    // for its cards costs a start some tens of milliseconds before its first frame.
    using SoundCardLookup = std::function<std::pair<std::wstring, std::wstring>()>;
    void setSoundCardLookup(SoundCardLookup lookup);
    void resolveSoundCard() const;

private:
    // Lock order: m_lookupMutex, then m_mutex. A reader that meets a lookup under way
    // waits for its card rather than reading the one before it.
    mutable std::mutex m_lookupMutex;
    mutable SoundCardLookup m_lookup;
    mutable std::atomic<bool> m_lookupPending{false};
    // Players read the texts on their own threads while the GUI thread edits them.
    mutable std::mutex m_mutex;
    std::wstring m_mapName;
    // Filled in by a reader's lookup.
    mutable std::wstring m_soundCardName;
    mutable std::wstring m_soundCardId;
    std::wstring m_guid;
    RelaxedAtomic<int> m_channelCount{2};
};

using SoundChannelMapPtr = std::shared_ptr<SoundChannelMap>;
