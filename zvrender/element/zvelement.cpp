/*
 * Holds the state that media elements share: identity texts, two play-settings records, an effect
 * pair per canvas and a cached preview texture. Each constructor fills this state first and starts
 * the event dispatcher last, and the destructor stops the dispatcher. readNode and save are the
 * two directions of the XML form. Playback, page and sound virtuals mostly have neutral bodies
 * here, while the setters write into the record chosen by canvas index. Texts are read and written
 * under m_textMutex once the element is live, and a record is replaced as a whole through an
 * atomic pointer.
 */
#include "element/zvelement.h"

#include "element/projectfolder.h"
#include "element/relativepath.h"
#include "element/zvevent.h"
#include "foundation/guid.h"
#include "foundation/log.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvd3dtypes.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>
#include <QString>

#include <filesystem>

namespace pt = boost::property_tree;

namespace {

// Gives the part after the last '/': "clips/a.mp4" yields "a.mp4". A path without '/' yields an
// empty name, not the path itself, and so does one that ends in '/'.
std::wstring nameFromPath(const std::wstring &path)
{
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

} // namespace

ZvElement::ZvElement(int type)
{
    setType(type);
    initBase();
    m_dispatcher.start();
}

ZvElement::ZvElement(int type, const std::wstring &path)
{
    setType(type);
    initBase();
    // Written without m_textMutex, which is fine only because the dispatcher has not started and
    // no other thread knows the object yet.
    m_path = path;
    m_name = nameFromPath(path);
    m_dispatcher.start();
}

ZvElement::ZvElement(int type, const pt::wptree &node)
{
    setType(type);
    readNode(type, node); // the guid and the records, made only where the node has none
    m_dispatcher.start();
}

// Makes a separate element, not a twin: initBase gives it its own guid and records, and
// copyCommonFrom does not touch the guid. A null source leaves a default element whose type is
// still ZV_ELEMENT_UNKNOWN.
ZvElement::ZvElement(const std::shared_ptr<ZvElement> &other)
{
    initBase();
    if (other) {
        copyCommonFrom(*other);
    }
    m_dispatcher.start();
}

ZvElement::~ZvElement()
{
    m_dispatcher.stop();
}

// Called from the node constructor before the dispatcher starts, so it assigns the texts without
// m_textMutex. On a live element it would race with the getters.
void ZvElement::readNode(int type, const pt::wptree &node)
{
    // The type stored in the node wins; the argument is the fallback for a node without one.
    setType(xmlAttrInt(node, L"type", type));
    m_name = xmlAttrText(node, L"name", std::wstring());

    // Relative names from packed projects and peers must stay inside their folders.
    const std::wstring exPath = xmlAttrText(node, L"exPath", std::wstring());
    std::wstring resolved;
    if (!exPath.empty()) {
        resolved = resolveInsideFolder(projectFolder + L"sources/", exPath);
        if (resolved.empty())
            qCWarning(logElement).noquote() << "element: exPath outside the sources folder dropped:" << QString::fromStdWString(exPath);
    }
    // An exPath that is absent or was dropped falls back to the plain path attribute, so a
    // rejected relative name does not fail the load.
    m_path = resolved.empty() ? xmlAttrText(node, L"path", std::wstring()) : resolved;

    const auto attrs = node.get_child_optional(L"<xmlattr>");
    const bool hasGuid = attrs && attrs->find(L"guid") != attrs->not_found();
    const std::wstring guid = xmlAttrText(node, L"guid", std::wstring());
    if (!hasGuid || guid.empty()) {
        // A node with no guid, or an empty one, leaves the element's guid empty; a fresh guid is
        // made here only for text that is present but malformed.
        m_guid.clear();
    } else if (isGuidText(guid)) {
        m_guid = guid;
    } else {
        // Guids name files on disk: a malformed one is replaced by a fresh guid.
        qCWarning(logElement).noquote() << "element: malformed guid replaced:" << QString::fromStdWString(guid);
        m_guid = newGuidString();
    }

    m_entryEffect.store(xmlAttrInt(node, L"entryEffect", 0));
    m_exitEffect.store(xmlAttrInt(node, L"exitEffect", 0));

    const std::wstring exThumb = xmlAttrText(node, L"exThumb", std::wstring());
    // The variable still holds the result for exPath. Without this reset, a node with an exPath
    // and no exThumb would get its media path as thumbnail.
    resolved.clear();
    if (!exThumb.empty()) {
        resolved = resolveInsideFolder(dataRoot() + L"thumbnail/", exThumb);
        if (resolved.empty())
            qCWarning(logElement).noquote() << "element: exThumb outside the thumbnail folder dropped:"
                                 << QString::fromStdWString(exThumb);
    }
    m_thumb = resolved.empty() ? xmlAttrText(node, L"thumb", std::wstring()) : resolved;
    m_previewThumb = xmlAttrText(node, L"previewThumb", std::wstring());

    // Position decides the canvas: the first base child becomes record 0, the second record 1, and
    // further ones are ignored. With a single base child, filled stops at 1 and the last loop adds
    // a default record for index 1. Both slots must end up filled, because the accessors
    // dereference playSettings without a null test.
    int filled = 0;
    if (const auto bases = node.get_child_optional(L"bases")) {
        for (const auto &child : *bases) {
            if (child.first != L"base") continue;
            if (filled >= 2) break;
            setPlaySettings(filled, std::make_shared<ZvElementBase>(child.second));
            ++filled;
        }
    }
    for (; filled < 2; ++filled) setPlaySettings(filled, std::make_shared<ZvElementBase>());
}

// Not virtual, so constructors can run it directly where a call to init would not reach an
// override. It swaps in new records instead of resetting the old ones: whoever still holds an old
// record pointer keeps a valid object, but writes to it no longer reach the element. Name, path,
// thumbnails, parent and stored effects are left alone.
void ZvElement::initBase()
{
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_guid = newGuidString();
    }
    setPlaySettings(0, std::make_shared<ZvElementBase>());
    setPlaySettings(1, std::make_shared<ZvElementBase>());
    m_effectSelector[0].store(0);
    m_effectSelector[1].store(0);
    m_entryEffect.store(0);
    m_exitEffect.store(0);
}

