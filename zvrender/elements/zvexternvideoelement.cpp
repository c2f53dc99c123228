/*
 * Plays a video capture device through the player of canvas 0 and keeps the capture format, which
 * is separate from the element's size on the canvas. The format is loaded, saved and copied with
 * the element and handed to the player in prepare, before the device address is opened. Calls for
 * another canvas index do nothing in prepare and play.
 */
#include "elements/zvexternvideoelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "foundation/log.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "media/maskedurl.h"
#include "media/mediaaddress.h"
#include "playback/zvvideoplayer.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

// The attribute names match those in save, so a stored format comes back unchanged; the numbers
// are the defaults of the fields as well.
ZvExternVideoElement::ZvExternVideoElement(const pt::wptree &node) : ZvVideoElement(node, ZV_ELEMENT_VIDEO_CAPTURE)
{
    const int width = xmlAttrInt(node, L"resolutionWidth", 720);
    const int frameRate = xmlAttrInt(node, L"frameRateS", 15);
    const int height = xmlAttrInt(node, L"resolutionHeight", 480);
    setCaptureFormat(width, height, frameRate);
}

// Width and height are the element's size and go to the base class; the capture format stays at
// 720 x 480 and 15.
ZvExternVideoElement::ZvExternVideoElement(const std::wstring &deviceName, int width, int height)
    : ZvVideoElement(deviceName, width, height, ZV_ELEMENT_VIDEO_CAPTURE)
{
}

ZvExternVideoElement::ZvExternVideoElement(const std::shared_ptr<ZvExternVideoElement> &other)
    : ZvVideoElement(std::static_pointer_cast<ZvVideoElement>(other))
{
    // The format fields belong to this class, so the base copy does not carry them over.
    if (other) setCaptureFormat(other->resolutionWidth(), other->resolutionHeight(), other->frameRateS());
}

void ZvExternVideoElement::save(pt::wptree &node) const
{
    ZvVideoElement::save(node);
    xmlPutInt(node, L"resolutionWidth", resolutionWidth());
    xmlPutInt(node, L"frameRateS", frameRateS());
    xmlPutInt(node, L"resolutionHeight", resolutionHeight());
}

// Mode 1 is left out of the choices.
ZvElement::ModeOptions ZvExternVideoElement::getModeOptions() const { return modeOptionsOf({0, 2, 3, 4, 5, 6}); }
bool ZvExternVideoElement::hasTimeline() const { return false; }
bool ZvExternVideoElement::isFileMedia() const { return false; }

std::string ZvExternVideoElement::mediaUrl() const
{
    const std::string url = captureDeviceAddress(Unicode2Utf8(getPath()), true);
    std::string why;
    if (isAllowedCaptureAddress(url, &why)) return url;
    qCWarning(logElements, "Capture device refused (%s): %s", why.c_str(), maskedUrl(url).c_str());
    return std::string();
}

// The format must reach the player before init opens the address. If the address is refused, it
// returns before init and the play counter stays as it was.
void ZvExternVideoElement::prepare(int index)
{
    if (index != 0) return;
    const std::shared_ptr<ZvVideoPlayer> p = player(0);
    if (!p) return;
    p->setPlayingFlag(false);
    p->setCaptureFormat(resolutionWidth(), resolutionHeight(), frameRateS());
    const std::string url = mediaUrl();
    if (url.empty()) return;
    p->init(shared_from_this(), Utf82Unicode(url));
    p->clearPlayCounter();
}

// A player released by a close is made again with the capture format.
void ZvExternVideoElement::play(int index)
{
    if (index != 0) return;
    // Only a stopped player is prepared; in other states the call goes straight to the base class,
    // without another init.
    if (getPlayState(0) == ZV_PLAY_STOPPED) prepare(0);
    ZvVideoElement::play(index);
}

// A live picture has no time to go to.
void ZvExternVideoElement::seek(int, int) {}

void ZvExternVideoElement::makeThumbnail()
{
    setThumb(programDir() + L"../resource/tool/video_capture_48.png");
}

// Stores the values only; a player takes them over at the next prepare.
void ZvExternVideoElement::setCaptureFormat(int width, int height, int frameRate)
{
    m_resolutionWidth.store(width);
    m_resolutionHeight.store(height);
    m_frameRateS.store(frameRate);
}

namespace {

ElementKind videoCaptureKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_VIDEO_CAPTURE};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvExternVideoElement>(node));
    };
    kind.generated = [](int) {
        return withInit(
            std::make_shared<ZvExternVideoElement>(std::wstring(), kGeneratedElementSize, kGeneratedElementSize));
    };
    kind.copy = copyIf<ZvExternVideoElement>;
    return kind;
}

// Enters the kind in the registry when it is constructed at program start.
const ElementKindRegistration registration(videoCaptureKind());

} // namespace
