/*
 * Keeps one set of play settings and moves it between memory, XML and other records. load reads
 * attributes with a default for each missing one, save writes them back under the same names, and
 * copyFrom takes values over from another record. There is no record-wide lock: values are loaded
 * and stored one by one, so a reader during a load or copy may see old and new ones side by side.
 * The constructors set the identity channel matrix first, because load keeps the existing matrix
 * when the text is unusable.
 */
#include "element/zvelementbase.h"

#include "foundation/settingsstore.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace pt = boost::property_tree;

namespace {

// Null when the settings hold no sound map, so users of soundMap() must expect an empty pointer.
SoundChannelMapPtr firstSoundMap()
{
    const std::vector<SoundChannelMapPtr> maps = settingsInstance().soundChannelMaps();
    return maps.empty() ? nullptr : maps.front();
}

// One matrix value read in place from p up to the next comma or end, converted as
// std::wcstol does in base 10 (leading blanks, a sign, characters after the digits
// ignored) but without a copy of the piece; false without digits or beyond int.
bool parseMatrixValue(const wchar_t *&p, const wchar_t *end, int &value)
{
    while (p != end && (*p < L'0' || *p > L'9') && *p != L'-' && *p != L'+' && *p != L',' && std::iswspace(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == L'+' || *p == L'-')) negative = *p++ == L'-';
    // A piece without digits ends here: the empty one in "1,,0", a lone sign, or a sign followed
    // by a blank. value is not written on failure.
    if (p == end || *p < L'0' || *p > L'9') return false;
    long long v = 0;
    bool beyond = false;
    for (; p != end && *p >= L'0' && *p <= L'9'; ++p) {
        // Adding stops once v has passed 2147483648, so v stays below 21474836490 and cannot
        // overflow however long the digit run is. The remaining digits are still consumed.
        if (!beyond) v = v * 10 + (*p - L'0');
        beyond = beyond || v > -static_cast<long long>(INT_MIN);
    }
    if (negative) v = -v;
    // 2147483648 itself passes the loop, since "-2147483648" is a valid int; without the minus it
    // is refused here.
    if (beyond || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// The whole matrix or nothing: exactly kChannels x kChannels comma-separated values that
// all convert.
bool parseMatrix(const std::wstring &text, int (&values)[ZvElementBase::kChannels * ZvElementBase::kChannels])
{
    constexpr int kCount = ZvElementBase::kChannels * ZvElementBase::kChannels;
    const wchar_t *p = text.data();
    const wchar_t *const end = p + text.size();
    // Each round leaves p on a comma or at the end. For "1,0" the first round stops at the comma,
    // the second steps over it and reads 0, and the third finds the end and fails. Entries
    // converted before a failure stay in values, so the caller must ignore the array on false.
    for (int i = 0; i < kCount; ++i) {
        if (i > 0) {
            if (p == end) return false; // fewer values
            ++p;                        // the comma
        }
        if (!parseMatrixValue(p, end, values[i])) return false;
        while (p != end && *p != L',') ++p;
    }
    // A trailing comma after the last value also fails, because p then still points at it.
    return p == end; // more values otherwise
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
    // A null source gives the same matrix and sound map as the default constructor.
    if (other) copyFrom(*other);
    else setSoundMap(firstSoundMap());
}

void ZvElementBase::copyFrom(const std::shared_ptr<ZvElementBase> &other)
{
    if (other) copyFrom(*other);
}

// playState and openState are not taken over, so the target keeps its own. The sound map object is
// shared, not cloned.
void ZvElementBase::copyFrom(const ZvElementBase &other)
{
    if (&other == this) {
        // Even a self-copy clears the flag, so the result matches a copy from another record in
        // this respect.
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
    // Run-time flags: save does not write them, so a loaded record begins as not started.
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
    // With no matching guid, a map already set is kept; otherwise the first available one is used,
    // and with none available the pointer stays empty.
    if (match) setSoundMap(match);
    else if (!soundMap() && !maps.empty()) setSoundMap(maps.front());

    // A matrix is taken only whole: 64 values that all convert. Anything else leaves
    // the matrix as it was rather than failing the load.
    const std::wstring *text = xmlAttrFind(node, L"soundChannels");
    int values[kChannels * kChannels];
    // Must return before the copy loop, as values is uninitialised or only partly filled when
    // parsing did not succeed.
    if (!text || !parseMatrix(*text, values)) return;
    // Row by row, as save writes it: with 8 channels, value 10 goes to row 1, column 2.
    for (int i = 0; i < kChannels * kChannels; ++i) soundChannels[i / kChannels][i % kChannels].store(values[i]);
}

// The attribute names, odd spellings included, must match those in load letter for letter, or the
// value silently falls back to its default on the next read.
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
            // A number never converts to empty text, so this test is false for the first value
            // alone and no comma leads or trails; parseMatrix relies on that.
            if (!matrix.empty()) matrix += L',';
            matrix += std::to_wstring(soundChannels[r][c].load());
        }
    }
    xmlPutText(node, L"soundChannels", matrix);
}

// Muting does not overwrite the volume: 80 with soundOff set gives 0, and 80 again once it is
// cleared.
int ZvElementBase::effectiveVolume() const
{
    return soundOff.load() ? 0 : volume.load();
}

void ZvElementBase::resetChannelMatrix()
{
    for (int r = 0; r < kChannels; ++r)
        for (int c = 0; c < kChannels; ++c) soundChannels[r][c].store(r == c ? 1 : 0);
}

// Outside the matrix it answers 0, the same value an off-diagonal cell has by default.
int ZvElementBase::channel(int row, int column) const
{
    if (row < 0 || row >= kChannels || column < 0 || column >= kChannels) return 0;
    return soundChannels[row][column].load();
}

// A position outside the matrix is ignored without notice; the value itself is not checked.
void ZvElementBase::setChannel(int row, int column, int value)
{
    if (row < 0 || row >= kChannels || column < 0 || column >= kChannels) return;
    soundChannels[row][column].store(value);
}

// Limits a count to 0..kChannels: with 8 channels, -3 becomes 0 and 12 becomes 8.
int ZvElementBase::clampChannelCount(int count)
{
    return count < 0 ? 0 : (count > kChannels ? kChannels : count);
}

SoundChannelMapPtr ZvElementBase::soundMap() const
{
    return std::atomic_load(&m_soundMap);
}

// m_soundMap must be reached through this pair, since a plain access beside an atomic store would
// be a data race.
void ZvElementBase::setSoundMap(SoundChannelMapPtr map)
{
    std::atomic_store(&m_soundMap, std::move(map));
}