void ZvElement::copyCommonFrom(const ZvElement &other)
{
    if (&other == this) return;
    setType(other.getType());
    // The source texts are read through its getters, which release its mutex before this element's
    // own is taken. Two elements copying from each other at the same time therefore cannot
    // deadlock.
    const std::wstring name = other.getName();
    const std::wstring path = other.getPath();
    const std::wstring thumb = other.thumb();
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_name = name;
        m_path = path;
        m_thumb = thumb;
    }
    m_entryEffect.store(other.entryEffect());
    m_exitEffect.store(other.exitEffect());
    // Values are copied into this element's own records; the record pointers are not shared, so
    // later changes to one element's settings do not show up in the other.
    playSettings(0)->copyFrom(other.playSettings(0));
    playSettings(1)->copyFrom(other.playSettings(1));
}

void ZvElement::copyFrom(const std::shared_ptr<ZvElement> &other)
{
    // Virtual call, so a subclass override can reset its own state before the common part is
    // copied. The base init also renews the guid, which the copy then keeps. With a null source
    // the element just ends up reset.
    init();
    if (other) copyCommonFrom(*other);
    startDispatcher();
}

void ZvElement::save(pt::wptree &node) const
{
    std::wstring name, path, guid, thumb, previewThumb;
    {
        // One lock covers the five texts so that they come from the same moment, and it is
        // released before the node is built.
        std::lock_guard<std::mutex> lock(m_textMutex);
        name = m_name;
        path = m_path;
        guid = m_guid;
        thumb = m_thumb;
        previewThumb = m_previewThumb;
    }
    xmlPutInt(node, L"type", getType());
    xmlPutText(node, L"name", name);
    xmlPutText(node, L"path", path);
    xmlPutText(node, L"guid", guid);
    xmlPutInt(node, L"entryEffect", entryEffect());
    xmlPutInt(node, L"exitEffect", exitEffect());
    xmlPutText(node, L"thumb", thumb);
    xmlPutText(node, L"previewThumb", previewThumb);
    pt::wptree bases;
    // The order is part of the format, since readNode assigns records by position: index 0 must be
    // written first.
    for (int i = 0; i < 2; ++i) {
        pt::wptree base;
        playSettings(i)->save(base);
        bases.add_child(L"base", base);
    }
    node.add_child(L"bases", bases);
}

