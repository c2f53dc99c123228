#include "app/common/streamurl.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

std::string lowered(std::string text)
{
    // tolower is undefined for negative char values, which UTF-8 bytes above 127 can be, hence the
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool allDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool validFileRest(const std::string &rest)
{
    // Only a colon in second place marks a drive: "/home/a" and "C:/a" pass, "C:a" and "C:" fail.
    if (rest.size() < 2 || rest[1] != ':') return true;
    return rest.size() >= 3 && std::isalpha(static_cast<unsigned char>(rest[0])) && (rest[2] == '\\' || rest[2] == '/');
}

bool isAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Four dot-separated groups of one to three digits; then each must be at most 255.
bool dottedAddress(const std::string &host, bool &inRange)
{
    inRange = true;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = part < 3 ? host.find('.', start) : host.size();
        if (dot == std::string::npos) return false;
        const std::string number = host.substr(start, dot - start);
        if (number.empty() || number.size() > 3 || !allDigits(number)) return false;
        if (std::stoi(number) > 255) inRange = false;
        start = dot + 1;
    }
    return true;
}

bool validHost(const std::string &host)
{
    bool inRange = false;
    if (dottedAddress(host, inRange)) return inRange;
    if (host == "localhost") return true;
    // front and back need a host that is not empty, which the caller has checked.
    if (!isAlnum(host.front()) || !isAlnum(host.back())) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return isAlnum(c) || c == '-' || c == '.'; });
}

} // namespace

bool isValidStreamUrl(const std::string &url)
{
    if (url.size() < 8) return false;
    static const std::array<const char *, 10> schemes = {"rtsp://", "rtmp://", "http://", "https://", "udp://",
                                                         "tcp://",  "file://", "srt://",  "rtp://",   "srtp://"};
    const std::string lower = lowered(url);
    const char *scheme = nullptr;
    for (const char *candidate : schemes)
        if (lower.compare(0, std::char_traits<char>::length(candidate), candidate) == 0) scheme = candidate;
    if (!scheme) return false;
    const std::string rest = url.substr(url.find("://") + 3);
    if (rest.empty()) return false;
    // Comes before the character test, as a file path may hold spaces and backslashes.
    if (std::string(scheme) == "file://") return validFileRest(rest);
    if (rest.find_first_of(" <>\"{}|\\^[]`") != std::string::npos) return false;
    std::string host = rest.substr(0, rest.find('/'));
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        // In "user:pw@cam" the port would be "pw@cam", which fails the digit test.
        const std::string port = host.substr(colon + 1);
        if (!allDigits(port) || port.size() > 9) return false;
        // Nine digits at most fit a 32-bit long.
        const long value = std::stol(port);
        if (value < 1 || value > 65535) return false;
        host = host.substr(0, colon);
    }
    if (host.empty()) return false;
    return validHost(host);
}
