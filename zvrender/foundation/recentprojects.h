#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The projects this installation has saved, kept in dataRoot + "config/projectlist.xml".
// One cache per process, filled from the file on first use and guarded by one mutex,
// since the project saver updates it on a pool thread while the GUI thread reads it.

struct ProjectListEntry
{
    std::wstring path;
    std::wstring thumbnail;
};

struct RecentProjectRecord
{
    std::wstring name;       // the part after the last "/"
    std::wstring path;
    std::wstring date;       // "yyyy-MM-dd  hh:mm:ss", local time
    std::wstring thumbnail;
    int64_t time = 0;        // modification time, seconds since 1970 (UTC)
};

// Fills the cache from the file when it is empty, then appends every entry to out.
void readProjectList(std::list<ProjectListEntry> &out);
// False when the file could not be written.
bool writeProjectList();
// After a project was saved: a new path goes first; a known path gets the thumbnail.
void updateProjectListEntry(const std::wstring &path, const std::wstring &thumbnail);
// Drops the first entry of that path; writes nothing when there is none.
void removeProjectListEntry(const std::wstring &path);
// removeProjectListEntry, then deletes the file. False (with the reason) when the file
// exists and could not be deleted.
bool removeProject(const std::wstring &path, std::string *error = nullptr);
// The listed projects that exist, most recently modified first.
void loadRecentProjects(std::vector<RecentProjectRecord> &out);

// The cache as it is now (a copy).
std::list<ProjectListEntry> recentProjectCacheSnapshot();
