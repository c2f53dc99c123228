/*
 * Edits, searches, loads and saves the tree of library elements that hangs off m_Collections. An
 * edit gets its child list from targetList, makes its checks and then changes the list in place,
 * so list order is library order. Removing or replacing an element first asks isElementRemovable,
 * which refuses what the open project uses. New elements come from GetImageInfomation for media
 * files, or from the element factory for type codes and XML nodes. Nested folders are handled by
 * recursion, or by a queue of child lists in removeLibraryElements.
 */
#include "element/zvelementmanager.h"

#include "element/elementfactory.h"
#include "element/libraryguidindex.h"
#include "element/openprojectusage.h"
#include "element/zvfolderelement.h"
#include "foundation/enginehooks.h"
#include "foundation/log.h"
#include "foundation/statictables.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlfile.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>

namespace fs = std::filesystem;
namespace pt = boost::property_tree;

namespace {

constexpr size_t kProjectThumbnailPaths = 10;

// Paths are UTF-8 on disk; going through the narrow form keeps them independent of
// the process locale.
fs::path fsPath(const std::wstring &path)
{
    return fs::path(wideToUtf8(path));
}

// The way back from fsPath: directory entries return to the wide UTF-8 decoded form that the
// library methods take.
std::wstring widePath(const fs::path &path)
{
    return utf8ToWide(path.string());
}

// Gives null for an empty pointer as well as for media, so list entries can be passed in
// unchecked. The result is a plain pointer that lives only as long as the element does.
ZvFolderElement *asFolder(const std::shared_ptr<ZvElement> &element)
{
    return element && element->getType() == ZV_ELEMENT_FOLDER ? dynamic_cast<ZvFolderElement *>(element.get())
                                                              : nullptr;
}

// Depth-first search below the folder. The folder itself is not compared, so moveLibraryElement
// tests that case separately.
bool subtreeHolds(const ZvFolderElement &folder, const ZvElement *target)
{
    for (const std::shared_ptr<ZvElement> &child : folder.children) {
        if (child.get() == target) return true;
        if (const ZvFolderElement *sub = asFolder(child))
            if (subtreeHolds(*sub, target)) return true;
    }
    return false;
}

} // namespace

ZvElementManager &ZvElementManager::GetInstance()
{
    static ZvElementManager manager;
    return manager;
}

// Returns the list itself, not a copy: what a caller inserts or erases changes the tree at once.
// The reference stays valid only while the parent folder lives.
ZvElementManager::ElementList &ZvElementManager::targetList(const FolderPtr &parent)
{
    return parent ? parent->children : m_Collections;
}

// Brings paths into the one form that findElementByPath can compare: "D:\media\a\" becomes
// "D:/media/a". Only one trailing slash goes, so "a//" becomes "a/", and letter case is kept.
std::wstring ZvElementManager::normalizeMediaPath(const std::wstring &path)
{
    std::wstring normalized = path;
    std::replace(normalized.begin(), normalized.end(), L'\\', L'/');
    if (!normalized.empty() && normalized.back() == L'/') normalized.pop_back();
    return normalized;
}

// Refuses a path that already stands in the target list. Other folders are not searched, so the
// same file may appear once in each of several folders. On refusal the caller's element pointer
// keeps its old value.
int ZvElementManager::addLibraryMediaFile(const std::wstring &path, std::shared_ptr<ZvElement> &element,
                                          const FolderPtr &parent)
{
    try {
        const std::wstring normalized = normalizeMediaPath(path);
        ElementList &list = targetList(parent);
        if (findElementByPath(normalized, list)) return -1;
        std::shared_ptr<ZvElement> made = GetImageInfomation(normalized);
        if (!made) return -1;
        element = made;
        list.push_back(made);
        return 0;
    } catch (const std::exception &) {
        return -1;
    }
}

// Appends without the path check of addLibraryMediaFile; a caller that must avoid duplicates has
// to look first.
int ZvElementManager::addLibraryElement(const std::shared_ptr<ZvElement> &element, const FolderPtr &parent)
{
    if (!element) return -1;
    targetList(parent).push_back(element);
    return 0;
}

int ZvElementManager::addNewElement(int type, std::shared_ptr<ZvElement> &element, const FolderPtr &parent)
{
    // The factory's answer is tested before anything is touched: if it is empty, neither the
    // caller's pointer nor the list changes.
    std::shared_ptr<ZvElement> made = createElementByType(type);
    if (!made) return -1;
    element = made;
    targetList(parent).push_back(made);
    return 0;
}

