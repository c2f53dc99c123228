#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <mutex>
#include <string>

// The look of a caption. A caption keeps two: one in force, one being edited; readers
// take the one in force without a lock, and only the text is guarded.
class SubtitleElementAttri
{
public:
    SubtitleElementAttri();                  // a new caption's values, text by language
    SubtitleElementAttri(const SubtitleElementAttri &) = delete;
    SubtitleElementAttri &operator=(const SubtitleElementAttri &) = delete;

    void copyFrom(const SubtitleElementAttri &other);
    std::wstring getText() const;
    void setText(const std::wstring &text);

    // The record's attributes of a caption node; missing ones take the file defaults.
    void read(const boost::property_tree::wptree &node);
    // Writes the record's attributes in file order.
    void write(boost::property_tree::wptree &node) const;
    // Measures Text in the record's font into m_nTextWidth and m_nTextHeight; with
    // DisplayMode 0 the box follows. Returns the font's line height in pixels.
    int measureText();

    std::wstring FontFamily = L"宋体";
    int FontSize = 40;
    bool IsBold = false;
    bool IsItalic = false;
    bool Underline = false;
    int HAlign = 0;
    int VAlign = 0;
    int DisplayMode = 0;
    int Speed = 1;
    int Interval = 0;
    int StayTimes = 100;
    std::wstring FontColor = L"#FFFFFF";
    std::wstring BgColor = L"#FFFFFF";
    int effect = 0;
    int width = -1;
    int height = -1;
    int m_nTextWidth = -1;
    int m_nTextHeight = -1;
    uint16_t m_nFontColorAlpha = 255;
    uint16_t m_nBgColorAlpha = 0;

private:
    mutable std::mutex m_textMutex;
    std::wstring Text;
};
