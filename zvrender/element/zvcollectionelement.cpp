/*
 * Plays child elements in turn, keeping a current child, a round count and a playing flag for each
 * of two canvas slots. Running sums of the child durations turn list time into a child and an
 * offset, and back again. When the current child reports its end, beginPlay moves to the next one
 * or, after the last, lets the play count decide whether the list is over. Playback calls go to
 * the current child, while sound and buffer calls go to all children. Parent links need a shared
 * pointer to the list, so init follows construction.
 */
#include "element/zvcollectionelement.h"

#include "element/elementfactory.h"
#include "element/elementxml.h"
#include "foundation/enginehooks.h"
#include "foundation/guid.h"
#include "foundation/statictables.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <list>

namespace pt = boost::property_tree;

namespace {

// Children forward drawing with neutral colour values.
constexpr int kNeutralColour = 50;

std::wstring copySuffix()
{
    switch (engineLanguage.load()) {
    case 0: return L"_副本";
    case 1: return L"_Copy";
    default: return std::wstring();
    }
}

} // namespace

ZvCollectionElement::ZvCollectionElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_COLLECTION, node)
{
    const int current0 = xmlAttrInt(node, L"currentElement0", 0);
    const int current1 = xmlAttrInt(node, L"currentElement1", 0);
    m_playCount[0].store(xmlAttrInt(node, L"playCount0", 0));
    m_playCount[1].store(xmlAttrInt(node, L"playCount1", 0));
    if (const auto list = node.get_child_optional(L"elements")) {
        for (const auto &child : *list) {
            if (child.first != L"element") continue;
            // An element that cannot be built is left out, so the stored current index is checked
            // below against the number kept, not the number in the file.
            if (std::shared_ptr<ZvElement> element = createElementFromXml(child.second)) m_children.push_back(element);
        }
    }
    // A current child outside the list would be read past its end.
    const int count = static_cast<int>(m_children.size());
    m_currentElement[0].store(current0 >= 0 && current0 < count ? current0 : 0);
    m_currentElement[1].store(current1 >= 0 && current1 < count ? current1 : 0);
    rebuildTimeline(m_children);
}

ZvCollectionElement::ZvCollectionElement(const std::wstring &path) : ZvElement(ZV_ELEMENT_COLLECTION, path)
{
    for (int i = 0; i < 2; ++i) {
        const ZvElementBasePtr record = playSettings(i);
        // A new list loops without end: play mode 0 goes with end mode 4. The duration starts at 0
        // because appendChild adds to it.
        record->playMode.store(0);
        record->modeEnd.store(4);
        record->playDuration.store(0);
    }
}

ZvCollectionElement::ZvCollectionElement(const std::shared_ptr<ZvCollectionElement> &other) : ZvElement(other)
{
    if (!other) return;
    setNameText(other->getName() + copySuffix());
    for (const std::shared_ptr<ZvElement> &child : other->m_children) {
        std::shared_ptr<ZvElement> copy = cloneElement(child);
        if (!copy) continue;
        // Lets a copied nested list link its own children, which its constructor could not do.
        // This list's children are linked only when its own init runs. The current child and play
        // counts are not copied and start at 0.
        copy->init();
        m_children.push_back(copy);
    }
    rebuildTimeline(m_children);
}

ZvCollectionElement::~ZvCollectionElement()
{
    m_childEnds[0].clear();
    m_childEnds[1].clear();
    m_children.clear();
}

void ZvCollectionElement::appendChild(const std::shared_ptr<ZvElement> &element)
{
    if (!element) return;
    // Taken before anything changes, so when it throws, the list is still as it was.
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) {
        const ZvElementBasePtr record = playSettings(i);
        // Extends the sums without a rebuild, relying on the stored duration being equal to the
        // last end. With ends {1000} and a new child of 2000 ms, the duration becomes 3000 and the
        // ends {1000, 3000}.
        const int total = record->playDuration.load() + element->getDuration(i);
        record->playDuration.store(total);
        m_childEnds[i].push_back(total);
    }
    element->setParent(self);
    // The child takes over the list's mute state on both slots, replacing its own.
    for (int i = 0; i < 2; ++i) element->setSoundOff(i, playSettings(i)->soundOff.load());
    m_children.push_back(element);
}

