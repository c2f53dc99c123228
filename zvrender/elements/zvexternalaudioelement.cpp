#include "elements/zvexternalaudioelement.h"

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
