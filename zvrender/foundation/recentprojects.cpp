/*
 * Keeps the list of saved projects in a process-wide cache backed by an XML file. Public functions
 * take the mutex and then call the Locked helpers, which expect it to be held; the mutex is not
 * recursive, so a helper must not call back into a public function. Changes go to the cache first
 * and then rewrite the whole file from it. loadRecentProjects builds the display records from a
 * copy of the entries, adding what the file system says about each project.
 */
#include "recentprojects.h"

#include "workspacefolders.h"
#include "xmlfile.h"
#include "xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace pt = boost::property_tree;

namespace {

std::mutex &cacheMutex()
{
    static std::mutex m;
    return m;
}

std::list<ProjectListEntry> &recentProjectCache()
{
    static std::list<ProjectListEntry> cache;
    return cache;
}

std::wstring listFilePath() { return dataRoot() + L"config/projectlist.xml"; }

// The list file the cache holds: another data root has a list of its own.
std::wstring &cacheSource()
{
    static std::wstring source;
    return source;
}

bool pathExists(const std::wstring &path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

// With the mutex held.
void fillCacheLocked()
{
    std::list<ProjectListEntry> &cache = recentProjectCache();
    const std::wstring file = listFilePath();
    // When the data root changes, the old entries are dropped so that they are never written into
    // the new root's list.
    if (cacheSource() != file) {
        cache.clear();
        cacheSource() = file;
    }
    // Empty stands for unread, so a list that is really empty is read from the file again on each
    // call.
    if (!cache.empty()) return;
    pt::wptree tree;
    if (!pathExists(file) || !readXmlUtf8(file, tree)) return;
    const auto projects = tree.get_child_optional(L"projects");
    if (!projects) return;
    for (const auto &child : *projects) {
        if (child.first != L"proj") continue;
        ProjectListEntry entry{child.second.data(), xmlAttrText(child.second, L"thumbnail", L"")};
        // Projects whose file is gone stay out of the cache, and so vanish from the list file at
        // the next write.
        if (pathExists(entry.path)) cache.push_back(entry);
    }
}

bool writeLocked()
{
    pt::wptree tree;
    pt::wptree &projects = tree.add_child(L"projects", pt::wptree());
    for (const ProjectListEntry &entry : recentProjectCache()) {
        pt::wptree &node = projects.add(L"proj", entry.path);
        xmlPutText(node, L"thumbnail", entry.thumbnail);
    }
    return writeXmlUtf8(listFilePath(), tree);
}

bool removeEntryLocked(const std::wstring &path)
{
    fillCacheLocked();
    std::list<ProjectListEntry> &cache = recentProjectCache();
    const auto it = std::find_if(cache.begin(), cache.end(), [&](const ProjectListEntry &e) { return e.path == path; });
    if (it == cache.end()) return false;
    cache.erase(it);
    writeLocked();
    return true;
}

} // namespace

void readProjectList(std::list<ProjectListEntry> &out)
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    fillCacheLocked();
    out.insert(out.end(), recentProjectCache().begin(), recentProjectCache().end());
}

bool writeProjectList()
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    return writeLocked();
}

void updateProjectListEntry(const std::wstring &path, const std::wstring &thumbnail)
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    // Filled first: writing an unread cache would wipe every other entry from the file.
    fillCacheLocked();
    std::list<ProjectListEntry> &cache = recentProjectCache();
    const auto it = std::find_if(cache.begin(), cache.end(), [&](const ProjectListEntry &e) { return e.path == path; });
    if (it != cache.end()) {
        // An unchanged thumbnail saves a rewrite of the file.
        if (it->thumbnail == thumbnail) return;
        it->thumbnail = thumbnail;
    } else {
        // Only a new path goes to the front; a known one keeps its place.
        cache.push_front({path, thumbnail});
    }
    writeLocked();
}

void removeProjectListEntry(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(cacheMutex());
    removeEntryLocked(path);
}

bool removeProject(const std::wstring &path, std::string *error)
{
    // The entry goes first, so a project whose file cannot be deleted is still off the list.
    removeProjectListEntry(path);
    std::error_code ec;
    const std::filesystem::path p(path);
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // existing and gets deleted.
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
    if (std::filesystem::remove(p, ec)) return true;
    // remove can return false without an error code when the file vanished after the check, hence
    // the fixed text.
    if (error) *error = ec ? ec.message() : std::string("the file could not be deleted");
    return false;
}

void loadRecentProjects(std::vector<RecentProjectRecord> &out)
{
    out.clear();
    std::list<ProjectListEntry> entries;
    // Works on a copy, so the mutex is free again before the slower file queries and sorting.
    readProjectList(entries);
    for (const ProjectListEntry &entry : entries) {
        const QFileInfo info(QString::fromStdWString(entry.path));
        // The cache was checked only when it was filled; a project may have been deleted since.
        if (!info.exists()) continue;
        RecentProjectRecord record;
        const size_t slash = entry.path.rfind(L'/');
        // "/home/a/show.x" gives "show.x"; a path without a slash is its own name.
        record.name = slash == std::wstring::npos ? entry.path : entry.path.substr(slash + 1);
        record.path = entry.path;
        const QDateTime modified = info.lastModified();
        record.time = modified.toSecsSinceEpoch();
        record.date = modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")).toStdWString();
        record.thumbnail = entry.thumbnail;
        out.push_back(record);
    }
    // Times are whole seconds, so ties are possible; the stable sort leaves those in list order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RecentProjectRecord &a, const RecentProjectRecord &b) { return a.time > b.time; });
}

std::list<ProjectListEntry> recentProjectCacheSnapshot()
{
    // Does not read the file, so the copy is empty until another call has filled the cache.
    std::lock_guard<std::mutex> lock(cacheMutex());
    return recentProjectCache();
}