bool ZvCollectionElement::setElements(Children elements)
{
    // Parents are not set here; init does that.
    m_children = std::move(elements);
    rebuildTimeline(m_children);
    // Only the file the list names itself is deleted, never a path read from a file.
    const std::wstring path = ownThumbnailPath();
    std::error_code ec;
    // makeThumbnail keeps a file that exists, so the picture of the former children has to go for
    // a new one to be composed. The error code keeps a failed removal from throwing.
    if (!path.empty()) std::filesystem::remove(std::filesystem::path(wideToUtf8(path)), ec);
    return true;
}

ZvCollectionElement::Children ZvCollectionElement::elements() const
{
    return m_children;
}

std::shared_ptr<ZvElement> ZvCollectionElement::currentElement(int index) const
{
    const int k = m_currentElement[slot(index)].load();
    // setElements can leave the index beyond a shorter list, so it is checked on each lookup and
    // gives null when out of range.
    return k >= 0 && k < static_cast<int>(m_children.size()) ? m_children[static_cast<size_t>(k)] : nullptr;
}

int ZvCollectionElement::currentElementIndex(int index) const
{
    return m_currentElement[slot(index)].load();
}

int ZvCollectionElement::playCount(int index) const
{
    return m_playCount[slot(index)].load();
}

int ZvCollectionElement::indexOf(const std::shared_ptr<ZvElement> &element) const
{
    if (!element) return -1;
    // Compares pointers, so a copy of a child is not found even if its content is the same.
    const auto it = std::find(m_children.begin(), m_children.end(), element);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

// Recomputes both slots' running sums and the list duration. Durations of 1000 and 2000 ms give
// ends {1000, 3000} and a duration of 3000. Call it after a child's duration changes, since
// getDuration and seek work from these stored values.
void ZvCollectionElement::rebuildTimeline(const Children &elements)
{
    for (int i = 0; i < 2; ++i) {
        long long total = 0;
        std::vector<int> ends;
        ends.reserve(elements.size());
        for (const std::shared_ptr<ZvElement> &element : elements) {
            // The sum is kept in 64 bits and capped at INT_MAX when stored, so a very long list
            // cannot turn negative.
            if (element) total += element->getDuration(i);
            // A null child adds no time but still gets an entry, which keeps the positions in the
            // ends equal to those in the children.
            ends.push_back(static_cast<int>(std::min<long long>(total, INT_MAX)));
        }
        playSettings(i)->playDuration.store(static_cast<int>(std::min<long long>(total, INT_MAX)));
        m_childEnds[i] = std::move(ends);
    }
}

std::vector<int> ZvCollectionElement::childEnds(int index) const
{
    return m_childEnds[slot(index)];
}

void ZvCollectionElement::switchToChild(int index, int n)
{
    const int count = static_cast<int>(m_children.size());
    if (count == 0) return;
    // Wraps in both directions: with three children, 3 becomes 0 and -1 becomes 2. In a list of
    // one, the child follows itself and is stopped and prepared again.
    const int next = ((n % count) + count) % count;
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->stop(index, true, false);
    m_children[static_cast<size_t>(next)]->prepare(index);
    // Stored last, so currentElement returns the new child only after its prepare has finished.
    m_currentElement[slot(index)].store(next);
}

void ZvCollectionElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"currentElement0", m_currentElement[0].load());
    xmlPutInt(node, L"currentElement1", m_currentElement[1].load());
    xmlPutInt(node, L"playCount0", m_playCount[0].load());
    xmlPutInt(node, L"playCount1", m_playCount[1].load());
    pt::wptree list;
    for (const std::shared_ptr<ZvElement> &child : m_children) {
        // Null children are not written, so a reloaded list can be shorter than this one.
        if (!child) continue;
        pt::wptree childNode;
        child->save(childNode);
        list.add_child(L"element", childNode);
    }
    node.add_child(L"elements", list);
}

