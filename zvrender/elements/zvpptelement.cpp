/*
 * Supplies what sets a presentation apart from the other page documents: its play length, the
 * converter run and the kind of page worker. The length for endless play comes from the worker
 * that makePageThread creates, so the two methods belong together. A registration object at the
 * end makes the kind available from project XML, from a file path and by copying.
 */
#include "elements/zvpptelement.h"

#include "element/elementkind.h"
#include "elements/officeconversion.h"
#include "elements/zvpptthread.h"
#include "foundation/settingsstore.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

ZvPPTElement::ZvPPTElement(const pt::wptree &node) : ZvDocumentElement(node, ZV_ELEMENT_PPT) {}

ZvPPTElement::ZvPPTElement(const std::wstring &path) : ZvDocumentElement(path, ZV_ELEMENT_PPT) {}

ZvPPTElement::ZvPPTElement(const std::shared_ptr<ZvPPTElement> &other)
    : ZvDocumentElement(std::static_pointer_cast<ZvDocumentElement>(other))
{
}

int ZvPPTElement::getDuration(int index) const
{
    // Play mode 1 answers with the duration the user set. In the other modes the worker's cycle
    // counts: 6000 ms before its first load, 60000 ms after it, and 6000 ms again when the canvas
    // has no worker.
    const ZvElementBasePtr base = playSettings(index);
    if (base->playMode.load() == 1) return base->playDuration.load();
    const auto t = thread(index);
    return t ? t->cycleMs() : ZvPPTThread::kUnloadedCycleMs;
}

bool ZvPPTElement::convertDocument()
{
    int width = 0, height = 0;
    settingsInstance().officeLoadSize(width, height);
    // The slide size travels to the converter as two decimal strings, width first.
    return convertWith("zvppt", OfficeConversion::officeWordFromSettings(),
                       {QString::number(width), QString::number(height)});
}

std::shared_ptr<ZvWordThread> ZvPPTElement::makePageThread() const
{
    return std::make_shared<ZvPPTThread>();
}

namespace {

ElementKind presentationKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_PPT};
    kind.fromXml = [](const pt::wptree &node, int) { return withInit(std::make_shared<ZvPPTElement>(node)); };
    kind.fromFile = [](const std::wstring &path, int) { return withInit(std::make_shared<ZvPPTElement>(path)); };
    kind.copy = copyIf<ZvPPTElement>;
    return kind;
}

const ElementKindRegistration registration(presentationKind());

} // namespace
