#include "elements/zvexternvideoelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

ZvExternVideoElement::ZvExternVideoElement(const pt::wptree &node) : ZvVideoElement(node, ZV_ELEMENT_VIDEO_CAPTURE)
{
    const int width = xmlAttrInt(node, L"resolutionWidth", 720);
    const int frameRate = xmlAttrInt(node, L"frameRateS", 15);
    const int height = xmlAttrInt(node, L"resolutionHeight", 480);
    setCaptureFormat(width, height, frameRate);
}

ZvExternVideoElement::ZvExternVideoElement(const std::wstring &deviceName, int width, int height)
    : ZvVideoElement(deviceName, width, height, ZV_ELEMENT_VIDEO_CAPTURE)
{
}

ZvExternVideoElement::ZvExternVideoElement(const std::shared_ptr<ZvExternVideoElement> &other)
    : ZvVideoElement(std::static_pointer_cast<ZvVideoElement>(other))
{
    if (other) setCaptureFormat(other->resolutionWidth(), other->resolutionHeight(), other->frameRateS());
}

void ZvExternVideoElement::save(pt::wptree &node) const
{
    ZvVideoElement::save(node);
    xmlPutInt(node, L"resolutionWidth", resolutionWidth());
    xmlPutInt(node, L"frameRateS", frameRateS());
    xmlPutInt(node, L"resolutionHeight", resolutionHeight());
}

ZvElement::ModeOptions ZvExternVideoElement::getModeOptions() const { return modeOptionsOf({0, 2, 3, 4, 5, 6}); }
bool ZvExternVideoElement::hasTimeline() const { return false; }
bool ZvExternVideoElement::isFileMedia() const { return false; }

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

const ElementKindRegistration registration(videoCaptureKind());

} // namespace
