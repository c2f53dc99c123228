#include "elements/zvstreamingmediaelement.h"

#include "element/elementfactory.h"
#include "element/elementkind.h"
#include "element/elementxml.h"
#include "foundation/zvelementtype.h"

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
        stream->setName(name);
        return withInit(stream);
    };
    kind.copy = copyIf<ZvStreamingMediaElement>;
    kind.liveCount = &liveStreamCount;
    return kind;
}

const ElementKindRegistration registration(streamKind());

} // namespace
