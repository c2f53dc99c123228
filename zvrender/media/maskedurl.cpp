#include "media/maskedurl.h"

std::string maskedUrl(const std::string &url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const size_t hostStart = scheme + 3;
    const size_t at = url.find('@', hostStart);
    const size_t slash = url.find('/', hostStart);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return url;
    const size_t colon = url.find(':', hostStart);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}
