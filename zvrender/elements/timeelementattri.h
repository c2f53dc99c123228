#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <string>

// The look of a clock. A clock keeps two: one in force, one being edited.
class TimeElementAttri
{
public:
    void copyFrom(const TimeElementAttri &other);
    // The record's attributes of a clock node; missing ones take the file defaults.
    void read(const boost::property_tree::wptree &node);

    std::wstring m_nFont = L"宋体";
    int m_nFontSize = 40;
    bool m_IsDisplay_0 = true; // date
    bool m_IsDisplay_1 = true; // lunar date
    bool m_IsDisplay_2 = true; // time
    bool m_IsDisplay_3 = true; // week day
    bool m_IsDisplay_4 = true; // the editor's local-clock choice
    bool m_IsDisplay_5 = true; // single line
    std::wstring m_FixText;
    int m_DayFmt = 0;
    bool m_bUnderline = true;
    bool m_bItalic = true;
    bool m_bBold = true;
    int m_positiveTE = 0;
    int m_date = 0;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    uint32_t m_nBackGroundColor = 0;
    uint32_t m_nFontColor = 0xFFFFFFFF;
};