void ZvElement::init()
{
    initBase();
}

ZvElement::ModeOptions ZvElement::getModeOptions() const { return {}; }
void ZvElement::prepare(int) {}
void ZvElement::close(int) {}

// The default draws nothing and still reports success.
bool ZvElement::render(const std::shared_ptr<ZvD3DBuffer> &, const std::shared_ptr<ZvD3DData> &, int, int, int, int,
                       int)
{
    return true;
}

void ZvElement::play(int) {}
void ZvElement::pause(int) {}
void ZvElement::stop(int, bool, bool) {}
void ZvElement::reservedOption(int, bool) {}
void ZvElement::seekChild(int, int, int) {}
void ZvElement::seek(int, int) {}
void ZvElement::switchChild(int, int) {}
bool ZvElement::beginPlay(int) { return true; }
int ZvElement::getWidth() const { return 0; }
int ZvElement::getHeight() const { return 0; }

void ZvElement::setName(const std::wstring &name)
{
    setNameText(name);
}

// Copies from the pre-compilation canvas (1) to the real-time one (0), not the other way. The
// record's copyFrom leaves the play and open states of canvas 0 as they were.
void ZvElement::syncPlaySettings()
{
    playSettings(0)->copyFrom(playSettings(1));
}

// The third parameter is ignored here. Only -1 is special; 0 and other values are stored
// unchecked.
void ZvElement::setVolume(int index, int volume, int)
{
    // -1 keeps the stored volume: a play list passes it to its children.
    if (volume != -1) playSettings(index)->volume.store(volume);
}

void ZvElement::setSoundOff(int index, bool off)
{
    playSettings(index)->soundOff.store(off);
}

bool ZvElement::drawsIntoPictureBatch() const { return false; }

void ZvElement::setStarted(bool started, int index)
{
    playSettings(index)->started.store(started);
}

int ZvElement::getDuration(int) const { return 0; }
int ZvElement::getPosition(int) const { return 0; }
bool ZvElement::isPlaying(int) const { return false; }
void ZvElement::makeThumbnail() {}
void ZvElement::makePreview() {}
bool ZvElement::hasTimeline() const { return false; }
bool ZvElement::supportsPlayTimes() const { return true; }
bool ZvElement::hasAudio() const { return false; }
bool ZvElement::isFinished(int) const { return false; }

void ZvElement::setPlayDuration(int index, int ms)
{
    // Keeping the pointer in a local makes the comparison and the store act on the same record
    // even if initBase replaces it in between.
    const ZvElementBasePtr record = playSettings(index);
    if (record->playDuration.load() != ms) record->playDuration.store(ms);
}

void ZvElement::setPlayTimes(int index, int count)
{
    const ZvElementBasePtr record = playSettings(index);
    if (record->playTimes.load() != count) record->playTimes.store(count);
}

void ZvElement::applyPlayModeRule(int, int &, int &) const {}

// The base rules change nothing, so for the base class these two change nothing either;
// every class that has a rule only overrides the rule.
void ZvElement::setPlayMode(int mode, int index)
{
    const ZvElementBasePtr record = playSettings(index);
    // The rule edits local copies, so the record sees just the final values. The requested mode is
    // not stored by itself: an override of applyPlayModeRule turns it into a play mode and may
    // change the end mode as well.
    int playMode = record->playMode.load();
    int modeEnd = record->modeEnd.load();
    applyPlayModeRule(mode, playMode, modeEnd);
    if (playMode != record->playMode.load()) record->playMode.store(playMode);
    if (modeEnd != record->modeEnd.load()) record->modeEnd.store(modeEnd);
}

