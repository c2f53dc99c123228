// Packaging: the project with its media and program thumbnails in one folder.
#include "project/zvscheme.h"

#include "element/collectionregistry.h"
#include "element/zvcollectionelement.h"
#include "element/zvelement.h"
#include "element/zvelementmanager.h"
#include "element/zvfolderelement.h"
#include "foundation/debuglog.h"
#include "foundation/guid.h"
#include "foundation/stringconversion.h"
#include "foundation/xmlfile.h"
#include "foundation/xmlvalues.h"
#include "project/projectpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Gathers a project, its media and its program thumbnails in one folder, and estimates how large
// the media are. packageProject writes the project to a tree, lets packElementNodes put the new
// file names into it while a copy list collects source and destination, then copies the files and
// writes the tree last. The renaming happens in that tree, so the open project keeps its paths.
// The copy list is keyed by source, which is why a file shared by several elements is copied once.
fs::path fsPath(const std::wstring &path)
{
    return fs::path(wideToUtf8(path));
}

// The file name a packed file takes: guid + "." + the extension of the source's file name.
std::wstring packedName(const std::wstring &guid, const std::wstring &source)
{
    // The guid keeps files of the same name from different folders apart: "film.mp4" of the
    // element G becomes "G.mp4".
    return guid + L"." + fileNameExtension(source);
}

// The name actually used for a source: the destination it was first given (several
// elements may share one file), else name, which is added to the copy list.
std::wstring claimDestination(ZvScheme::CopyList &copyList, const std::wstring &source, const std::wstring &folder,
                              const std::wstring &name, bool copy)
{
    // If G1 and G2 both use a.mp4, G1 enters ".../sources/G1.mp4"; G2 then finds that entry and
    // gets "G1.mp4", the part behind the last slash.
    const auto known = copyList.find(source);
    if (known != copyList.end()) {
        const std::wstring &destination = known->second;
        return destination.substr(destination.rfind(L'/') + 1);
    }
    // Without copy the name is still returned for the tree, but the file is not put on the list.
    if (copy) copyList.emplace(source, folder + name);
    return name;
}

bool usedByProject(const ZvScheme &scheme, const std::shared_ptr<ZvElement> &element)
{
    // A null element counts as unused, so a guid lookup without a result can be passed straight
    // in.
    return element && !scheme.findElementUsage(element, std::wstring(), std::wstring()).empty();
}

// Copies through a temporary file renamed over the destination; a destination that is
// the source itself (re-packing into the project's own package) is left alone.
void copyIntoPackage(const std::wstring &source, const std::wstring &destination)
{
    const fs::path from = fsPath(source);
    const fs::path to = fsPath(destination);
    std::error_code error;
    if (!fs::is_regular_file(from, error)) return; // a missing medium is skipped
    if (fs::exists(to, error) && fs::equivalent(from, to, error)) return;
    // The temporary file lies beside its destination, so the rename stays on one volume and the
    // final name does not appear before the copy is complete.
    const fs::path temporary = to.parent_path() / (to.filename().string() + ".part");
    // Clears what an interrupted earlier run may have left under this name.
    fs::remove(temporary, error);
    try {
        fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
        fs::rename(temporary, to);
    } catch (const fs::filesystem_error &) {
        fs::remove(temporary, error); // no half copy is left behind
        // Passed on to packageProject, which gives up the whole package and returns false.
        throw;
    }
}

} // namespace

void ZvScheme::packElementNodes(CopyList &copyList, tptree &node, const std::wstring &sourcesFolder,
                                bool allMaterial) const
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    for (auto &child : node) {
        tptree &item = child.second;
        if (child.first == L"element") {
            // Type 0 is a folder whose members are child nodes of the same kind, hence the
            // recursion. A node without a type counts as 2 and is treated as a medium.
            if (xmlAttrInt(item, L"type", 2) == 0) {
                packElementNodes(copyList, item, sourcesFolder, allMaterial);
                continue;
            }
            // The thumbnail path is cleared ahead of the usage test, so elements that are left out
            // lose it too.
            xmlPutText(item, L"thumb", std::wstring());
            const std::wstring guid = xmlAttrText(item, L"guid", std::wstring());
            // An unused element stays in the tree with its original path; it gets no exPath and
            // its file is not copied.
            if (!allMaterial && !usedByProject(*this, library.findElementByGuid(library.m_Collections, guid)))
                continue;
            const std::wstring path = xmlAttrText(item, L"path", std::wstring());
            if (path.empty()) continue;
            if (!isGuidText(guid)) {
                WriteDebugLog("package: medium of the malformed guid " + wideToUtf8(guid) + " left out");
                continue;
            }
            const std::wstring name = claimDestination(copyList, path, sourcesFolder, packedName(guid, path), true);
            // exPath is added beside path, which keeps the original location.
            xmlPutText(item, L"exPath", name);
        } else if (child.first == L"collection") {
            const std::wstring guid = xmlAttrText(item, L"guid", std::wstring());
            xmlPutText(item, L"thumb", std::wstring());
            // Decided for the collection as a whole. Members of an unused one still get an exPath,
            // but they add nothing to the copy list.
            const bool included = allMaterial || usedByProject(*this, CollectionRegistry::instance().findByGuid(guid));
            const auto members = item.get_child_optional(L"elements");
            if (!members) continue;
            for (auto &member : *members) {
                if (member.first != L"element") continue;
                tptree &element = member.second;
                const std::wstring memberGuid = xmlAttrText(element, L"guid", std::wstring());
                const std::wstring path = xmlAttrText(element, L"path", std::wstring());
                if (!path.empty()) {
                    if (isGuidText(memberGuid)) {
                        const std::wstring name =
                            claimDestination(copyList, path, sourcesFolder, packedName(memberGuid, path), included);
                        xmlPutText(element, L"exPath", name);
                    } else {
                        WriteDebugLog("package: medium of the malformed guid " + wideToUtf8(memberGuid) +
                                      " left out");
                    }
                }
                xmlPutText(element, L"thumb", std::wstring());
            }
        }
    }
}

