#pragma once

#include "webpthumbnail.h"

#include "zvrender/foundation/fileidentity.h"

#include <QString>

#include <list>
#include <mutex>
#include <unordered_map>

// Picture files encoded for peers, kept while the file on disk stays the same one (its
// device, inode, size and change time). Every controller that logs in or asks for the
// project copy gets every thumbnail of the project, and each copy decoded and encoded
// them all again on the GUI thread, some 80 ms for a project of two programs.
//
// Bounded by entries and by the encoded text they hold, the least recently used going
// first. Threads: any; one lock, held while an entry is looked up or stored, not while
// a picture is encoded.
class WebpThumbnailCache
{
public:
    static constexpr int kMaxEntries = 1024;
    static constexpr qint64 kMaxBytes = 64ll << 20;

    static WebpThumbnailCache &instance();

    // The file's picture, encoded by encode on a miss; what could not be read or encoded
    // is not kept.
    WebpThumbnail get(const QString &path, WebpThumbnail (*encode)(const QString &path));
    int size() const;
    void clear();

private:
    struct Entry
    {
        QString path;
        FileIdentity identity;
        WebpThumbnail picture;
    };
    static FileIdentity identify(const QString &path);
    static qint64 weight(const Entry &entry) { return qint64(entry.picture.base64.size()) * 2 + entry.path.size() * 2; }
    void evictOverBounds();

    mutable std::mutex m_mutex;
    std::list<Entry> m_used; // the most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> m_byPath;
    qint64 m_bytes = 0;
};
