#include "element/zvelementbase.h"

#include "foundation/settingsstore.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace pt = boost::property_tree;

namespace {

SoundChannelMapPtr firstSoundMap()
{
    const std::vector<SoundChannelMapPtr> maps = settingsInstance().soundChannelMaps();
    return maps.empty() ? nullptr : maps.front();
}

// One matrix value, converted as std::stoi does (leading blanks, a sign, trailing
// characters ignored) but without throwing.
bool parseMatrixValue(const std::wstring &piece, int &value)
{
    const wchar_t *begin = piece.c_str();
    while (*begin && std::iswspace(*begin)) ++begin;
    wchar_t *end = nullptr;
    errno = 0;
    const long v = std::wcstol(begin, &end, 10);
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

template <typename T> void copyAtomic(RelaxedAtomic<T> &to, const RelaxedAtomic<T> &from)
{
    to.store(from.load());
}

} // namespace

ZvElementBase::ZvElementBase()
{
    resetChannelMatrix();
    setSoundMap(firstSoundMap());
}

ZvElementBase::ZvElementBase(const pt::wptree &node)
{
    resetChannelMatrix();
    load(node);
}

ZvElementBase::ZvElementBase(const std::shared_ptr<ZvElementBase> &other)
{
    resetChannelMatrix();
    if (other) copyFrom(*other);
    else setSoundMap(firstSoundMap());
}

void ZvElementBase::copyFrom(const std::shared_ptr<ZvElementBase> &other)
{
    if (other) copyFrom(*other);
}

void ZvElementBase::copyFrom(const ZvElementBase &other)
{
    if (&other == this) {
        endHandled.store(false);
        return;
    }
    copyAtomic(switchingFromTheBegining, other.switchingFromTheBegining);
    copyAtomic(playMode, other.playMode);
    copyAtomic(modeEnd, other.modeEnd);
    copyAtomic(playTimes, other.playTimes);
    copyAtomic(playDuration, other.playDuration);
    copyAtomic(started, other.started);
    copyAtomic(volume, other.volume);
    copyAtomic(soundOff, other.soundOff);
    copyAtomic(entryDurtion, other.entryDurtion);
    copyAtomic(exitDuration, other.exitDuration);
    copyAtomic(keepProportion, other.keepProportion);
    copyAtomic(lock, other.lock);
    for (int r = 0; r < kChannels; ++r)
        for (int c = 0; c < kChannels; ++c) copyAtomic(soundChannels[r][c], other.soundChannels[r][c]);
    setSoundMap(other.soundMap());
    endHandled.store(false);
}

void ZvElementBase::load(const pt::wptree &node)
{
    switchingFromTheBegining.store(xmlAttrBool(node, L"switchingFromTheBegining", true));
    playMode.store(xmlAttrInt(node, L"playMode", 0));
    modeEnd.store(xmlAttrInt(node, L"modeEnd", 0));
    playTimes.store(xmlAttrInt(node, L"playTimes", 0));
    playDuration.store(xmlAttrInt(node, L"playDuration", 60000));
    started.store(false);
    endHandled.store(false);
    volume.store(xmlAttrInt(node, L"volume", 0));
    // The file keeps 16 bits: larger numbers wrap as they always have.
    transparency.store(static_cast<int16_t>(xmlAttrInt(node, L"transparency", 100)));
    soundOff.store(xmlAttrBool(node, L"soundOff", false));
    keepProportion.store(xmlAttrBool(node, L"keepProportion", false));
    entryDurtion.store(xmlAttrInt(node, L"entryDurtion", 0));
    exitDuration.store(xmlAttrInt(node, L"exitDuration", 0));
    lock.store(xmlAttrBool(node, L"lock", false));

    const std::wstring mapGuid = xmlAttrText(node, L"soundMapGuid", std::wstring());
    const std::vector<SoundChannelMapPtr> maps = settingsInstance().soundChannelMaps();
    SoundChannelMapPtr match;
    for (const SoundChannelMapPtr &map : maps) {
        if (map && map->guid() == mapGuid) {
            match = map;
            break;
        }
    }
    if (match) setSoundMap(match);
    else if (!soundMap() && !maps.empty()) setSoundMap(maps.front());

    // A matrix is taken only whole: 64 values that all convert. Anything else leaves
    // the matrix as it was rather than failing the load.
    const std::wstring text = xmlAttrText(node, L"soundChannels", std::wstring());
    std::vector<std::wstring> pieces;
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(L',', from);
        pieces.push_back(text.substr(from, comma == std::wstring::npos ? std::wstring::npos : comma - from));
        if (comma == std::wstring::npos) break;
        from = comma + 1;
    }
    if (pieces.size() != kChannels * kChannels) return;
    int values[kChannels * kChannels];
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!parseMatrixValue(pieces[i], values[i])) return;
    for (int i = 0; i < kChannels * kChannels; ++i) soundChannels[i / kChannels][i % kChannels].store(values[i]);
}

void ZvElementBase::save(pt::wptree &node) const
{
    xmlPutBool(node, L"switchingFromTheBegining", switchingFromTheBegining.load());
    xmlPutInt(node, L"playMode", playMode.load());
    xmlPutInt(node, L"modeEnd", modeEnd.load());
    xmlPutInt(node, L"playTimes", playTimes.load());
    xmlPutInt(node, L"playDuration", playDuration.load());
    xmlPutInt(node, L"volume", volume.load());
    xmlPutInt(node, L"transparency", transparency.load());
    xmlPutBool(node, L"soundOff", soundOff.load());
    xmlPutBool(node, L"keepProportion", keepProportion.load());
    xmlPutInt(node, L"entryDurtion", entryDurtion.load());
    xmlPutInt(node, L"exitDuration", exitDuration.load());
    xmlPutBool(node, L"lock", lock.load());
    if (const SoundChannelMapPtr map = soundMap()) xmlPutText(node, L"soundMapGuid", map->guid());
    std::wstring matrix;
    for (int r = 0; r < kChannels; ++r) {
        for (int c = 0; c < kChannels; ++c) {
            if (!matrix.empty()) matrix += L',';
            matrix += std::to_wstring(soundChannels[r][c].load());
        }
    }
    xmlPutText(node, L"soundChannels", matrix);
}

int ZvElementBase::effectiveVolume() const
{
    return soundOff.load() ? 0 : volume.load();
}

void ZvElementBase::resetChannelMatrix()
{
    for (int r = 0; r < kChannels; ++r)
        for (int c = 0; c < kChannels; ++c) soundChannels[r][c].store(r == c ? 1 : 0);
}

int ZvElementBase::channel(int row, int column) const
{
    if (row < 0 || row >= kChannels || column < 0 || column >= kChannels) return 0;
    return soundChannels[row][column].load();
}

void ZvElementBase::setChannel(int row, int column, int value)
{
    if (row < 0 || row >= kChannels || column < 0 || column >= kChannels) return;
    soundChannels[row][column].store(value);
}

int ZvElementBase::clampChannelCount(int count)
{
    return count < 0 ? 0 : (count > kChannels ? kChannels : count);
}

SoundChannelMapPtr ZvElementBase::soundMap() const
{
    return std::atomic_load(&m_soundMap);
}

void ZvElementBase::setSoundMap(SoundChannelMapPtr map)
{
    std::atomic_store(&m_soundMap, std::move(map));
}
