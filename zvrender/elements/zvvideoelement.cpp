/*
 * Implements video elements, whose moving picture comes from one player per canvas index. init
 * makes the players, prepare opens the medium, play resumes it and render passes the draw on to
 * the player; a canvas without a player is tolerated throughout. syncPlaySettings hands playback
 * from canvas 1 over to canvas 0. Thumbnails and previews are files named after the guid, the
 * preview being grabbed by a queued job. The type code selects the rules for files, captures and
 * streams, which share this class.
 */
#include "elements/zvvideoelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "elements/zvpreviewproducer.h"
#include "foundation/canvasselectors.h"
#include "foundation/engineconfig.h"
#include "foundation/guid.h"
#include "foundation/log.h"
#include "foundation/soundchannelmap.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3dtypes.h"
#include "media/mediaprobe.h"
#include "media/videoframegrab.h"
#include "playback/zvmdkplayer.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace pt = boost::property_tree;

// Attributes missing from the project fall back to these values. The 6000 ms differ from the 60000
// ms that fromFile below uses for a file of unknown length.
ZvVideoElement::ZvVideoElement(const pt::wptree &node, int type) : ZvPlayerElement(type, node)
{
    m_width.store(xmlAttrInt(node, L"width", 0));
    m_height.store(xmlAttrInt(node, L"height", 0));
    setTotalTime(xmlAttrInt(node, L"totalTime", 6000));
    m_frameRate.store(xmlAttrInt(node, L"frameRate", 60));
    setChannelCount(xmlAttrInt(node, L"channelCount", 2));
}

ZvVideoElement::ZvVideoElement(const std::wstring &path, int width, int height, int type)
    : ZvPlayerElement(type, path)
{
    setSize(width, height);
}

ZvVideoElement::ZvVideoElement(const std::shared_ptr<ZvVideoElement> &other) : ZvPlayerElement(other)
{
    if (!other) return;
    setSize(other->getWidth(), other->getHeight());
    setTotalTime(other->totalTime());
    setChannelCount(other->getChannelCount());
}

ZvVideoElement::~ZvVideoElement()
{
    releaseTexture();
}

void ZvVideoElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", getWidth());
    xmlPutInt(node, L"height", getHeight());
    xmlPutInt(node, L"totalTime", totalTime());
    xmlPutInt(node, L"frameRate", static_cast<long long>(frameRate()));
    xmlPutInt(node, L"channelCount", getChannelCount());
}

void ZvVideoElement::setPlayer(int index, std::shared_ptr<ZvVideoPlayer> player)
{
    // Attached before the player is stored, so whoever fetches it from the slot finds its element
    // set. A null player skips this and is stored as it is.
    if (player) player->setElement(shared_from_this());
    storePlayer(index, std::move(player));
}

// The guid and the play settings stay as read or made; the players come once the
// process plays with our player.
void ZvVideoElement::init()
{
    // With any other player type both slots stay empty, and the methods below then take their
    // no-player branches.
    if (videoPlayerType() != 2) return;
    const std::wstring adapter = EngineConfig::instance().adapterName();
    for (int i = 0; i < 2; ++i) {
        // Keeps a player that is already there, so a second init does not replace one in use.
        if (player(i)) continue;
        setPlayer(i, std::make_shared<ZvMDKPlayer>(adapter, i));
    }
}

// The empty list means that no mode is disabled for a video.
ZvElement::ModeOptions ZvVideoElement::getModeOptions() const { return modeOptionsDisabling({}); }
int ZvVideoElement::getWidth() const { return m_width.load(); }
int ZvVideoElement::getHeight() const { return m_height.load(); }

void ZvVideoElement::setSize(int width, int height)
{
    m_width.store(width);
    m_height.store(height);
}

void ZvVideoElement::prepare(int index)
{
    const std::shared_ptr<ZvVideoPlayer> p = player(index);
    if (!p) return;
    // Lowered first, so it is down even when the path is refused below; play raises it again.
    p->setPlayingFlag(false);
    const std::string url = mediaUrl();
    if (url.empty()) return; // refused: the zone stays empty, the reason is logged
    p->init(shared_from_this(), Utf82Unicode(url));
    p->open(url);
    // Counting starts afresh with each prepare. syncPlaySettings depends on this order and copies
    // its counters only afterwards.
    p->clearPlayCounter();
}

