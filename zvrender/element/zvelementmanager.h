#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

class ZvElement;
class ZvFolderElement;

// The media library of the open project: an ordered tree of elements whose inner
// nodes are folders. Operations that take a parent folder work in that folder's child
// list, or in the top level when the folder is empty. Results: 0 success, -1 refusal;
// lookups give an empty pointer when nothing matches. No lock: used on the GUI thread
// (and by the project loader while the user interface waits).
class ZvElementManager
{
public:
    using ElementList = std::list<std::shared_ptr<ZvElement>>;
    using FolderPtr = std::shared_ptr<ZvFolderElement>;

    static ZvElementManager &GetInstance();

    int addLibraryMediaFile(const std::wstring &path, std::shared_ptr<ZvElement> &element, const FolderPtr &parent);
    int addLibraryElement(const std::shared_ptr<ZvElement> &element, const FolderPtr &parent);
    int addNewElement(int type, std::shared_ptr<ZvElement> &element, const FolderPtr &parent);
    void addLibraryFolder(const std::wstring &name, FolderPtr &folder, const FolderPtr &parent);
    void insertLibraryFolder(const std::shared_ptr<ZvElement> &anchor, const std::wstring &name, FolderPtr &folder,
                             const FolderPtr &parent);
    // Imports a directory tree as folders; directory symlinks are not followed.
    FolderPtr addLibraryPath(const std::wstring &path, const FolderPtr &parent);
    int addLibraryPathsGuarded(const std::wstring &path, FolderPtr &folder, const FolderPtr &parent);
    int addLibraryPaths(const std::vector<std::wstring> &paths, std::vector<std::shared_ptr<ZvElement>> &added,
                        const FolderPtr &parent);
    int removeLibraryElement(const std::shared_ptr<ZvElement> &element, const FolderPtr &parent);
    int removeLibraryElementByGuid(const std::wstring &guid, const FolderPtr &parent);
    int removeLibraryElements(const std::wstring &guid);
    bool isElementRemovable(const std::shared_ptr<ZvElement> &element) const;
    // Moves the element in front of the anchor (at the end without one). A folder is
    // never moved into itself or its own descendants.
    int moveLibraryElement(const std::shared_ptr<ZvElement> &element, const FolderPtr &sourceParent,
                           const std::shared_ptr<ZvElement> &anchor, const FolderPtr &destinationParent);
    int replaceLibraryElementMedia(const std::shared_ptr<ZvElement> &element, const std::wstring &path,
                                   std::shared_ptr<ZvElement> &replacement, const FolderPtr &parent);
    std::shared_ptr<ZvElement> findElementByGuid(const ElementList &list, const std::wstring &guid) const;
    std::shared_ptr<ZvElement> findElementByPath(const std::wstring &path, const ElementList &list) const;
    void collectThumbnails(const std::shared_ptr<ZvElement> &element, std::list<std::wstring> &paths) const;
    void makeProjectThumbnail(const std::wstring &target) const;
    // The thumbnails makeProjectThumbnail composes, in their order.
    std::list<std::wstring> projectThumbnailSources() const;
    void addSampleMaterials();
    void loadLibraryFromXml(const boost::property_tree::wptree &node);
    void saveLibraryToXml(boost::property_tree::wptree &node) const;
    static std::wstring normalizeMediaPath(const std::wstring &path);

    // The top level of the library, in library order.
    ElementList m_Collections;

private:
    ZvElementManager() = default;
    ElementList &targetList(const FolderPtr &parent);
    FolderPtr importDirectory(const std::wstring &path, const FolderPtr &parent, int depth);
    // Whether the open project shows the element anywhere.
    bool isUsedByOpenProject(const std::shared_ptr<ZvElement> &element) const;
};
