#pragma once

#include <QString>

// A play length in milliseconds as the play-list editor shows it, "hh:mm:ss:zzz"
// (90500 ms is "00:01:30:500"). Empty for a length that is no time of day: 24 hours or
// more, or below 0.
QString playTimeText(int ms);
