/*
 * Holds a caption's look as plain fields and moves it between records, XML nodes and the text
 * measurer. A new record starts with a prompt in the engine's language; read() replaces it, and
 * every other field, from a node, and write() puts the same attributes back. Only Text has a
 * mutex, so getText() and setText() are the way to it even inside this class, while the other
 * fields are used without a lock. measureText() works from the current font and text, so its sizes
 * are out of date once either changes.
 */
#include "elements/subtitleelementattri.h"

#include "element/elementxml.h"
#include "foundation/statictables.h"
#include "foundation/xmlvalues.h"
#include "imaging/gdiptextcanvas.h"

#include <boost/property_tree/ptree.hpp>

#include <memory>

namespace pt = boost::property_tree;

namespace {

// The language is read once, when a record is made, so a later change of language leaves existing
// captions' text alone. A code other than 0, 4 and 7 gets the English prompt.
std::wstring newCaptionText()
{
    switch (engineLanguage.load()) {
    case 0:
        return L"请输入内容";
    case 4:
        return L"Vui lòng nhập nội dung";
    case 7:
        return L"내용을 입력하세요";
    default:
        return L"Please enter content";
    }
}

} // namespace

SubtitleElementAttri::SubtitleElementAttri() : Text(newCaptionText()) {}

// A record with a mutex cannot be assigned as a whole, so the fields are copied one by one; a
// field added to the class needs a line here as well as in read() and write().
void SubtitleElementAttri::copyFrom(const SubtitleElementAttri &other)
{
    if (&other == this) return;
    FontFamily = other.FontFamily;
    FontSize = other.FontSize;
    IsBold = other.IsBold;
    IsItalic = other.IsItalic;
    Underline = other.Underline;
    HAlign = other.HAlign;
    VAlign = other.VAlign;
    DisplayMode = other.DisplayMode;
    Speed = other.Speed;
    Interval = other.Interval;
    StayTimes = other.StayTimes;
    FontColor = other.FontColor;
    BgColor = other.BgColor;
    effect = other.effect;
    width = other.width;
    height = other.height;
    m_nTextWidth = other.m_nTextWidth;
    m_nTextHeight = other.m_nTextHeight;
    m_nFontColorAlpha = other.m_nFontColorAlpha;
    m_nBgColorAlpha = other.m_nBgColorAlpha;
    // getText() has released the other record's mutex before setText() takes this one's, so two
    // records copying from each other cannot deadlock.
    setText(other.getText());
}

std::wstring SubtitleElementAttri::getText() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return Text;
}

void SubtitleElementAttri::setText(const std::wstring &text)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    Text = text;
}

void SubtitleElementAttri::read(const pt::wptree &node)
{
    Interval = xmlAttrInt(node, L"Interval", 0);
    // Without the attribute this becomes 0, whereas a record that was never read starts at 100.
    StayTimes = xmlAttrInt(node, L"StayTimes", 0);
    Speed = xmlAttrInt(node, L"Speed", 1);
    effect = xmlAttrInt(node, L"effect", 0);
    width = xmlAttrInt(node, L"width", -1);
    height = xmlAttrInt(node, L"height", -1);
    FontSize = xmlAttrInt(node, L"FontSize", 40);
    HAlign = xmlAttrInt(node, L"HAlign", 0);
    VAlign = xmlAttrInt(node, L"VAlign", 0);
    DisplayMode = xmlAttrInt(node, L"DisplayMode", 0);
    IsBold = xmlAttrTrueFalse(node, L"IsBold", false);
    IsItalic = xmlAttrTrueFalse(node, L"IsItalic", false);
    Underline = xmlAttrTrueFalse(node, L"Underline", false);
    FontFamily = xmlAttrText(node, L"FontFamily", L"宋体");
    FontColor = xmlAttrText(node, L"FontColor", L"#FFFFFF");
    BgColor = xmlAttrText(node, L"BgColor", L"#FFFFFF");
    setText(xmlAttrText(node, L"Text", L"请输入内容"));
    m_nTextWidth = xmlAttrInt(node, L"m_nTextWidth", -1);
    m_nTextHeight = xmlAttrInt(node, L"m_nTextHeight", -1);
    m_nFontColorAlpha = static_cast<uint16_t>(xmlAttrInt(node, L"m_nFontColorAlpha", 255));
    m_nBgColorAlpha = static_cast<uint16_t>(xmlAttrInt(node, L"m_nBgColorAlpha", 0));
}

void SubtitleElementAttri::write(pt::wptree &node) const
{
    xmlPutInt(node, L"Interval", Interval);
    xmlPutInt(node, L"StayTimes", StayTimes);
    xmlPutInt(node, L"Speed", Speed);
    xmlPutInt(node, L"effect", effect);
    xmlPutInt(node, L"width", width);
    xmlPutInt(node, L"height", height);
    xmlPutInt(node, L"FontSize", FontSize);
    xmlPutInt(node, L"HAlign", HAlign);
    xmlPutInt(node, L"VAlign", VAlign);
    xmlPutInt(node, L"DisplayMode", DisplayMode);
    xmlPutTrueFalse(node, L"IsBold", IsBold);
    xmlPutTrueFalse(node, L"IsItalic", IsItalic);
    xmlPutTrueFalse(node, L"Underline", Underline);
    xmlPutText(node, L"FontFamily", FontFamily);
    xmlPutText(node, L"FontColor", FontColor);
    xmlPutText(node, L"BgColor", BgColor);
    xmlPutText(node, L"Text", getText());
    xmlPutInt(node, L"m_nTextWidth", m_nTextWidth);
    xmlPutInt(node, L"m_nTextHeight", m_nTextHeight);
    xmlPutInt(node, L"m_nFontColorAlpha", m_nFontColorAlpha);
    xmlPutInt(node, L"m_nBgColorAlpha", m_nBgColorAlpha);
}

int SubtitleElementAttri::measureText()
{
    const std::unique_ptr<GdipTextCanvas> canvas = GdipTextCanvas::makeDefault();
    canvas->setFont(FontFamily, FontSize, IsBold, IsItalic, Underline);
    int textWidth = 0, textHeight = 0;
    const int lineHeight = canvas->measureText(getText(), textWidth, textHeight);
    m_nTextWidth = textWidth;
    m_nTextHeight = textHeight;
    // Mode 0 ties the box to the text: a text measured at 300 x 50 sets width to 300 and height to
    // 50. In other modes both keep their values.
    if (DisplayMode == 0) {
        width = textWidth;
        height = textHeight;
    }
    return lineHeight;
}
