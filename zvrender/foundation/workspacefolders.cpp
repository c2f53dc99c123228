/*
 * Keeps the program folder and the data root in one static record and creates the folders below
 * them. InitWorkspaceFolders fills the record that the getters return references into; it has no
 * lock, so fill it before other threads read it. Paths are joined by plain concatenation, which is
 * why both folders must end with a slash.
 */
#include "workspacefolders.h"

#include "debuglog.h"
#include "stringconversion.h"

#include <QStandardPaths>

#include <filesystem>

namespace {

struct Folders
{
    std::wstring program;
    std::wstring root;
    std::wstring data;
};

Folders &folders()
{
    static Folders f;
    return f;
}

// Tests the entry itself, not a link's target: a symbolic link put in a folder's place counts as
// present, even a dangling one.
void createIfMissing(const std::wstring &path)
{
    const std::filesystem::path p(path);
    if (!std::filesystem::exists(std::filesystem::symlink_status(p)))
        std::filesystem::create_directories(p);
}

} // namespace

void InitWorkspaceFolders(const std::wstring &programFolder, const std::wstring &dataRootFolder)
{
    Folders &f = folders();
    f.program = programFolder;
    f.root = dataRootFolder;
    // Stays empty until "data/" exists, so a throw below leaves dataDir() empty.
    f.data.clear();
    setDebugLogRoot(f.root);

    createIfMissing(f.root);
    for (const wchar_t *sub : {L"thumbnail/", L"preview/", L"config/", L"backups/", L"log/", L"capture/"})
        createIfMissing(f.root + sub);

    // Nothing writes into "version/"; a read-only program folder must not stop start-up.
    try {
        createIfMissing(f.program + L"version/");
    } catch (const std::filesystem::filesystem_error &e) {
        WriteDebugLog(std::string("InitWorkspaceFolders: version folder not created: ") + e.what());
    }

    createIfMissing(f.root + L"data/");
    f.data = f.root + L"data/";
}

const std::wstring &programDir() { return folders().program; }
const std::wstring &dataRoot() { return folders().root; }
const std::wstring &dataDir() { return folders().data; }

std::wstring defaultDataRoot()
{
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/TAVIK/ZvRender/")
        .toStdWString();
}
