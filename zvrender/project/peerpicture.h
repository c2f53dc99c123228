#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <string>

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
    // The path with its file's device, inode, size and change time ("-" when missing).
    static std::string identity(const std::wstring &path);

    std::mutex m_mutex;
    std::string m_sources;
    std::string m_made; // the target's identity right after it was made
};
