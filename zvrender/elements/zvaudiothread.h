#pragma once

#include "elements/picturefilethread.h"

#include <memory>

class ZvAudioElement;

// The worker of an audio element on one canvas: shows the background picture shipped
// beside the program ("../source/audiobg.png") at the element's picture size. The element
// never advances its frame clock, so the picture stays on its first frame; a still
// picture is handed over once per CPU buffer.
class ZvAudioThread : public PictureFileThread
{
public:
    ZvAudioThread();
    ~ZvAudioThread() override;

    // Keeps the element weakly, points at the background picture, takes the picture size.
    void bindElement(const std::shared_ptr<ZvElement> &element);

protected:
    std::shared_ptr<ZvElement> element() const override;
    bool keepGoing() override;

private:
    std::weak_ptr<ZvAudioElement> m_element;
};
