#include "elements/zvstreamingmediaelement.h"

#include "elements/elementxml.h"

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
