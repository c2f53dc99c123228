#pragma once

#include <QStringList>

#include <string>

// The picture size of a network stream (RTSP, HLS and other URLs), asked of the ffprobe
// program: found in the program folder, then on PATH, and tested once per process. Runs
// on the calling thread for up to 7 + 5 seconds.

// 0 with width and height (each at least 1), else -1 with both 0. udp chooses the RTSP
// transport. Only network URLs are probed.
int probeStreamUrl(const char *url, int *width, int *height, bool udp);
int ProbeStreamSize(const char *url, int *width, int *height, bool udp);

// ffprobe's arguments for the size of the first video stream of url.
QStringList buildProbeArguments(const std::string &url, bool udp);
// "W,H" on the first line of ffprobe's output (blanks around the numbers allowed, a third
// value ignored). False unless both are at least 1.
bool parseProbeSize(const std::string &output, int &width, int &height);
// The second command's output: one value per line; the first two whole numbers are the
// width and the height.
bool parseProbeLines(const std::string &output, int &width, int &height);
// Network schemes that a stream may use.
bool isStreamUrl(const std::string &url);