void ZvElement::applyModeEndRule(int, int &, int &) const {}

// Counterpart of setPlayMode with applyModeEndRule: choosing an end mode may also change the play
// mode, which is why both values are passed and compared.
void ZvElement::setModeEnd(int endMode, int index)
{
    const ZvElementBasePtr record = playSettings(index);
    int playMode = record->playMode.load();
    int modeEnd = record->modeEnd.load();
    applyModeEndRule(endMode, playMode, modeEnd);
    if (playMode != record->playMode.load()) record->playMode.store(playMode);
    if (modeEnd != record->modeEnd.load()) record->modeEnd.store(modeEnd);
}

void ZvElement::clearBuffers(int) {}
// For a stopped element that has finished, modeEnd 1 gives false, so its last frame stays; modeEnd
// 0 gives true. The base isFinished returns false, so without an override a stopped element shows
// nothing whatever its modeEnd. The play state is read again from the record of index, so settings
// should belong to the same index.
bool ZvElement::showsNothing(int index, const ZvElementBase &settings) const
{
    return getPlayState(index) == ZV_PLAY_STOPPED && !(isFinished(index) && settings.modeEnd.load() == 1);
}

int ZvElement::getPlayState(int index) const { return playSettings(index)->playState.load(); }
int ZvElement::getOpenState(int index) const { return playSettings(index)->openState.load(); }
void ZvElement::setPlayState(int state, int index) { playSettings(index)->playState.store(state); }
void ZvElement::setOpenState(int state, int index) { playSettings(index)->openState.store(state); }
bool ZvElement::supportsStopLastFrame() const { return true; }
// A fixed minute, equal to the 60000 ms that ZvElementBase::load assumes when playDuration is
// absent.
std::wstring ZvElement::getDurationText() const { return L"00:01:00"; }
bool ZvElement::getKeepProportion(int index) const { return playSettings(index)->keepProportion.load(); }
void ZvElement::setKeepProportion(bool value, int index) { playSettings(index)->keepProportion.store(value); }
int ZvElement::getFrameRate(int) const { return 0; }
bool ZvElement::containsVideo() const { return false; }
void ZvElement::updateContent(int) {}
bool ZvElement::canOpenFolder() const { return false; }
bool ZvElement::reservedQuery() const { return false; }
bool ZvElement::isDocument() const { return false; }
void ZvElement::nextPage(int) {}
void ZvElement::previousPage(int) {}
void ZvElement::gotoPage(int, int) {}
int ZvElement::getCurrentPage(int) const { return 0; }
int ZvElement::getPageCount() const { return 0; }
int ZvElement::getPageNumberFontSize() const { return 0; }
bool ZvElement::showsPageNumber() const { return false; }
bool ZvElement::hasMargins() const { return false; }
int ZvElement::getMargin(int) const { return 0; }
bool ZvElement::hasPixelSize() const { return true; }
int ZvElement::getPixelFormat() const { return ZV_FORMAT_B8G8R8A8_UNORM; }
void ZvElement::applySoundMap(int) {}
int ZvElement::getChannelCount() const { return 0; }
void ZvElement::applySoundChannels(int) {}
bool ZvElement::isFileMedia() const { return true; }
bool ZvElement::hasFrame(int) const { return true; }