void ZvElementManager::addLibraryFolder(const std::wstring &name, FolderPtr &folder, const FolderPtr &parent)
{
    folder = makeFolderElement(name);
    targetList(parent).push_back(folder);
}

// The new folder lands directly behind the anchor: with A, B and anchor A the list becomes A,
// folder, B. moveLibraryElement differs, as it inserts in front of its anchor.
void ZvElementManager::insertLibraryFolder(const std::shared_ptr<ZvElement> &anchor, const std::wstring &name,
                                           FolderPtr &folder, const FolderPtr &parent)
{
    folder = makeFolderElement(name);
    ElementList &list = targetList(parent);
    auto it = std::find(list.begin(), list.end(), anchor);
    // Without the anchor in this list the folder goes to the end.
    list.insert(it == list.end() ? it : std::next(it), folder);
}

// Lets filesystem exceptions through to the caller; addLibraryPathsGuarded is the variant that
// turns them into -1. The top folder counts as depth 1.
ZvElementManager::FolderPtr ZvElementManager::addLibraryPath(const std::wstring &path, const FolderPtr &parent)
{
    return importDirectory(path, parent, 1);
}

// Recursive worker of addLibraryPath. The folder is hooked into its parent before its contents are
// read, so files and subfolders are added straight into their final place. Children follow the
// order of the directory iterator, which is unspecified and not sorted.
ZvElementManager::FolderPtr ZvElementManager::importDirectory(const std::wstring &path, const FolderPtr &parent,
                                                              int depth)
{
    std::error_code ec;
    const fs::path directory = fsPath(path);
    // The error_code form answers false for a missing or unreadable path instead of throwing, and
    // nothing has been added yet.
    if (!fs::is_directory(directory, ec)) return nullptr;

    const std::wstring normalized = normalizeMediaPath(path);
    // The folder is named after the last path component: "/media/shows/" is normalized to
    // "/media/shows" and gives "shows". A path without a slash is used whole.
    const size_t slash = normalized.rfind(L'/');
    FolderPtr folder;
    addLibraryFolder(slash == std::wstring::npos ? normalized : normalized.substr(slash + 1), folder, parent);

    // This constructor and the iteration throw when the directory cannot be read, which ends the
    // whole import, not just this level.
    for (const fs::directory_entry &entry : fs::directory_iterator(directory)) {
        // A link to a directory may lead back up the tree: links are not followed.
        const bool isDirectory = entry.is_directory(ec);
        // is_directory looks through a link to its target, so the link itself needs its own test
        // here.
        if (isDirectory && entry.is_symlink(ec)) continue;
        if (isDirectory) {
            // A folder at depth kMaxXmlDepth still receives its files, but its subdirectories are
            // skipped. Every folder level also adds one level of nesting to the saved XML.
            if (depth >= kMaxXmlDepth) {
                qCWarning(logElement).noquote() << "library import: folders nested too deeply skipped below"
                                     << QString::fromStdWString(normalized);
                continue;
            }
            importDirectory(widePath(entry.path()), folder, depth + 1);
        } else if (entry.is_regular_file(ec)) {
            // The result is ignored on purpose of the walk going on: a file that is refused is
            // simply absent from the folder.
            std::shared_ptr<ZvElement> element;
            addLibraryMediaFile(widePath(entry.path()), element, folder);
        }
    }
    return folder;
}

int ZvElementManager::addLibraryPathsGuarded(const std::wstring &path, FolderPtr &folder, const FolderPtr &parent)
{
    try {
        FolderPtr made = addLibraryPath(path, parent);
        if (!made) return -1;
        folder = made;
        return 0;
    } catch (const std::exception &) {
        return -1;
    }
}

// Handles each path on its own and returns 0 even if some were refused, so callers learn what was
// taken from the added list. For a directory only its top folder is reported, not the contents. A
// path that is neither a directory nor a regular file is passed over.
int ZvElementManager::addLibraryPaths(const std::vector<std::wstring> &paths,
                                      std::vector<std::shared_ptr<ZvElement>> &added, const FolderPtr &parent)
{
    for (const std::wstring &path : paths) {
        std::error_code ec;
        const fs::path p = fsPath(path);
        if (fs::is_directory(p, ec)) {
            FolderPtr folder;
            if (addLibraryPathsGuarded(path, folder, parent) == 0) added.push_back(folder);
        } else if (fs::is_regular_file(p, ec)) {
            logStdout("It is a file\n");
            std::fflush(stdout);
            std::shared_ptr<ZvElement> element;
            if (addLibraryMediaFile(path, element, parent) == 0) added.push_back(element);
        }
    }
    return 0;
}

