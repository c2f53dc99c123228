#pragma once

// Bounds on what one conversion renders, whatever the document claims. A document
// with more pages is converted up to the page limit and reported with that count, so
// that the caller's cache finds every page it was told of.
namespace conversionlimits {
constexpr int kMaxPages = 1000;
// Longest side and largest area of one page picture in pixels; a larger page is
// skipped with a log line.
constexpr int kMaxSide = 16384;
constexpr long long kMaxArea = 8192LL * 8192LL;

inline bool pictureSizeAllowed(int width, int height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide
           && (long long)width * height <= kMaxArea;
}
} // namespace conversionlimits
