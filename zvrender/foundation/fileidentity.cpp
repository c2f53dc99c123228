/*
 * Takes a path's identity from one stat call, which follows symbolic links. An empty path, a
 * failed stat or anything but a regular file gives the default value.
 */
#include "foundation/fileidentity.h"

#include <sys/stat.h>

FileIdentity FileIdentity::of(const std::string &nativePath)
{
    FileIdentity identity;
    struct stat info {};
    if (nativePath.empty() || ::stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return identity;
    identity.exists = true;
    identity.device = std::uint64_t(info.st_dev);
    identity.inode = std::uint64_t(info.st_ino);
    identity.bytes = std::int64_t(info.st_size);
    identity.changedNs = std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return identity;
}