void ZvCollectionElement::init()
{
    const std::shared_ptr<ZvElement> self = shared_from_this();
    // Only the direct children are linked; their own init is not called from here.
    for (const std::shared_ptr<ZvElement> &child : m_children)
        if (child) child->setParent(self);
}

ZvElement::ModeOptions ZvCollectionElement::getModeOptions() const
{
    if (m_children.empty()) return {};
    // Options are matched by position, and one is enabled if at least one child enables it. The
    // first child fixes the number and the labels: (on, off) merged with (off, on) gives (on, on).
    ModeOptions merged = m_children.front()->getModeOptions();
    for (size_t c = 1; c < m_children.size(); ++c) {
        const ModeOptions other = m_children[c]->getModeOptions();
        for (size_t i = 0; i < merged.size() && i < other.size(); ++i)
            if (other[i].second) merged[i].second = true;
    }
    return merged;
}

void ZvCollectionElement::prepare(int index)
{
    m_playCount[slot(index)].store(0);
    switchChild(index, 0);
    // switchChild does nothing to the child when the first is already current, so it is prepared
    // here in that case too.
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->prepare(index);
}

void ZvCollectionElement::close(int index)
{
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->close(index);
    m_playing[slot(index)].store(false);
}

bool ZvCollectionElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                                 const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency, int, int,
                                 int)
{
    const std::shared_ptr<ZvElement> current = currentElement(index);
    if (!current) return false;
    // Only the transparency given for the list reaches the child; the three colour values of the
    // call are dropped.
    return current->render(vertexBuffer, renderData, index, transparency, kNeutralColour, kNeutralColour,
                           kNeutralColour);
}

void ZvCollectionElement::play(int index)
{
    // Records that the list was told to play, even when it is empty. seekChild and beginPlay read
    // this flag to decide whether a child they switch to should start at once.
    m_playing[slot(index)].store(true);
    playSettings(index)->endHandled.store(false);
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->play(index);
}

void ZvCollectionElement::pause(int index)
{
    m_playing[slot(index)].store(false);
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->pause(index);
}

void ZvCollectionElement::stop(int index, bool rewind, bool release)
{
    // The child has to be stopped before the index is reset, or the first child would be stopped
    // in its place. Without rewind, the index and round count stay, so a later play resumes with
    // the same child.
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->stop(index, rewind, release);
    m_playing[slot(index)].store(false);
    if (rewind) {
        m_currentElement[slot(index)].store(0);
        m_playCount[slot(index)].store(0);
    }
}

void ZvCollectionElement::seekChild(int index, int childIndex, int positionMs)
{
    if (m_children.empty()) return;
    if (childIndex != currentElementIndex(index)) switchChild(index, childIndex);
    // Starts the child before seeking it, and only if the list is playing; in a paused list the
    // new child is positioned but not started.
    if (m_playing[slot(index)].load()) play(index);
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->seek(index, positionMs);
}

void ZvCollectionElement::seek(int index, int positionMs)
{
    // A list of no length seeks nowhere.
    const int total = getDuration(index);
    const std::vector<int> &ends = m_childEnds[slot(index)];
    if (total <= 0 || m_children.empty() || ends.empty()) return;
    // Brings times before the start or past the end into the list. With a total of 3000, 3500
    // becomes 500 and -500 becomes 2500.
    const int t = ((positionMs % total) + total) % total;
    // Finds the first child whose end is not before t. With ends {1000, 3000} and t = 2500, that
    // is child 1, at offset 2500 - 1000 = 1500.
    const auto it = std::lower_bound(ends.begin(), ends.end(), t);
    if (it == ends.end()) return;
    const int k = static_cast<int>(it - ends.begin());
    const int offset = k > 0 ? t - ends[static_cast<size_t>(k - 1)] : t;
    seekChild(index, k, offset);
}

