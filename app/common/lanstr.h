#pragma once

#include <QString>

// Every visible text of the canvases and boxes, translated in the context "LanStr".
QString lanStr(const char *text);
