#pragma once

// A point in canvas units: x to the right, y downwards.
struct ZvPoint
{
    double x = 0;
    double y = 0;
};

inline bool operator==(const ZvPoint &a, const ZvPoint &b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const ZvPoint &a, const ZvPoint &b) { return !(a == b); }

// The four corners of a (possibly rotated) rectangle, in outline order. Unrotated:
// 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; 0 to 1 is the top edge.
struct ZVRectangle
{
    ZvPoint corners[4];

    ZvPoint &operator[](int i) { return corners[i]; }
    const ZvPoint &operator[](int i) const { return corners[i]; }
};

inline bool operator==(const ZVRectangle &a, const ZVRectangle &b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}
inline bool operator!=(const ZVRectangle &a, const ZVRectangle &b) { return !(a == b); }