void ZvVideoElement::play(int index)
{
    const std::shared_ptr<ZvVideoPlayer> p = player(index);
    if (!p) return;
    p->setPlayingFlag(true);
    // Only a stopped element opens its medium again; from any other state, such as paused,
    // playback just resumes.
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        const std::string url = mediaUrl();
        if (url.empty()) return;
        p->open(url);
    }
    p->Resume();
}

bool ZvVideoElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                            const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency,
                            int brightness, int saturation, int contrast)
{
    const std::shared_ptr<ZvVideoPlayer> p = player(index);
    if (!p) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (showsNothing(index, *base)) return false;
    // Nothing is drawn as long as this value is non-zero, even if the player has a frame ready.
    if (base->entryDurtion.load() != 0) return false;
    // The passed transparency acts as a percentage of the element's own: 200 with 50 gives 100.
    // Any fraction is cut off.
    const int alpha = int(base->transparency.load() * transparency / 100);
    // The player takes contrast before saturation, the reverse of this method's own parameter
    // order; swapping them would compile without complaint.
    return p->draw(vertexBuffer, renderData, alpha, brightness, contrast, saturation);
}

// The real-time canvas takes over what the pre-compilation canvas plays, at the same
// point: it seeks to loops x length + position, so that the loops it has to count
// towards the end are the ones already played.
void ZvVideoElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    const std::shared_ptr<ZvVideoPlayer> from = player(1);
    const std::shared_ptr<ZvVideoPlayer> to = player(0);
    if (!to) return;
    // With no player on canvas 1 both values are 0, so canvas 0 starts from the beginning.
    const int loops = from ? from->completedLoops() : 0;
    const int position = from ? from->position() : 0;
    prepare(0);
    play(0);
    // Has to follow prepare, which clears the play counter of this same player and would wipe the
    // copied values.
    if (from) to->copyCountersFrom(from);
    // Comes last because prepare and play may each open the medium anew, which a seek made earlier
    // would not outlast. With 2 loops of 6000 done and position 1500, the target is 13500.
    seek(0, mediaHandOverPosition(loops, totalTime(), position));
}

void ZvVideoElement::setPlayTimes(int index, int count)
{
    ZvElement::setPlayTimes(index, count);
    // The player is not given the count; it is told to loop without end, while the count goes to
    // the base class.
    if (const std::shared_ptr<ZvVideoPlayer> p = player(index)) p->loopForever();
}

bool ZvVideoElement::hasTimeline() const { return true; }

int ZvVideoElement::getFrameRate(int index) const
{
    const std::shared_ptr<ZvVideoPlayer> p = player(index);
    return p ? p->frameRate() : 0;
}

bool ZvVideoElement::containsVideo() const { return true; }

int ZvVideoElement::getPixelFormat() const
{
    // Canvas 0 is asked first, then canvas 1; with neither player the 8-bit BGRA format is
    // reported.
    const std::shared_ptr<ZvVideoPlayer> p = player(0) ? player(0) : player(1);
    return p ? p->frameFormat() : ZV_FORMAT_B8G8R8A8_UNORM;
}

bool ZvVideoElement::hasFrame(int index) const
{
    const std::shared_ptr<ZvVideoPlayer> p = player(index);
    return p && p->decodedFrames() > 0;
}

// A path read from a project file may be shown, but the element writes only to the path
// it names itself (in the data root, after its checked guid).
std::wstring ZvVideoElement::ownPicturePath(const std::wstring &current, const wchar_t *folder,
                                            const wchar_t *extension) const
{
    // An empty result tells the caller to write nothing: either the current picture exists, or the
    // guid is malformed. A current path whose file is missing is given up for the element's own,
    // such as the data root followed by thumbnail/, the guid and .jpg.
    if (!current.empty() && fileExists(current)) return std::wstring();
    const std::wstring id = guid();
    if (!isGuidText(id)) return std::wstring();
    return dataRoot() + folder + id + extension;
}

void ZvVideoElement::makeThumbnail()
{
    const std::wstring target = ownPicturePath(thumb(), L"thumbnail/", L".jpg");
    if (!target.empty()) {
        // The path is recorded before the file exists. While the file is missing, later calls
        // arrive at the same target and skip this assignment.
        if (thumb() != target) setThumb(target);
        const std::wstring video = getPath();
        // A failed grab leaves no file: the next call tries again.
        if (!fileExists(target) && fileExists(video)) GrabVideoFrame(video, target, 65, 55, 1.0);
    }
    // Runs whatever became of the thumbnail; the preview has its own size limit and its own
    // checks.
    makePreview();
}

