#include "project/peerpicture.h"

#include "foundation/stringconversion.h"

#include <sys/stat.h>

std::string PeerPicture::identity(const std::wstring &path)
{
    const std::string name = wideToUtf8(path);
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0) return name + '\n' + "-\n";
    // The change time moves with every write and every rename onto the path.
    return name + '\n' + std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' ' +
           std::to_string(info.st_size) + ' ' + std::to_string(info.st_ctim.tv_sec) + '.' +
           std::to_string(info.st_ctim.tv_nsec) + '\n';
}

bool PeerPicture::update(const std::list<std::wstring> &sources, const std::wstring &target,
                         const std::function<bool(const std::wstring &target)> &make)
{
    std::string now = identity(target);
    for (const std::wstring &source : sources) now += identity(source);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_made.empty() && now == m_sources && identity(target) == m_made) return true;
    m_sources.clear();
    m_made.clear();
    if (!make(target)) return false;
    // Read again: the target is part of what is compared next time, as it is now.
    m_made = identity(target);
    m_sources = m_made;
    for (const std::wstring &source : sources) m_sources += identity(source);
    return true;
}
