/*
 * Copies a clock's look between records and fills it from an XML node, each field with its own
 * fallback.
 */
#include "elements/timeelementattri.h"

#include "element/elementxml.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

void TimeElementAttri::copyFrom(const TimeElementAttri &other)
{
    // With no mutex in the class, plain assignment copies every field, later additions included.
    if (&other != this) *this = other;
}

// The fallbacks differ from the values of a record that was never read: without attributes the
// font colour is 0x00FFFFFF instead of 0xFFFFFFFF, and bold, italic, underline, m_IsDisplay_1,
// m_IsDisplay_3 and m_IsDisplay_4 are off instead of on.
void TimeElementAttri::read(const pt::wptree &node)
{
    m_FixText = xmlAttrText(node, L"m_FixText", std::wstring());
    m_DayFmt = xmlAttrInt(node, L"m_DayFmt", 0);
    m_nFont = xmlAttrText(node, L"m_nFont", L"宋体");
    m_nFontSize = xmlAttrInt(node, L"m_nFontSize", 40);
    m_bBold = xmlAttrTrueFalse(node, L"m_bBold", false);
    m_bItalic = xmlAttrTrueFalse(node, L"m_bItalic", false);
    m_bUnderline = xmlAttrTrueFalse(node, L"m_bUnderline", false);
    m_nFontColor = xmlAttrUInt32(node, L"m_nFontColor", 0x00FFFFFF);
    m_nBackGroundColor = xmlAttrUInt32(node, L"m_nBackGroundColor", 0);
    m_positiveTE = xmlAttrInt(node, L"m_positiveTE", 0);
    m_date = xmlAttrInt(node, L"m_date", 0);
    m_hours = xmlAttrInt(node, L"m_hours", 0);
    m_minutes = xmlAttrInt(node, L"m_minutes", 0);
    m_seconds = xmlAttrInt(node, L"m_seconds", 0);
    m_IsDisplay_0 = xmlAttrTrueFalse(node, L"m_IsDisplay_0", true);
    m_IsDisplay_1 = xmlAttrTrueFalse(node, L"m_IsDisplay_1", false);
    m_IsDisplay_2 = xmlAttrTrueFalse(node, L"m_IsDisplay_2", true);
    m_IsDisplay_3 = xmlAttrTrueFalse(node, L"m_IsDisplay_3", false);
    m_IsDisplay_4 = xmlAttrTrueFalse(node, L"m_IsDisplay_4", false);
    m_IsDisplay_5 = xmlAttrTrueFalse(node, L"m_IsDisplay_5", true);
}
