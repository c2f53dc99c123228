#include "elements/zvexternalaudioelement.h"

#include "element/elementkind.h"
#include "foundation/zvelementtype.h"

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

namespace {

ElementKind audioCaptureKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_AUDIO_CAPTURE};
    kind.fromXml = [](const boost::property_tree::wptree &node, int) {
        return withInit(std::make_shared<ZvExternalAudioElement>(node));
    };
    kind.generated = [](int) { return withInit(std::make_shared<ZvExternalAudioElement>(std::wstring())); };
    kind.copy = copyIf<ZvExternalAudioElement>;
    return kind;
}

const ElementKindRegistration registration(audioCaptureKind());

} // namespace
