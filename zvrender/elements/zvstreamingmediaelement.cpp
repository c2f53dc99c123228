/*
 * Plays a network stream as a video element that has no timeline and runs on canvas 0 alone.
 * Starting from the stopped state goes through prepare, which checks the address, initialises the
 * player and sets its transport and protocol limits before the video element's own play takes
 * over. An address that fails the check comes out of mediaUrl as an empty string, and prepare then
 * leaves the player uninitialised. Constructors and destructor keep the live count in step.
 */
#include "elements/zvstreamingmediaelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "foundation/log.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/zvelementtype.h"
#include "media/maskedurl.h"
#include "media/mediaaddress.h"
#include "playback/zvvideoplayer.h"

#include <boost/property_tree/ptree.hpp>

std::atomic<int> liveStreamCount{0};

ZvStreamingMediaElement::ZvStreamingMediaElement(const boost::property_tree::wptree &node)
    : ZvVideoElement(node, ZV_ELEMENT_STREAM)
{
    ++liveStreamCount;
}

ZvStreamingMediaElement::ZvStreamingMediaElement(const std::wstring &name, int width, int height)
    : ZvVideoElement(name, width, height, ZV_ELEMENT_STREAM)
{
    ++liveStreamCount;
}

// The transport is not taken over: a copy starts at 0, which means UDP.
ZvStreamingMediaElement::ZvStreamingMediaElement(const std::shared_ptr<ZvStreamingMediaElement> &other)
    : ZvVideoElement(std::static_pointer_cast<ZvVideoElement>(other))
{
    ++liveStreamCount;
}

ZvStreamingMediaElement::~ZvStreamingMediaElement()
{
    --liveStreamCount;
}

ZvElement::ModeOptions ZvStreamingMediaElement::getModeOptions() const { return modeOptionsOf({0, 2, 3, 4, 5, 6}); }
bool ZvStreamingMediaElement::hasTimeline() const { return false; }
bool ZvStreamingMediaElement::isFileMedia() const { return false; }

std::string ZvStreamingMediaElement::mediaUrl() const
{
    // The log line gets the masked form, because stream addresses can carry a user name and
    // password.
    const std::string url = Unicode2Utf8(getPath());
    std::string why;
    if (isAllowedStreamAddress(url, &why)) return url;
    qCWarning(logElements, "Stream address refused (%s): %s", why.c_str(), maskedUrl(url).c_str());
    return std::string();
}

void ZvStreamingMediaElement::prepare(int index)
{
    if (index != 0) return;
    const std::shared_ptr<ZvVideoPlayer> p = player(0);
    if (!p) return;
    // Cleared before the address is checked, so a refused address does not leave the player marked
    // as playing.
    p->setPlayingFlag(false);
    const std::string url = mediaUrl();
    if (url.empty()) return;
    // Hands the player a shared pointer to this element, so the element must already be owned by
    // one; prepare cannot run from a constructor.
    p->init(shared_from_this(), Utf82Unicode(url));
    p->clearPlayCounter();
    // The transport is read here only, so a change through setRtspTransport takes effect at the
    // next prepare.
    p->setProperty("avformat.rtsp_transport", rtspTransport() == 1 ? "tcp" : "udp");
    // Never a local file, whatever the stream (a playlist) points at.
    p->setProperty("avformat.protocol_whitelist", streamProtocolWhitelist());
}

// One player opens a source: the pre-compilation canvas does not play it.
// (A player released by a close is made again with the transport.)
void ZvStreamingMediaElement::play(int index)
{
    if (index != 0) return;
    // Only a stopped stream is prepared. Playing on from another state, such as a pause, keeps the
    // source that is already open.
    if (getPlayState(0) == ZV_PLAY_STOPPED) prepare(0);
    ZvVideoElement::play(index);
}

// A live source has no position to go to, so the request is ignored.
void ZvStreamingMediaElement::seek(int, int) {}

void ZvStreamingMediaElement::makeThumbnail()
{
    setThumb(programDir() + L"../source/mediastream.png");
    makePreview();
}

// Shown until the stream delivers its first pictures.
void ZvStreamingMediaElement::makePreview()
{
    // A preview that is already set stays; the loading picture only fills an empty one.
    if (previewThumb().empty()) setPreviewThumb(programDir() + L"../source/loading.png");
}

namespace {

ElementKind streamKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_STREAM};
    kind.fromXml = [](const boost::property_tree::wptree &node, int) {
        return withInit(std::make_shared<ZvStreamingMediaElement>(node));
    };
    kind.generated = [](int) {
        // The name is taken before the element exists and counts itself.
        const std::wstring name = defaultElementName(ZV_ELEMENT_STREAM);
        auto stream =
            std::make_shared<ZvStreamingMediaElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize);
        // The constructor gets an empty name and the one taken above is set afterwards.
        stream->setName(name);
        return withInit(stream);
    };
    kind.copy = copyIf<ZvStreamingMediaElement>;
    kind.liveCount = &liveStreamCount;
    return kind;
}

// Constructed during static initialisation, which registers the kind before anyone has to ask for
// it.
const ElementKindRegistration registration(streamKind());

} // namespace
