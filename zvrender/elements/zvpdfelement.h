#pragma once

#include "elements/zvwordelement.h"

// A PDF document (type 21): the Word element with another type code, converted with the
// PDF job whatever office suite the settings choose.
class ZvPDFElement : public ZvWordElement
{
public:
    explicit ZvPDFElement(const boost::property_tree::wptree &node);
    explicit ZvPDFElement(const std::wstring &path);
    explicit ZvPDFElement(const std::shared_ptr<ZvPDFElement> &other);

    bool convertDocument() override;

protected:
    const wchar_t *iconName() const override { return L"pdf.png"; }
};