bool ZvScheme::packageProject(const std::wstring &storageFolder, const std::wstring &packageName, bool allMaterial)
{
    // The name serves twice, as the folder and as the project file in it, so it must be a single
    // path component.
    if (!isSinglePathComponent(packageName)) {
        WriteDebugLog("package refused: the name is not a file name: " + wideToUtf8(packageName));
        return false;
    }
    try {
        tptree tree;
        toPtree(tree);
        // The package is a project of its own; the new guid goes into the tree and the open
        // project keeps its own.
        tree.put(L"project.<xmlattr>.guid", newGuidString());

        const std::wstring packageFolder = withTrailingSlash(storageFolder) + packageName;
        const std::wstring sourcesFolder = packageFolder + L"/sources/";
        const std::wstring thumbnailFolder = packageFolder + L"/thumbnail/";
        CopyList copyList;
        // Elements claim their files before collections do, so a medium found in both is named
        // after the element's guid.
        packElementNodes(copyList, tree.get_child(L"project.elements"), sourcesFolder, allMaterial);
        packElementNodes(copyList, tree.get_child(L"project.collections"), sourcesFolder, allMaterial);

        // copyIntoPackage does not create folders, so both have to exist before the copy loop.
        fs::create_directories(fsPath(sourcesFolder));
        fs::create_directories(fsPath(thumbnailFolder));

        for (auto &group : tree.get_child(L"project.ScenceGroups")) {
            if (group.first != L"ScenceGroup") continue;
            for (auto &scene : group.second) {
                if (scene.first != L"scence") continue;
                const std::wstring guid = xmlAttrText(scene.second, L"guid", std::wstring());
                const std::wstring thumbnail = xmlAttrText(scene.second, L"thumbnail", std::wstring());
                if (thumbnail.empty()) continue;
                if (!isGuidText(guid)) {
                    WriteDebugLog("package: thumbnail of the malformed guid " + wideToUtf8(guid) + " left out");
                    continue;
                }
                // Thumbnails go on the same list, for used and unused programs alike: allMaterial
                // has no say here.
                const std::wstring name = claimDestination(copyList, thumbnail, thumbnailFolder,
                                                           packedName(guid, thumbnail), true);
                xmlPutText(scene.second, L"reThumb", name);
            }
        }

        for (const auto &[source, destination] : copyList) copyIntoPackage(source, destination);

        const std::wstring projectFile = packageFolder + L"/" + packageName + L".vlprj";
        // Written after the copies: a copy that throws ends the run before this point, whereas a
        // missing medium is passed over.
        if (!writeXmlUtf8(projectFile, tree)) {
            WriteDebugLog("package: the project file could not be written: " + wideToUtf8(projectFile));
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        WriteDebugLog(std::string("package failed: ") + e.what());
        return false;
    }
}

double ZvScheme::sumMediaSize(const std::list<std::shared_ptr<ZvElement>> &elements, bool allMaterial) const
{
    const auto fileSize = [](const std::wstring &path) -> double {
        std::error_code error;
        const fs::path file = fsPath(path);
        // A missing file counts as 0, in line with copyIntoPackage, which skips it.
        if (path.empty() || !fs::exists(file, error)) return 0;
        const auto size = fs::file_size(file, error);
        return error ? 0 : static_cast<double>(size);
    };
    double total = 0;
    for (const std::shared_ptr<ZvElement> &element : elements) {
        if (!element) continue;
        // Type 0 is a folder and is summed through its children, type 1 a play list whose usage is
        // asked once for all its members; other types count by their own file.
        if (element->getType() == 0) {
            if (const auto folder = std::dynamic_pointer_cast<ZvFolderElement>(element))
                total += sumMediaSize(folder->children, allMaterial);
        } else if (element->getType() == 1) {
            if (!allMaterial && !usedByProject(*this, element)) continue;
            if (const auto playList = std::dynamic_pointer_cast<ZvCollectionElement>(element))
                for (const std::shared_ptr<ZvElement> &member : playList->elements())
                    if (member) total += fileSize(member->getPath());
        } else if (allMaterial || usedByProject(*this, element)) {
            total += fileSize(element->getPath());
        }
    }
    return total;
}

std::string ZvScheme::packageSizeText(bool allMaterial) const
{
    std::list<std::shared_ptr<ZvElement>> playLists;
    // Copied into a list of base pointers so that sumMediaSize can take collections and library
    // elements alike.
    for (const auto &collection : CollectionRegistry::instance().collections()) playLists.push_back(collection);
    double total = sumMediaSize(ZvElementManager::GetInstance().m_Collections, allMaterial) +
                   sumMediaSize(playLists, allMaterial);
    const char *unit = "B";
    // 1536000 bytes become 1500 KB and then 1.4648 MB, shown as "1.46MB". Exactly 1024 stays
    // "1024.00B", and GB is the last step, so larger totals simply grow in it.
    for (const char *larger : {"KB", "MB", "GB"}) {
        if (total <= 1024) break;
        total /= 1024;
        unit = larger;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", total, unit);
    return text;
}
