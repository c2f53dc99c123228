/*
 * Finds a picture by its path and by the identity of the file behind it. m_used owns the entries,
 * m_byPath points into it and m_bytes is the sum of their weights, so the three must change
 * together under the lock. A miss encodes with the lock released and takes it again to store the
 * result.
 */
#include "webpthumbnailcache.h"

#include <QFile>

WebpThumbnailCache &WebpThumbnailCache::instance()
{
    static WebpThumbnailCache cache;
    return cache;
}

FileIdentity WebpThumbnailCache::identify(const QString &path)
{
    return FileIdentity::of(QFile::encodeName(path).toStdString());
}

WebpThumbnail WebpThumbnailCache::get(const QString &path, WebpThumbnail (*encode)(const QString &path))
{
    // What cannot be looked at is not cached.
    const FileIdentity identity = identify(path);
    if (!identity.exists) return encode(path);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_byPath.find(path);
        if (found != m_byPath.end()) {
            if (found->second->identity == identity) {
                // Moving the list node keeps its iterator valid, so m_byPath needs no update.
                m_used.splice(m_used.begin(), m_used, found->second);
                return found->second->picture;
            }
            // The file is no longer the same: its weight comes off while the entry still exists.
            m_bytes -= weight(*found->second);
            m_used.erase(found->second);
            m_byPath.erase(found);
        }
    }
    const WebpThumbnail picture = encode(path);
    // A file that changed while it was read may hold either picture: it is not kept.
    if (picture.base64.isEmpty() || identify(path) != identity) return picture;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_byPath.count(path)) return picture; // another thread stored it meanwhile
    m_used.push_front(Entry{path, identity, picture});
    m_byPath.emplace(path, m_used.begin());
    m_bytes += weight(m_used.front());
    evictOverBounds();
    return picture;
}

void WebpThumbnailCache::evictOverBounds()
{
    // The newest entry stands at the front and goes last, but it goes too when it alone weighs
    // more than kMaxBytes; get returns its own copy.
    while (!m_used.empty() && (int(m_used.size()) > kMaxEntries || m_bytes > kMaxBytes)) {
        m_bytes -= weight(m_used.back());
        m_byPath.erase(m_used.back().path);
        m_used.pop_back();
    }
}

int WebpThumbnailCache::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_used.size());
}

void WebpThumbnailCache::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_used.clear();
    m_byPath.clear();
    m_bytes = 0;
}