std::shared_ptr<ZvD3DTexture> ZvElement::getCurrentTexture(const std::shared_ptr<ZvD3DResource> &device)
{
    // Held through the preview check and the load, so concurrent first requests create one
    // texture. previewThumb takes m_textMutex inside this lock, so nothing may take the two in the
    // opposite order.
    std::lock_guard<std::mutex> lock(m_textureMutex);
    if (m_cachedTexture) return m_cachedTexture;
    const std::wstring preview = previewThumb();
    if (!fileExists(preview)) {
        // Runs with m_textureMutex held, so an override must not call getCurrentTexture or
        // releaseTexture on this element. The result is still empty this time; a later request
        // loads the picture once previewThumb names an existing file.
        makePreview();
        return m_cachedTexture;
    }
    // A failed load leaves the empty texture cached until releaseTexture.
    auto texture = std::make_shared<ZvD3DTexture>(0);
    m_cachedTexture = texture;
    texture->loadFile(device, Unicode2Utf8(preview), false, false);
    return texture;
}

// Like the other text getters, returns a copy made under the lock, so a later setter call cannot
// change what the caller holds.
std::wstring ZvElement::getName() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_name;
}

std::wstring ZvElement::getPath() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_path;
}

std::wstring ZvElement::guid() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_guid;
}

std::wstring ZvElement::thumb() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_thumb;
}

std::wstring ZvElement::previewThumb() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_previewThumb;
}

void ZvElement::setPath(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_path = path;
}

// Stores the text as given; isGuidText is applied in readNode, not here, so the caller must pass a
// well-formed guid.
void ZvElement::setGuid(const std::wstring &guid)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_guid = guid;
}

void ZvElement::setThumb(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_thumb = path;
}

void ZvElement::setPreviewThumb(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_previewThumb = path;
}

void ZvElement::setNameText(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_name = name;
}

// The returned pointer keeps the record alive even if another one is installed meanwhile. Code
// that reads several related values should fetch it once and reuse it.
ZvElementBasePtr ZvElement::playSettings(int index) const
{
    return std::atomic_load(&m_playSettings[slot(index)]);
}

// The record must not be null, because callers use the result of playSettings without testing it.
void ZvElement::setPlaySettings(int index, ZvElementBasePtr record)
{
    std::atomic_store(&m_playSettings[slot(index)], std::move(record));
}

void ZvElement::postEvent(std::shared_ptr<ZvEvent> event)
{
    m_dispatcher.post(std::move(event));
}

void ZvElement::startDispatcher()
{
    m_dispatcher.start();
}

void ZvElement::releaseTexture()
{
    // Declared before the lock so that it is destroyed after the unlock: if this was the last
    // reference, the texture is freed outside m_textureMutex.
    std::shared_ptr<ZvD3DTexture> dropped;
    std::lock_guard<std::mutex> lock(m_textureMutex);
    dropped.swap(m_cachedTexture);
}

// The selector names the current slot of the pair: at 0, slot 0 is current and slot 1 is the one
// nextEffectSlot hands out. Empty until an effect has been stored in the current slot.
std::shared_ptr<ZvEffect> ZvElement::currentEffect(int index) const
{
    const int i = slot(index);
    return std::atomic_load(&m_effects[i][m_effectSelector[i].load()]);
}

std::shared_ptr<ZvEffect> &ZvElement::nextEffectSlot(int index)
{
    const int i = slot(index);
    return m_effects[i][1 - m_effectSelector[i].load()];
}

// Call it after the new effect is stored, or readers get whatever the other slot held before. The
// previous effect stays referenced in its slot until it is overwritten. Load and store are
// separate steps, so swaps of one index must not run concurrently.
void ZvElement::swapEffect(int index)
{
    const int i = slot(index);
    m_effectSelector[i].store(1 - m_effectSelector[i].load());
}

void ZvElement::setParent(const std::shared_ptr<ZvElement> &parent)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    // Kept as a weak pointer: the parent owns the child, and a strong one back would keep both
    // alive for good. parent() returns empty once the parent is gone.
    m_parent = parent;
}

std::shared_ptr<ZvElement> ZvElement::parent() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_parent.lock();
}

bool ZvElement::fileExists(const std::wstring &path)
{
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing. A directory
    // also counts as existing.
    return !path.empty() && std::filesystem::exists(std::filesystem::path(wideToUtf8(path)), ec);
}
