#pragma once

#include <cstdint>
#include <string>

// Which file a path names now, as far as a cache needs to tell: its device, inode, size
// and change time. The change time moves with every write and every rename onto the
// path, also where a copy keeps the modification time. Only regular files exist here.
struct FileIdentity
{
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t bytes = -1, changedNs = 0;

    static FileIdentity of(const std::string &nativePath);
    bool operator==(const FileIdentity &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && bytes == other.bytes &&
               changedNs == other.changedNs;
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};