void ZvCollectionElement::switchChild(int index, int childIndex)
{
    if (childIndex != currentElementIndex(index)) switchToChild(index, childIndex);
    // Sent even when the child was already current. Changes made by beginPlay use switchToChild
    // directly and do not send it.
    zoneSignalHook(index);
}

// Returns true while the list goes on and false once it is finished. The current child is asked
// first, and its false means that it has ended and the next one is due.
bool ZvCollectionElement::beginPlay(int index)
{
    const std::shared_ptr<ZvElement> current = currentElement(index);
    if (!current) return true; // an empty list never finishes
    if (current->beginPlay(index)) return true;
    const int k = currentElementIndex(index);
    if (k == static_cast<int>(m_children.size()) - 1) {
        // A round counts when the last child ends. With play mode 2 and two plays, the first round
        // gives count 1 and wraps to child 0; the second gives 2 and ends the list.
        m_playCount[slot(index)].fetch_add(1);
        if (isFinished(index)) return false;
    }
    switchToChild(index, k + 1);
    // When the list is not playing, the next child is prepared but not started.
    if (m_playing[slot(index)].load()) play(index);
    return true;
}

int ZvCollectionElement::getWidth() const
{
    int width = 0;
    // Width and height are maximised separately, so children of 1920x1080 and 1080x1920 give
    // 1920x1920, a size neither of them has.
    for (const std::shared_ptr<ZvElement> &child : m_children) width = std::max(width, child->getWidth());
    return width;
}

int ZvCollectionElement::getHeight() const
{
    int height = 0;
    for (const std::shared_ptr<ZvElement> &child : m_children) height = std::max(height, child->getHeight());
    return height;
}

void ZvCollectionElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    // Slot 0 takes over slot 1's current child, and this must come before currentElement(0) is
    // read below.
    m_currentElement[0].store(m_currentElement[1].load());
    if (const std::shared_ptr<ZvElement> current = currentElement(0)) current->syncPlaySettings();
    // Only the current child was synchronised above, so the mute state is passed to all of them
    // here.
    setSoundOff(0, playSettings(0)->soundOff.load());
}

// A volume of -1 leaves the list's own volume alone and only passes it on. Children also receive
// -1, with the list volume as their scale: setting 80 stores 80 here and calls each child with
// (-1, 80). The scale given to the list itself is ignored.
void ZvCollectionElement::setVolume(int index, int volume, int)
{
    const ZvElementBasePtr record = playSettings(index);
    if (volume != -1) record->volume.store(volume);
    const int listVolume = record->volume.load();
    for (const std::shared_ptr<ZvElement> &child : m_children) child->setVolume(index, -1, listVolume);
}

void ZvCollectionElement::setSoundOff(int index, bool off)
{
    playSettings(index)->soundOff.store(off);
    for (const std::shared_ptr<ZvElement> &child : m_children) child->setSoundOff(index, off);
}

void ZvCollectionElement::setStarted(bool started, int index)
{
    playSettings(index)->started.store(started);
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->setStarted(started, index);
}

int ZvCollectionElement::getDuration(int index) const
{
    return playSettings(index)->playDuration.load();
}

int ZvCollectionElement::getPosition(int index) const
{
    const std::shared_ptr<ZvElement> current = currentElement(index);
    if (!current) return 0;
    const int k = currentElementIndex(index);
    const std::vector<int> &ends = m_childEnds[slot(index)];
    // The time of the children before the current one: with ends {1000, 3000}, child 1 at 1500 ms
    // is at 2500 in the list. The first child has nothing before it.
    const int before = k > 0 && static_cast<size_t>(k) <= ends.size() ? ends[static_cast<size_t>(k - 1)] : 0;
    return current->getPosition(index) + before;
}

bool ZvCollectionElement::isPlaying(int index) const
{
    const std::shared_ptr<ZvElement> current = currentElement(index);
    // Asks the child rather than m_playing, which only tells what the list was last told to do.
    return current && current->isPlaying(index);
}

