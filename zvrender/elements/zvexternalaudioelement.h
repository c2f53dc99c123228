#pragma once

#include "elements/zvaudioelement.h"

// An audio capture device (type 23); the element's path holds the sound input's name
// (opened through the sound server) or its whole capture address.
class ZvExternalAudioElement : public ZvAudioElement
{
public:
    explicit ZvExternalAudioElement(const boost::property_tree::wptree &node);
    explicit ZvExternalAudioElement(const std::wstring &deviceName);
    explicit ZvExternalAudioElement(const std::shared_ptr<ZvExternalAudioElement> &other);

    bool isFileMedia() const override;

protected:
    std::string mediaUrl() const override;
};
