#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The strip of sheet pictures that the office converter lays one after the other along
// the split direction (0: one below the other, else one beside the other), cut into
// output pages of one size: which page covers which rows (or columns) of which pictures,
// and the page's pixels on the background colour.
class ExcelStrip
{
public:
    using Sizes = std::vector<std::pair<int, int>>; // width, height of each picture

    struct Page
    {
        std::shared_ptr<uint8_t> pixels; // width x height x 4 bytes, B, G, R, A
        int width = 0;
        int height = 0;
    };

    // Output pages that cover extent: extent / pageExtent rounded up; 0 without either.
    static int pageCount(long long extent, int pageExtent);

    // Composes output page `page` (from 0) of outputWidth x outputHeight on backColor
    // (0xAARRGGBB). open(i) gives picture i (null when it cannot be read). False when the
    // page starts beyond the strip, a picture it needs cannot be read, or the page is
    // larger than any texture. A page that starts exactly at the strip's end is all
    // background; the part of a page past the end is background too.
    static bool compose(const Sizes &sizes, int direction, int outputWidth, int outputHeight, uint32_t backColor,
                        int page, const std::function<QImage(int)> &open, Page &out);

    // Inverts blue, green and red of every pixel; alpha stays.
    static void invertColours(uint8_t *pixels, int width, int height);
};
