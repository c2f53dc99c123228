#pragma once

#include "foundation/fileidentity.h"

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The picture a peer's project copy names for the project: the library's thumbnails
// composed into one WebP file. Every controller that logs in or asks for the copy gets
// it, and making it cost the GUI thread an 800 x 600 composition and two encodings each
// time; it is made again only when the list of pictures or one of their files changed,
// or when the file is no longer the one made last.
//
// Threads: any; one lock, held while the picture is made.
class PeerPicture
{
public:
    // Makes target from sources with make (true when it wrote the file), unless target
    // already holds the picture of these sources. False when there is nothing to show.
    bool update(const std::list<std::wstring> &sources, const std::wstring &target,
                const std::function<bool(const std::wstring &target)> &make);

private:
    using Files = std::vector<std::pair<std::wstring, FileIdentity>>;
    static Files identify(const std::wstring &target, const std::list<std::wstring> &sources);

    std::mutex m_mutex;
    Files m_made; // the target right after it was made, then the sources it was made of
};
