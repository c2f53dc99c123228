/*
 * Decides by string checks alone which stream and capture addresses may be opened; nothing is
 * resolved or connected here. The two checks test one rule after another, and the first that fails
 * stores its reason through fail and ends the check. captureDeviceAddress builds the form that
 * isAllowedCaptureAddress then judges by its interface. The only shared state is an atomic switch
 * that admits generated sources.
 */
#include "media/mediaaddress.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace {

std::atomic<bool> standInsAllowed{false};

bool fail(std::string *why, const char *text)
{
    if (why) *why = text;
    return false;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool hasUnsafeCharacter(const std::string &text, bool allowBlank)
{
    // The bytes are read as unsigned: as signed char, UTF-8 bytes above 0x7f would be negative,
    // fall below 0x20 and be refused as control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return true;
        if (c == ' ' && !allowBlank) return true;
    }
    return false;
}

const std::string kDevicePrefix = "avdevice://";

} // namespace

bool isAllowedStreamAddress(const std::string &url, std::string *why)
{
    if (url.empty()) return fail(why, "no address");
    if (url[0] == '-') return fail(why, "an address may not start with \"-\"");
    if (url.size() > 4096) return fail(why, "the address is too long");
    if (hasUnsafeCharacter(url, false)) return fail(why, "the address holds a quote, blank or control character");
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return fail(why, "not a network address");
    static const char *const schemes[] = {"rtsp", "rtsps", "rtmp", "rtmps", "http", "https", "srt", "udp"};
    const std::string scheme = lower(url.substr(0, colon));
    if (std::find_if(std::begin(schemes), std::end(schemes), [&](const char *s) { return scheme == s; }) ==
        std::end(schemes))
        return fail(why, "not a stream scheme (rtsp, rtmp, http, https, srt, udp)");
    const std::string rest = url.substr(colon + 3);
    const size_t end = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, end);
    // The last "@" ends the user part, so "user:pw@cam:554" gives the host "cam:554". A host part
    // that starts with ":" has a port but no name and is refused.
    const std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    if (host.empty() || host[0] == ':') return fail(why, "the address names no host");
    return true;
}

const char *streamProtocolWhitelist()
{
    return "rtsp,rtsps,rtmp,rtmps,rtmpt,rtmpts,rtp,srtp,http,https,httpproxy,tcp,udp,tls,crypto,srt";
}

std::string captureDeviceAddress(const std::string &stored, bool video)
{
    if (stored.compare(0, kDevicePrefix.size(), kDevicePrefix) == 0) return stored;
    return kDevicePrefix + (video ? "v4l2:" : "pulse:") + stored;
}

bool isAllowedCaptureAddress(const std::string &url, std::string *why)
{
    if (url.compare(0, kDevicePrefix.size(), kDevicePrefix) != 0) return fail(why, "not a capture address");
    if (url.size() > 4096) return fail(why, "the address is too long");
    const std::string rest = url.substr(kDevicePrefix.size());
    // Only the first colon separates the interface from the input, so "alsa:hw:0,0" splits into
    // "alsa" and "hw:0,0".
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) return fail(why, "the address names no capture interface");
    const std::string format = rest.substr(0, colon);
    const std::string input = rest.substr(colon + 1);
    if (input.empty()) return fail(why, "the address names no device");
    if (input[0] == '-') return fail(why, "a device name may not start with \"-\"");
    if (format == "v4l2") {
        // Refusing ".." keeps a path such as "/dev/../etc/x" from climbing back out of /dev/.
        if (input.compare(0, 5, "/dev/") != 0 || input.find("..") != std::string::npos ||
            hasUnsafeCharacter(input, false))
            return fail(why, "a video device is a node under /dev/");
        return true;
    }
    if (format == "pulse" || format == "alsa") {
        // Sound inputs are named by the sound server, blanks included.
        if (hasUnsafeCharacter(input, true)) return fail(why, "the device name holds a quote or control character");
        return true;
    }
    // fail returns false, so a bad source both sets the reason and refuses the address in one
    // expression.
    if (format == "lavfi" && standInsAllowed.load()) return !hasUnsafeCharacter(input, false) || fail(why, "bad source");
    return fail(why, "not a capture interface of this system (v4l2, pulse, alsa)");
}

void setCaptureStandInsAllowed(bool allowed)
{
    standInsAllowed.store(allowed);
}

bool captureStandInsAllowed()
{
    return standInsAllowed.load();
}
