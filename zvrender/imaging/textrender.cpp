/*
 * Draws text in two passes: a default canvas measures it, then a canvas of the measured size plus
 * margins draws it. The out values start as null and 0 x 0 and are set last, so every early return
 * leaves them that way.
 */
#include "imaging/textrender.h"

#include "imaging/gdiptextcanvas.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace {
std::atomic<bool> textRenderingStarted{false};
}

void renderTextGdiPlus(const std::wstring &text, const std::wstring &fontFamily, int size, bool bold, bool italic,
                       unsigned int color, unsigned char *&pixels, int &width, int &height)
{
    pixels = nullptr;
    width = 0;
    height = 0;
    if (text.empty() || size <= 0) return;

    if (!textRenderingStarted.load()) {
        if (!startupGdiplus()) return;
        // Set only after a successful start, so a failed start is tried again by the next call.
        textRenderingStarted.store(true);
    }

    const std::wstring family = isFontFamilyInstalled(fontFamily) ? fontFamily : std::wstring(L"Arial");

    int textWidth = 0, textHeight = 0;
    {
        const std::unique_ptr<GdipTextCanvas> measuring = GdipTextCanvas::makeDefault();
        measuring->setFont(family, size, bold, italic, false);
        measuring->measureText(text, textWidth, textHeight);
    }

    // Size 24 gives 24 / 12 * 4 = 8, and size 20 gives 6.67, cut to 6. With 8, a text 100 wide
    // needs a canvas of 116.
    const int margin = static_cast<int>(size / 12.0f * 4);
    const long long wide = std::max(1LL, static_cast<long long>(textWidth) + 2LL * margin);
    const long long high = std::max(1LL, static_cast<long long>(textHeight) + 2LL * margin);
    // Keeps the byte count, four per pixel, within an int: at most 536870911 pixels pass.
    if (wide * high > std::numeric_limits<int>::max() / 4) return;

    GdipTextCanvas canvas(static_cast<int>(wide), static_cast<int>(high));
    if (!canvas.isValid()) return;
    canvas.clear();
    canvas.setFont(family, size, bold, italic, false);
    canvas.setColorRgba(static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                        static_cast<std::uint8_t>(color), 255);
    canvas.drawTextAt(text, margin, margin);

    unsigned char *buffer = new (std::nothrow) unsigned char[static_cast<size_t>(wide * high * 4)];
    if (!buffer) return;
    canvas.copyPixels(buffer);
    pixels = buffer;
    width = static_cast<int>(wide);
    height = static_cast<int>(high);
}
