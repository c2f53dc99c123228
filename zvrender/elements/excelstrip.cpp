/*
 * Treats a list of pictures as one long strip, stacked downwards or side by side, and cuts
 * fixed-size pages out of it. The start of a page is found from the recorded picture sizes alone,
 * and just the pictures from there to the page's end are opened. Colour inversion works in place
 * on 4-byte pixels.
 */
#include "elements/excelstrip.h"

#include "elements/officereply.h"
#include "foundation/picturesizelimit.h"

#include <algorithm>
#include <cstring>

// Rounds up: an extent of 2500 on pages of 1080 gives 3579 / 1080, so 3 pages.
int ExcelStrip::pageCount(long long extent, int pageExtent)
{
    if (extent <= 0 || pageExtent <= 0) return 0;
    // Bounded like a converter's page count: the count sizes loops and lists.
    return int(std::min<long long>((extent + pageExtent - 1) / pageExtent, OfficeReply::kMaxPages));
}

bool ExcelStrip::compose(const Sizes &sizes, int direction, int outputWidth, int outputHeight, uint32_t backColor,
                         int page, const std::function<QImage(int)> &open, Page &out)
{
    out = Page();
    if (sizes.empty() || page < 0 || outputWidth <= 0 || outputHeight <= 0) return false;
    if (!pictureSizeFits(outputWidth, outputHeight)) return false;
    const bool rows = direction == 0;
    const int pageExtent = rows ? outputHeight : outputWidth;
    const auto extentOf = [rows](const std::pair<int, int> &size) {
        return static_cast<long long>(rows ? size.second : size.first);
    };

    // The picture that holds the page's first row (column), and the offset in it.
    const long long start = static_cast<long long>(page) * pageExtent;
    // With heights of 700 and 900 and pages of 1080, page 1 starts at 1080: the first picture is
    // passed, and the page begins 380 rows into the second.
    size_t image = 0;
    long long passed = 0;
    while (image < sizes.size() && passed + extentOf(sizes[image]) <= start) passed += extentOf(sizes[image++]);
    if (image == sizes.size() && start > passed) return false;
    long long within = start - passed;

    const size_t pixels = size_t(outputWidth) * size_t(outputHeight);
    std::shared_ptr<uint8_t> bytes(new uint8_t[pixels * 4], std::default_delete<uint8_t[]>());
    uint32_t *words = reinterpret_cast<uint32_t *>(bytes.get());
    std::fill(words, words + pixels, backColor);

    int filled = 0;
    for (; image < sizes.size() && filled < pageExtent; ++image, within = 0) {
        const QImage picture = open(int(image));
        // One unreadable picture fails the whole page, and out stays empty because it is filled at
        // the very end.
        if (picture.isNull()) return false;
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        // The picture as it is now, should it differ from the size recorded for it.
        const int pictureExtent = rows ? argb.height() : argb.width();
        // A picture too large across the strip is cut off, not scaled; a smaller one leaves
        // backColor beside it.
        const int across = std::min(rows ? outputWidth : outputHeight, rows ? argb.width() : argb.height());
        const int count = int(std::min<long long>(std::max<long long>(pictureExtent - within, 0), pageExtent - filled));
        if (rows) {
            for (int i = 0; i < count; ++i)
                std::memcpy(bytes.get() + size_t(filled + i) * outputWidth * 4, argb.constScanLine(int(within) + i),
                            size_t(across) * 4);
        } else if (count > 0) {
            for (int y = 0; y < across; ++y)
                std::memcpy(bytes.get() + (size_t(y) * outputWidth + filled) * 4, argb.constScanLine(y) + within * 4,
                            size_t(count) * 4);
        }
        // Moves on by the recorded extent, not by what was copied, so later pictures keep their
        // places. If a picture recorded with 900 rows now has 850 and within is 380, 470 rows are
        // copied, filled grows by 520 and 50 rows stay backColor.
        filled += int(std::min<long long>(extentOf(sizes[image]) - within, pageExtent - filled));
    }
    out.pixels = std::move(bytes);
    out.width = outputWidth;
    out.height = outputHeight;
    return true;
}

void ExcelStrip::invertColours(uint8_t *pixels, int width, int height)
{
    // The fourth byte of each pixel, its alpha, is left alone; a second call restores the colours.
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 0] = uint8_t(~pixels[i * 4 + 0]);
        pixels[i * 4 + 1] = uint8_t(~pixels[i * 4 + 1]);
        pixels[i * 4 + 2] = uint8_t(~pixels[i * 4 + 2]);
    }
}
