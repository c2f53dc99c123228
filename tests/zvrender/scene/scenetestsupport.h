#pragma once

// Helpers shared by the scene tests.

#include "zvrender/foundation/zvrectangle.h"

#include <boost/property_tree/ptree.hpp>

#include <QString>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const ZvPoint &p, std::ostream *os) { *os << '(' << p.x << ", " << p.y << ')'; }

namespace scenetest {

// A file below tests/zvrender/scene/data of the source tree.
QString dataFile(const QString &name);

// Parses XML text into a wide tree (fails the test on a parse error).
boost::property_tree::wptree parseXml(const std::string &utf8);

// The corners as a sorted list, to compare positions regardless of slot order.
inline std::vector<std::pair<double, double>> sortedCorners(const ZVRectangle &q)
{
    std::vector<std::pair<double, double>> v;
    for (const ZvPoint &p : q.corners) v.emplace_back(p.x, p.y);
    std::sort(v.begin(), v.end());
    return v;
}

inline ZVRectangle quad(ZvPoint a, ZvPoint b, ZvPoint c, ZvPoint d)
{
    ZVRectangle q;
    q[0] = a;
    q[1] = b;
    q[2] = c;
    q[3] = d;
    return q;
}

} // namespace scenetest