bool ZvElementManager::isUsedByOpenProject(const std::shared_ptr<ZvElement> &element) const
{
    return elementUsedByOpenProject(element);
}

// A folder is removable only if every element below it is, so one used picture deep inside blocks
// the whole folder. An empty folder and an empty pointer count as removable.
bool ZvElementManager::isElementRemovable(const std::shared_ptr<ZvElement> &element) const
{
    if (!element) return true;
    if (const ZvFolderElement *folder = asFolder(element)) {
        for (const std::shared_ptr<ZvElement> &child : folder->children)
            if (!isElementRemovable(child)) return false;
        return true;
    }
    return !isUsedByOpenProject(element);
}

// Returns 0 also when the element is not in this list. If the same pointer was added several
// times, remove takes out every occurrence. An empty element skips the usage check and clears out
// empty entries.
int ZvElementManager::removeLibraryElement(const std::shared_ptr<ZvElement> &element, const FolderPtr &parent)
{
    if (element && !isElementRemovable(element)) return -1;
    targetList(parent).remove(element);
    return 0;
}

// Looks only at the direct children of the parent. An unknown GUID counts as success here, while
// removeLibraryElements answers -1 for it.
int ZvElementManager::removeLibraryElementByGuid(const std::wstring &guid, const FolderPtr &parent)
{
    ElementList &list = targetList(parent);
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::shared_ptr<ZvElement> &e) { return e && e->guid() == guid; });
    if (it == list.end()) return 0;
    if (!isElementRemovable(*it)) return -1;
    list.erase(it);
    return 0;
}

// Searches the whole tree level by level, so among equal GUIDs the one nearest the top goes. If
// that first match is in use the call is refused, and no deeper match is tried.
int ZvElementManager::removeLibraryElements(const std::wstring &guid)
{
    // The queued pointers to child lists stay valid because nothing changes the tree during the
    // walk.
    std::deque<ElementList *> levels{&m_Collections};
    while (!levels.empty()) {
        ElementList &list = *levels.front();
        levels.pop_front();
        for (auto it = list.begin(); it != list.end(); ++it) {
            const std::shared_ptr<ZvElement> &element = *it;
            if (!element) continue;
            if (element->guid() == guid) {
                if (!isElementRemovable(element)) return -1;
                // The erase invalidates both the iterator and the element reference, hence the
                // immediate return.
                list.erase(it);
                return 0;
            }
            if (ZvFolderElement *folder = asFolder(element)) levels.push_back(&folder->children);
        }
    }
    return -1;
}

// All refusals come before the erase, so a refused move leaves both lists as they were. Moving C
// in front of A within A, B, C gives C, A, B.
int ZvElementManager::moveLibraryElement(const std::shared_ptr<ZvElement> &element, const FolderPtr &sourceParent,
                                         const std::shared_ptr<ZvElement> &anchor, const FolderPtr &destinationParent)
{
    try {
        // An element cannot be its own anchor: after the erase the anchor would no longer be
        // found.
        if (!element || anchor == element) return -1;
        // A folder moved into itself or below itself would leave the library.
        if (const ZvFolderElement *folder = asFolder(element)) {
            // An empty destination means the top level, which lies below no folder and needs no
            // test.
            if (destinationParent &&
                (destinationParent.get() == folder || subtreeHolds(*folder, destinationParent.get())))
                return -1;
        }
        ElementList &source = targetList(sourceParent);
        auto it = std::find(source.begin(), source.end(), element);
        if (it == source.end()) return -1;
        const std::shared_ptr<ZvElement> moving = element; // the caller's pointer may live in the list
        source.erase(it);
        ElementList &destination = targetList(destinationParent);
        // Searched only after the erase, since source and destination may be the same list. An
        // anchor that is not in the destination yields end(), so the element is appended.
        auto at = anchor ? std::find(destination.begin(), destination.end(), anchor) : destination.end();
        destination.insert(at, moving);
        return 0;
    } catch (const std::exception &) {
        return -1;
    }
}

