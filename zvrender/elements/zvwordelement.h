#pragma once

#include "elements/zvdocumentelement.h"

// A Word document (type 18) shown page by page; the PDF element (type 21) derives from it.
class ZvWordElement : public ZvDocumentElement
{
public:
    ZvWordElement(const boost::property_tree::wptree &node, int type);
    ZvWordElement(const std::wstring &path, int type);
    explicit ZvWordElement(const std::shared_ptr<ZvWordElement> &other);

    bool convertDocument() override;

protected:
    std::shared_ptr<ZvWordThread> makePageThread() const override;
    const wchar_t *iconName() const override { return L"word.png"; }
};
