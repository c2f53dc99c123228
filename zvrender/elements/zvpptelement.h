#pragma once

#include "elements/zvdocumentelement.h"

// A PowerPoint presentation (type 20) shown slide by slide, the slides exported at the
// size the settings give. Its endless play runs over the cycle of its page workers.
class ZvPPTElement : public ZvDocumentElement
{
public:
    explicit ZvPPTElement(const boost::property_tree::wptree &node);
    explicit ZvPPTElement(const std::wstring &path);
    explicit ZvPPTElement(const std::shared_ptr<ZvPPTElement> &other);

    int getDuration(int index) const override;
    bool convertDocument() override;

protected:
    std::shared_ptr<ZvWordThread> makePageThread() const override;
    const wchar_t *iconName() const override { return L"ppt.png"; }
};
