/*
 * Decides whether a composed picture is still current by comparing file identities recorded after
 * the last making with fresh ones. The comparison includes the order of the sources, so reordering
 * them makes the picture again.
 */
#include "project/peerpicture.h"

#include "foundation/stringconversion.h"

PeerPicture::Files PeerPicture::identify(const std::wstring &target, const std::list<std::wstring> &sources)
{
    Files files;
    files.reserve(sources.size() + 1);
    files.emplace_back(target, FileIdentity::of(wideToUtf8(target)));
    for (const std::wstring &source : sources) files.emplace_back(source, FileIdentity::of(wideToUtf8(source)));
    return files;
}

bool PeerPicture::update(const std::list<std::wstring> &sources, const std::wstring &target,
                         const std::function<bool(const std::wstring &target)> &make)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_made.empty() && m_made.front().second.exists && identify(target, sources) == m_made) return true;
    // Forgotten before the attempt, so that after a failure the next call tries again.
    m_made.clear();
    if (!make(target)) return false;
    // Read after the making: the target is compared next time as it is now.
    m_made = identify(target, sources);
    return true;
}