// Puts a newly made element in the old one's position. The path check covers the old element too,
// so replacing a medium with its own path is refused. Nothing is carried over from the old element
// here.
int ZvElementManager::replaceLibraryElementMedia(const std::shared_ptr<ZvElement> &element, const std::wstring &path,
                                                 std::shared_ptr<ZvElement> &replacement, const FolderPtr &parent)
{
    try {
        const std::wstring normalized = normalizeMediaPath(path);
        ElementList &list = targetList(parent);
        if (findElementByPath(normalized, list)) return -1;
        // An empty element passes this test as removable and is turned away two lines further on.
        if (!isElementRemovable(element)) return -1;
        auto it = std::find(list.begin(), list.end(), element);
        if (!element || it == list.end()) return -1;
        // The new element is made before the list entry is overwritten, so a file that cannot be
        // read leaves the old one in place.
        std::shared_ptr<ZvElement> made = GetImageInfomation(normalized);
        if (!made) return -1;
        *it = made;
        replacement = made;
        return 0;
    } catch (const std::exception &) {
        return -1;
    }
}

// Depth-first: a folder is compared first, then everything below it, then its next sibling. With
// duplicate GUIDs this can find another element than the level-by-level search of
// removeLibraryElements.
std::shared_ptr<ZvElement> ZvElementManager::findElementByGuid(const ElementList &list, const std::wstring &guid) const
{
    for (const std::shared_ptr<ZvElement> &element : list) {
        if (!element) continue;
        if (element->guid() == guid) return element;
        if (const ZvFolderElement *folder = asFolder(element))
            if (std::shared_ptr<ZvElement> found = findElementByGuid(folder->children, guid)) return found;
    }
    return nullptr;
}

// Compares strings exactly and does not descend into folders, so the path has to come from
// normalizeMediaPath.
std::shared_ptr<ZvElement> ZvElementManager::findElementByPath(const std::wstring &path, const ElementList &list) const
{
    for (const std::shared_ptr<ZvElement> &element : list)
        if (element && element->getPath() == path) return element;
    return nullptr;
}

// Adds thumbnails in library order until the list holds kProjectThumbnailPaths. With 7 paths
// already collected, a folder of 5 pictures contributes its first 3. The list carries the count
// across calls, so callers pass the same one on.
void ZvElementManager::collectThumbnails(const std::shared_ptr<ZvElement> &element,
                                         std::list<std::wstring> &paths) const
{
    if (!element) return;
    if (const ZvFolderElement *folder = asFolder(element)) {
        for (const std::shared_ptr<ZvElement> &child : folder->children) {
            if (paths.size() >= kProjectThumbnailPaths) return;
            collectThumbnails(child, paths);
        }
        return;
    }
    // Needed besides the check in the loop, because projectThumbnailSources calls this for each
    // top-level element without looking at the count.
    if (paths.size() < kProjectThumbnailPaths) paths.push_back(element->thumb());
}

std::list<std::wstring> ZvElementManager::projectThumbnailSources() const
{
    std::list<std::wstring> paths;
    for (const std::shared_ptr<ZvElement> &element : m_Collections) collectThumbnails(element, paths);
    return paths;
}

void ZvElementManager::makeProjectThumbnail(const std::wstring &target) const
{
    composeImages(projectThumbnailSources(), 800, 600, target);
}

// Replaces the whole library: the old content is dropped before the samples are added.
void ZvElementManager::addSampleMaterials()
{
    m_Collections.clear();
    static const wchar_t *const kChineseNames[] = {L"测试图片1", L"测试图片2", L"测试图片3"};
    for (int i = 0; i < 3; ++i) {
        const std::wstring path = programDir() + L"../source/test" + std::to_wstring(i + 1) + L".png";
        std::shared_ptr<ZvElement> element;
        // Only language 0 gets the Chinese names; otherwise the element keeps the name it was made
        // with. A refused file is left out and the next is tried.
        if (addLibraryMediaFile(path, element, nullptr) == 0 && engineLanguage.load() == 0)
            element->setName(kChineseNames[i]);
    }
}

// Appends to what is already in the library; a caller that wants only the node's content has to
// empty the list first. Folders read their own children while the factory builds them.
void ZvElementManager::loadLibraryFromXml(const pt::wptree &node)
{
    for (const auto &child : node) {
        if (child.first != L"element") continue;
        // A node the factory cannot turn into an element is skipped, and the rest still load.
        if (std::shared_ptr<ZvElement> element = createElementFromXml(child.second)) m_Collections.push_back(element);
    }
    LibraryGuidIndex::invalidate();
}

// Writes the "element" children that loadLibraryFromXml looks for, in list order. add_child always
// appends, so the node should hold no earlier library.
void ZvElementManager::saveLibraryToXml(pt::wptree &node) const
{
    for (const std::shared_ptr<ZvElement> &element : m_Collections) {
        if (!element) continue;
        pt::wptree child;
        element->save(child);
        node.add_child(L"element", child);
    }
}