void ZvVideoElement::makePreview()
{
    // Multiplied in 64 bits, because 50000 x 50000 is already more than an int holds. Videos with
    // fewer pixels than the limit get no preview.
    if (static_cast<long long>(getWidth()) * getHeight() < kPreviewPixels) return;
    const std::wstring target = ownPicturePath(previewThumb(), L"preview/", L".png");
    if (target.empty()) return;
    if (previewThumb() != target) setPreviewThumb(target);
    const std::wstring video = getPath();
    if (fileExists(target) || !fileExists(video)) return;
    // Render loops may ask again before the job has run: one job at a time.
    if (m_previewQueued->exchange(true)) return;
    // The job shares ownership of the flag and captures nothing else, so it can still run after
    // the element has been destroyed.
    const std::shared_ptr<std::atomic<bool>> queued = m_previewQueued;
    try {
        ZvPreviewProducer::instance().enqueue(
            [queued](const std::wstring &source, const std::wstring &preview, int width, int height,
                     double seconds) {
                // Lowers the flag however the job ends, by return or by exception. Without that,
                // one failed grab would block every later attempt for this element.
                struct Done
                {
                    std::shared_ptr<std::atomic<bool>> flag;
                    ~Done() { flag->store(false); }
                } done{queued};
                return grabFirstFrameIfMissing(source, preview, width, height, seconds);
            },
            video, target, 1920, 1080, 0.0);
    } catch (const std::exception &error) {
        // The job was not queued, so its own reset will not run; the flag is lowered here to let a
        // later call try again.
        queued->store(false);
        qCWarning(logElements, "No preview for a video: %s", error.what());
    }
}

bool ZvVideoElement::opensLocalFileOnly() const
{
    return getType() == ZV_ELEMENT_VIDEO;
}

bool ZvVideoElement::usesCaptureFormat() const
{
    return getType() == ZV_ELEMENT_VIDEO_CAPTURE;
}

// A file is drawn in media size but not by the player, a capture by the player but not in media
// size, and a stream both ways. A new type code has to be placed in each of these tests.
bool ZvVideoElement::drawsInMediaSize() const
{
    return getType() == ZV_ELEMENT_VIDEO || getType() == ZV_ELEMENT_STREAM;
}

bool ZvVideoElement::drawnByPlayer() const
{
    return getType() == ZV_ELEMENT_VIDEO_CAPTURE || getType() == ZV_ELEMENT_STREAM;
}

void ZvVideoElement::mediaSizeKnown(int width, int height)
{
    // A stream learns its size from the medium; a file's size is known beforehand.
    if (getType() == ZV_ELEMENT_STREAM) setSize(width, height);
}

namespace {

ElementKind videoKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_VIDEO};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvVideoElement>(node, ZV_ELEMENT_VIDEO));
    };
    kind.fromFile = [](const std::wstring &path, int) -> std::shared_ptr<ZvElement> {
        VideoProbeInfo info;
        // A file that cannot be probed gives no element at all, so callers must expect null.
        if (probeVideoStream(Unicode2Utf8(path).c_str(), &info) != 0) return nullptr;
        auto video = std::make_shared<ZvVideoElement>(path, info.width, info.height, ZV_ELEMENT_VIDEO);
        // Called after make_shared because setPlayer uses shared_from_this, which needs an owning
        // pointer.
        video->init();
        // A length of zero or less counts as unknown and becomes 60000 ms. Longer values are
        // capped before the cast, since converting a double beyond the range of int is undefined;
        // 5400000 passes unchanged.
        video->setTotalTime(info.durationMs <= 0 ? 60000
                                                 : static_cast<int>(std::min<double>(info.durationMs, INT32_MAX)));
        // A probe that reports no rate would otherwise leave 0 here; 60 matches the default used
        // when reading XML.
        video->setFrameRate(info.frameRate == 0 ? 60 : info.frameRate);
        video->setChannelCount(info.channels);
        return video;
    };
    kind.copy = copyIf<ZvVideoElement>;
    return kind;
}

// Its constructor does the registering during static initialisation. Only the file type code is
// listed above, so captures and streams do not come through this entry.
const ElementKindRegistration registration(videoKind());

} // namespace
