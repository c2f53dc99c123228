#pragma once

#include <string>

// The addresses the live elements may open. A stream or device address comes from a
// project file, a dialog or a peer: only the network schemes of streams and the capture
// interfaces of this system are opened, and nothing that a program would read as an
// option (a leading "-") or that breaks out of quoting.

// rtsp, rtsps, rtmp, rtmps, http, https, srt or udp with a host; no quote, blank or
// control character; no leading "-". why (when given) says what is wrong.
bool isAllowedStreamAddress(const std::string &url, std::string *why = nullptr);

// The protocols a stream may use underneath (FFmpeg's protocol_whitelist): never files.
const char *streamProtocolWhitelist();

// The capture address of what a capture element stores: a full "avdevice://FORMAT:INPUT"
// as it is, otherwise a device name under "avdevice://v4l2:" (video) or
// "avdevice://pulse:" (sound).
std::string captureDeviceAddress(const std::string &stored, bool video);

// v4l2 with a node under /dev/, pulse or alsa with a name; lavfi only while stand-ins are
// allowed.
bool isAllowedCaptureAddress(const std::string &url, std::string *why = nullptr);

// Lets a generated source ("avdevice://lavfi:testsrc=...") stand in for a capture device,
// for tests and demonstrations on machines without one. Off unless switched on.
void setCaptureStandInsAllowed(bool allowed);
bool captureStandInsAllowed();
