#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class QPainter;

// Readies text drawing for the process (the text surfaces need the GUI application's
// font database). False, with the reason on standard output, when there is none.
bool startupGdiplus();

// True when an installed font family has that name.
bool isFontFamilyInstalled(const std::wstring &family);

// An anti-aliased text drawing surface over its own width x height 32-bit pixels.
// Use it from one thread at a time, after startupGdiplus.
class GdipTextCanvas
{
public:
    GdipTextCanvas(int width, int height);
    ~GdipTextCanvas();
    GdipTextCanvas(const GdipTextCanvas &) = delete;
    GdipTextCanvas &operator=(const GdipTextCanvas &) = delete;

    // The 1024 x 256 surface used for measuring.
    static std::unique_ptr<GdipTextCanvas> makeDefault();
    // A surface over width x height x 4 bytes (B, G, R, A, straight alpha) that the caller
    // made with new[]; the canvas owns them from now on and starts from their picture.
    static std::unique_ptr<GdipTextCanvas> attachBuffer(std::uint8_t *buffer, int width, int height);

    // False when the pixels could not be allocated (too large) or were released.
    bool isValid() const;
    int width() const;
    int height() const;

    // A family that is not installed falls back to the generic sans-serif family.
    void setFont(const std::wstring &family, int pixelSize, bool bold, bool italic, bool underline);
    // One line, unwrapped, rounded up to whole pixels; returns the font's line height.
    int measureText(const std::wstring &text, int &width, int &height) const;
    // Several lines (split at line feeds), unwrapped: the widest line and the lines'
    // height, rounded up. Returns the font's line height.
    int measureTextBlock(const std::wstring &text, int &width, int &height) const;
    // Fills the surface with transparent white (0x00ffffff).
    void clear();
    // Fills the whole surface with one colour, 0xAARRGGBB, replacing what was there.
    void fill(std::uint32_t argb);
    void setColor(std::uint32_t argb);
    void setColorRgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    std::uint32_t color() const { return m_color.rgba(); }
    // Draws with the current font and colour, the top-left of the line at (x, y).
    void drawTextAt(const std::wstring &text, double x, double y);
    // One unwrapped line inside the rectangle, clipped to it. Alignment codes: 1 centre,
    // 2 right (bottom), anything else left (top).
    void drawText(const std::wstring &text, int x, int y, int width, int height, int horizontalAlign,
                  int verticalAlign);

    // Lines (split at line feeds), unwrapped, each centred, the block centred in the
    // rectangle and clipped to it.
    void drawTextBlock(const std::wstring &text, int x, int y, int width, int height);

    // Copies width x height pixels, 4 bytes each in the order blue, green, red, alpha,
    // with straight (not premultiplied) alpha.
    void copyPixels(std::uint8_t *destination) const;
    // The canvas's own buffer holding the picture as drawn so far, in that byte form.
    std::uint8_t *pixels();

    void release();

private:
    QImage m_image;                      // premultiplied while drawing
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    QColor m_color = QColor(0, 0, 0, 255);
    std::shared_ptr<std::uint8_t> m_buffer; // array of width x height x 4 bytes
};
