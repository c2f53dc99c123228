/*
 * Turns the element's path into a sound capture address, lets playback have it only if the address
 * check accepts it, and registers how these elements are built from XML, generated or copied.
 */
#include "elements/zvexternalaudioelement.h"

#include "element/elementkind.h"
#include "foundation/log.h"
#include "foundation/stringconversion.h"
#include "foundation/zvelementtype.h"
#include "media/maskedurl.h"
#include "media/mediaaddress.h"

#include <boost/property_tree/ptree.hpp>

ZvExternalAudioElement::ZvExternalAudioElement(const boost::property_tree::wptree &node)
    : ZvAudioElement(node, ZV_ELEMENT_AUDIO_CAPTURE)
{
}

ZvExternalAudioElement::ZvExternalAudioElement(const std::wstring &deviceName)
    : ZvAudioElement(deviceName, ZV_ELEMENT_AUDIO_CAPTURE)
{
}

ZvExternalAudioElement::ZvExternalAudioElement(const std::shared_ptr<ZvExternalAudioElement> &other)
    : ZvAudioElement(std::static_pointer_cast<ZvAudioElement>(other))
{
}

bool ZvExternalAudioElement::isFileMedia() const { return false; }

// The false asks for a sound address, not a video one. A refused address is logged in masked form
// with the reason, and the caller gets an empty string.
std::string ZvExternalAudioElement::mediaUrl() const
{
    const std::string url = captureDeviceAddress(Unicode2Utf8(getPath()), false);
    std::string why;
    if (isAllowedCaptureAddress(url, &why)) return url;
    qCWarning(logElements, "Sound input refused (%s): %s", why.c_str(), maskedUrl(url).c_str());
    return std::string();
}

namespace {

ElementKind audioCaptureKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_AUDIO_CAPTURE};
    kind.fromXml = [](const boost::property_tree::wptree &node, int) {
        return withInit(std::make_shared<ZvExternalAudioElement>(node));
    };
    // A generated element starts with an empty device name.
    kind.generated = [](int) { return withInit(std::make_shared<ZvExternalAudioElement>(std::wstring())); };
    kind.copy = copyIf<ZvExternalAudioElement>;
    return kind;
}

// Constructing this object at program start enters the kind in the registry; nothing else here
// refers to it.
const ElementKindRegistration registration(audioCaptureKind());

} // namespace