std::wstring ZvCollectionElement::ownThumbnailPath() const
{
    const std::wstring id = guid();
    // The guid becomes part of a file name, so text that is not a guid yields no path, and neither
    // does an unset data root.
    if (!isGuidText(id) || dataRoot().empty()) return std::wstring();
    return dataRoot() + L"thumbnail/" + id + L".jpg";
}

void ZvCollectionElement::makeThumbnail()
{
    const std::wstring path = ownThumbnailPath();
    if (path.empty()) return;
    setThumb(path);
    std::list<std::wstring> pictures;
    for (const std::shared_ptr<ZvElement> &child : m_children) {
        // Children without a picture make theirs first, so that it can go into the sheet, in list
        // order.
        if (child->thumb().empty()) child->makeThumbnail();
        pictures.push_back(child->thumb());
    }
    // An existing file is kept as it is; setElements removes it when the children change.
    if (!fileExists(path)) composeImages(pictures, 85, 65, path);
}

bool ZvCollectionElement::hasAudio() const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const std::shared_ptr<ZvElement> &child) { return child->hasAudio(); });
}

bool ZvCollectionElement::isFinished(int index) const
{
    const ZvElementBasePtr record = playSettings(index);
    // Only play mode 2 can finish; in the other modes beginPlay keeps starting new rounds.
    return record->playMode.load() == 2 && playCount(index) >= record->playTimes.load();
}

void ZvCollectionElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    // Play mode 1 is refused for lists, leaving both values unchanged.
    if (mode == 1 || mode == playMode) return;
    playMode = mode;
    // Mode 0 forces end mode 4, and leaving the loop turns 4 into 0. Other end modes stay: going
    // from (2, 3) to mode 5 gives (5, 3).
    if (mode == 0 || modeEnd == 4) modeEnd = mode == 0 ? 4 : 0;
}

void ZvCollectionElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    if (endMode == modeEnd) return;
    if (endMode == 4) {
        playMode = 0;
        modeEnd = 4;
        return;
    }
    // Checked before either value is written, so a refused end mode changes nothing.
    if (endMode == 1 && !supportsStopLastFrame()) return;
    // An end mode other than 4 needs a list that can end, so (0, 4) with end mode 0 becomes (2,
    // 0).
    if (playMode == 0) playMode = 2;
    modeEnd = endMode;
}

void ZvCollectionElement::clearBuffers(int index)
{
    for (const std::shared_ptr<ZvElement> &child : m_children) child->clearBuffers(index);
}

bool ZvCollectionElement::supportsStopLastFrame() const
{
    // The last child decides, because a round of the list ends on its picture.
    return !m_children.empty() && m_children.back()->supportsStopLastFrame();
}

std::wstring ZvCollectionElement::getDurationText() const
{
    long long total = 0;
    // Sums the children afresh for slot 0 in 64 bits, so unlike getDuration it does not depend on
    // the stored timeline or its cap.
    for (const std::shared_ptr<ZvElement> &child : m_children) total += child->getDuration(0);
    return durationText(total);
}

bool ZvCollectionElement::getKeepProportion(int index) const
{
    const std::shared_ptr<ZvElement> current = currentElement(index);
    return current && current->getKeepProportion(index);
}

void ZvCollectionElement::setKeepProportion(bool value, int index)
{
    if (const std::shared_ptr<ZvElement> current = currentElement(index)) current->setKeepProportion(value, index);
}

int ZvCollectionElement::getFrameRate(int index) const
{
    const std::shared_ptr<ZvElement> current = currentElement(index);
    return current ? current->getFrameRate(index) : 0;
}

bool ZvCollectionElement::containsVideo() const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const std::shared_ptr<ZvElement> &child) { return child->containsVideo(); });
}

int ZvCollectionElement::getPixelFormat() const
{
    // The call has no canvas index, so slot 0 answers for the list; without a current child the
    // base class value is used.
    const std::shared_ptr<ZvElement> current = currentElement(0);
    return current ? current->getPixelFormat() : ZvElement::getPixelFormat();
}
