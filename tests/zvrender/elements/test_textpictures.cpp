// Clock and caption pictures hold their whole text: the picture is as large as the text
// measured in the element's font, and the text is drawn in that same font, also under
// the application font the main program sets (a list of families led by one that this
// machine may not have).
#include "zvrender/elements/clocktext.h"
#include "zvrender/elements/subtitleelementattri.h"
#include "zvrender/elements/timeelementattri.h"
#include "zvrender/elements/zvsubtitlethread.h"
#include "zvrender/elements/zvtimethread.h"
#include "zvrender/imaging/gdiptextcanvas.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application font of the main program for the life of one test.
class ProgramFont
{
public:
    ProgramFont() : m_saved(QApplication::font())
    {
        QFont font;
        font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC")});
        font.setPixelSize(14);
        QApplication::setFont(font);
    }
    ~ProgramFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

// Columns holding a pixel of the text's colour (B, G, R, A bytes), from the first to
// the last; -1, -1 when there is none.
std::pair<int, int> inkColumns(const std::uint8_t *pixels, int width, int height, std::uint32_t textRgb)
{
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *p = pixels + (size_t(y) * width + x) * 4;
            const std::uint32_t rgb = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            if (rgb == textRgb && p[3] == 255) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// How wide the text's ink is when nothing cuts it: drawn with the same font on a
// surface far wider than any measure.
int wholeInkWidth(const std::wstring &text, const std::wstring &family, int size, bool bold, std::uint32_t textRgb)
{
    GdipTextCanvas canvas(4000, size * 3);
    canvas.setFont(family, size, bold, false, false);
    canvas.fill(0xFF000000);
    canvas.setColor(0xFF000000 | textRgb);
    canvas.drawTextAt(text, size, size / 2);
    const auto [first, last] = inkColumns(canvas.pixels(), canvas.width(), canvas.height(), textRgb);
    return first < 0 ? 0 : last - first + 1;
}

struct Case
{
    const wchar_t *family;
    int size;
    bool bold;
    const wchar_t *text;
};

const Case kCases[] = {
    {L"Microsoft YaHei UI", 40, false, L"04:34:22 Friday"},
    {L"DejaVu Sans", 40, false, L"04:09:47"},
    {L"DejaVu Sans", 64, true, L"Welcome everyone"},
    {L"宋体", 40, false, L"2024年3月1日 星期五 04:34:22"},
    {L"Liberation Serif", 30, false, L"Wednesday 23:59:59"},
    {L"Noto Sans CJK KR", 36, true, L"2024년 3월 1일 금요일"},
};

} // namespace

TEST(TextPictures, ClockPictureHoldsItsWholeText)
{
    ASSERT_TRUE(startupGdiplus());
    const ProgramFont program;
    for (const Case &c : kCases) {
        SCOPED_TRACE(QString::fromStdWString(std::wstring(c.family) + L" " + c.text).toStdString());
        TimeElementAttri record;
        record.m_nFont = c.family;
        record.m_nFontSize = c.size;
        record.m_bBold = c.bold;
        record.m_bItalic = false;
        record.m_bUnderline = false;
        record.m_nFontColor = 0xFFFFFFFF;
        record.m_nBackGroundColor = 0xFF000000;
        int width = 0, height = 0;
        measureClockText(record, c.text, width, height);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        std::vector<std::uint8_t> pixels(size_t(width) * height * 4);
        ZvTimeThread::drawPicture(record, c.text, width, height, pixels.data());
        const auto [first, last] = inkColumns(pixels.data(), width, height, 0xFFFFFF);
        ASSERT_GE(first, 0);
        // Glyphs placed at another sub-pixel offset may cover one column more or less.
        EXPECT_NEAR(last - first + 1, wholeInkWidth(c.text, c.family, c.size, c.bold, 0xFFFFFF), 2)
            << "the picture of " << width << " pixels cuts the text";
    }
}

TEST(TextPictures, CaptionPictureHoldsItsWholeText)
{
    ASSERT_TRUE(startupGdiplus());
    const ProgramFont program;
    for (const Case &c : kCases) {
        SCOPED_TRACE(QString::fromStdWString(std::wstring(c.family) + L" " + c.text).toStdString());
        SubtitleElementAttri record;
        record.setText(c.text);
        record.FontFamily = c.family;
        record.FontSize = c.size;
        record.IsBold = c.bold;
        record.IsItalic = false;
        record.Underline = false;
        record.DisplayMode = 0;
        record.effect = 0;
        record.HAlign = 1;
        record.VAlign = 1;
        record.FontColor = L"#FFFFFF";
        record.m_nFontColorAlpha = 255;
        record.BgColor = L"#000000";
        record.m_nBgColorAlpha = 255;
        record.measureText();
        ASSERT_GT(record.width, 0);
        ASSERT_GT(record.height, 0);
        std::vector<std::uint8_t> pixels(size_t(record.width) * record.height * 4);
        ZvSubtitleThread::drawPicture(record, c.text, record.width, record.height, pixels.data());
        const auto [first, last] = inkColumns(pixels.data(), record.width, record.height, 0xFFFFFF);
        ASSERT_GE(first, 0);
        EXPECT_NEAR(last - first + 1, wholeInkWidth(c.text, c.family, c.size, c.bold, 0xFFFFFF), 2)
            << "the picture of " << record.width << " pixels cuts the text";
    }
}
