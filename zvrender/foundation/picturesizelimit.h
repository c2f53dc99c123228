#pragma once

// The largest picture side the program makes a buffer or texture for. Widths and heights
// read from files or sent by peers are checked against it before they size memory: a
// larger picture is treated as unreadable. The graphics layer lowers it to the largest
// texture the device takes once a device exists.
int maxPictureSide();
void limitPictureSide(int deviceMaxTextureSize);
bool pictureSizeFits(long long width, long long height);
