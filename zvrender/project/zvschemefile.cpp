// The project file: reading a project from its tree and writing it back, opening,
// saving and creating projects.
#include "project/zvscheme.h"

#include "element/collectionregistry.h"
#include "element/libraryguidindex.h"
#include "element/projectfolder.h"
#include "element/relativepath.h"
#include "element/zvelementmanager.h"
#include "elements/zvimageelement.h"
#include "foundation/debuglog.h"
#include "foundation/guid.h"
#include "foundation/monitors.h"
#include "foundation/recentprojects.h"
#include "foundation/statictables.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlfile.h"
#include "foundation/xmlvalues.h"
#include "project/librarytransaction.h"
#include "project/projectlimits.h"
#include "project/projectpaths.h"
#include "scene/zvcanvas.h"
#include "scene/zvdisplay.h"
#include "scene/zvscence.h"
#include "scene/zvscreenstencil.h"

#include <boost/property_tree/xml_parser.hpp>

#include <QFile>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Turns a property tree into a project and back, and opens, saves and creates projects around
// these two steps. Both loaders parse the XML, point projectFolder at the project's folder and
// then construct the scheme, whose readTree builds the displays, screens, canvases and program
// groups. The shared element library is replaced through a transaction that is committed once the
// whole tree has been read. Saving composes the thumbnail first, because toPtree writes its path,
// and then writes the file and the project list entry. Name, folder, guid and thumbnail path are
// copied under m_mutex before they are used for a save.
constexpr const wchar_t *kDefaultText = L"123";
constexpr const wchar_t *kUnnamedGroup = L"Unknow";

std::string u8(const std::wstring &text)
{
    return wideToUtf8(text);
}

// "true" and "1" are true, "false" and "0" false; anything else takes the fallback.
bool readBoolWord(const tptree &node, const wchar_t *name, bool fallback)
{
    // A missing attribute reads as empty text and takes the fallback. The comparison is
    // case-sensitive, so "True" takes it as well.
    const std::wstring text = xmlAttrText(node, name, std::wstring());
    if (text == L"true" || text == L"1") return true;
    if (text == L"false" || text == L"0") return false;
    return fallback;
}

// Changes the canvas it is given and returns the same one, so a position restored by
// ZvCanvas::load is dropped in the same expression.
std::shared_ptr<ZvCanvas> canvasAtOrigin(std::shared_ptr<ZvCanvas> canvas)
{
    canvas->setViewPosition(0, 0);
    canvas->setCanvasOrigin(0, 0);
    return canvas;
}

std::wstring firstDisplayName()
{
    switch (engineLanguage.load()) {
    case 0: return L"显示口1";
    case 4: return L"Cổng hiển thị 1";
    case 7: return L"디스플레이 포트 1";
    default: return L"Display1";
    }
}

void logText(const char *label, const std::wstring &text)
{
    WriteDebugLog(label + u8(text));
}

} // namespace

// ---- Reader ----

ZvScheme::ZvScheme(const tptree &pt)
{
    // Until commit the library changes can be undone; an exception from readTree leads to the
    // rollback below.
    LibraryTransaction library;
    // Not named again: whatever it does comes from being alive, and its scope spans readTree. As a
    // temporary it would be gone before the first node is read.
    const LibraryGuidIndex zoneLookups;
    try {
        readTree(pt, library);
    } catch (const std::exception &e) {
        WriteDebugLog(std::string("ZvScheme::ZvScheme(const tptree& pt) exception:") + e.what());
        library.rollback();
        // Callers see a std::runtime_error whatever was thrown, for example the length_error of a
        // refused project; just the message is kept.
        throw std::runtime_error(e.what());
    }
    library.commit();
}

void ZvScheme::readTree(const tptree &pt, LibraryTransaction &library)
{
    // This canvas is not part of the file: toPtree does not write it, and it starts at zoom 1 for
    // each load.
    outputCanvas = std::make_shared<ZvCanvas>();
    outputCanvas->zoom = 1;
    outputCanvas->setViewPosition(0, 0);

    // A tree without a project node runs through the same code on this empty one and gets the
    // defaults, such as the name "123" and the volume 100. It is static so that the reference
    // taken below stays valid, and no copy is made in either case.
    static const tptree noProject;
    const auto projectNode = pt.get_child_optional(L"project");
    const tptree &project = projectNode ? *projectNode : noProject;
    // Refused before anything is built or the library is touched.
    const std::string excess = ProjectLimits::excess(project);
    if (!excess.empty()) throw std::length_error("project refused: " + excess);

    const std::wstring name = xmlAttrText(project, L"name", kDefaultText);
    const std::wstring path = xmlAttrText(project, L"path", kDefaultText);
    setPathAndName(path, name);
    soundoff = readBoolWord(project, L"soundoff", false);
    // The guid names the project's thumbnail files.
    const std::wstring fileGuid = xmlAttrText(project, L"guid", std::wstring());
    if (isGuidText(fileGuid)) {
        setGuid(fileGuid);
    } else {
        // A project without a guid gets a new one silently; just a malformed one is logged.
        if (!fileGuid.empty()) logText("project: malformed guid replaced:", fileGuid);
        setGuid(newGuidString());
    }
    volume = xmlAttrInt(project, L"volume", 100);
    const std::wstring exThumb = xmlAttrText(project, L"exThumb", std::wstring());
    std::wstring thumbnail;
    // exThumb holds a bare file name, as toPtreeForPeer writes it, so it is resolved in this
    // machine's thumbnail folder. A name that leads outside that folder gives an empty result, and
    // thumbnailPath is used instead.
    if (!exThumb.empty()) {
        thumbnail = resolveInsideFolder(dataRoot() + L"thumbnail/", exThumb);
        if (thumbnail.empty()) logText("project: exThumb outside the thumbnail folder dropped:", exThumb);
    }
    setThumbnailPath(thumbnail.empty() ? xmlAttrText(project, L"thumbnailPath", std::wstring()) : thumbnail);

    // Nodes are taken in document order and unknown keys are passed over. toPtree writes elements
    // and collections ahead of current and ScenceGroups, so in a saved project the library is
    // loaded before the programs are constructed.
    for (const auto &child : project) {
        const std::wstring &key = child.first;
        const tptree &node = child.second;
        if (key == L"monitors") {
            for (const auto &item : node)
                if (item.first == L"monitor") displays.push_back(std::make_shared<ZvDisplay>(item.second));
        } else if (key == L"screens") {
            for (const auto &item : node)
                if (item.first == L"screen") screens.push_back(std::make_shared<ZvScreenStencil>(item.second));
        } else if (key == L"elements") {
            library.replaceLibrary().loadLibraryFromXml(node);
        } else if (key == L"collections") {
            library.replaceCollections().loadFromXml(node);
        } else if (key == L"current") {
            const auto real = node.get_child_optional(L"real");
            const auto pre = node.get_child_optional(L"pre");
            realCanvas = real ? ZvCanvas::load(*real) : std::make_shared<ZvCanvas>();
            preCanvas = pre ? ZvCanvas::load(*pre) : std::make_shared<ZvCanvas>();
            // Type 0 marks the scene of realCanvas and 1 that of preCanvas; makeMissingCanvases
            // uses the same values. Setting them after the load overrides whatever the file
            // brought.
            realCanvas->getScene()->setCanvasType(0);
            preCanvas->getScene()->setCanvasType(1);
        } else if (key == L"ScenceGroups") {
            for (const auto &item : node) {
                if (item.first != L"ScenceGroup") continue;
                ZvScenceGroup group{xmlAttrText(item.second, L"name", kUnnamedGroup), {}};
                for (const auto &scene : item.second)
                    if (scene.first == L"scence") group.scenes.push_back(std::make_shared<ZvScence>(scene.second));
                // The group is filled before the lock is taken, so the program constructors run
                // without it and the mutex covers just the append.
                std::lock_guard<std::mutex> lock(m_groupsMutex);
                scenceGroups.push_back(std::move(group));
            }
        } else if (key == L"displayCanvas") {
            displayCanvas = canvasAtOrigin(ZvCanvas::load(node));
        } else if (key == L"screenCanvas") {
            screenCanvas = canvasAtOrigin(ZvCanvas::load(node));
        }
    }
    // Has to come before the zooms are read, as a tree without canvas nodes leaves both pointers
    // null.
    makeMissingCanvases();

    // The points are computed after the loop because toPtree writes the canvases behind the
    // monitors and screens, so the zooms are not known while those are built.
    const int displayZoom = displayCanvas->getZoom();
    const int screenZoom = screenCanvas->getZoom();
    for (const std::shared_ptr<ZvDisplay> &display : displays) {
        auto lock = display->lockGeometry();
        display->rect.updatePoints(displayZoom);
    }
    for (const std::shared_ptr<ZvScreenStencil> &screen : screens) {
        auto lock = screen->lockGeometry();
        // A screen has two rectangles: rect lies on the display canvas and scales with its zoom,
        // outputRect lies on the screen canvas and scales with the other.
        screen->rect.updatePoints(displayZoom);
        screen->outputRect.updatePoints(screenZoom);
    }
    // Published last, when the points of the rectangles are up to date.
    publishDisplays();
    publishScreens();
}

// Fills in canvases that are still null and leaves loaded ones alone, so it can run after any mix
// of nodes.
void ZvScheme::makeMissingCanvases()
{
    if (!displayCanvas) displayCanvas = canvasAtOrigin(std::make_shared<ZvCanvas>());
    if (!screenCanvas) screenCanvas = canvasAtOrigin(std::make_shared<ZvCanvas>());
    // Every user of a project relies on both working canvases.
    if (!realCanvas) {
        realCanvas = std::make_shared<ZvCanvas>();
        realCanvas->getScene()->setCanvasType(0);
    }
    if (!preCanvas) {
        preCanvas = std::make_shared<ZvCanvas>();
        preCanvas->getScene()->setCanvasType(1);
    }
}

// ---- Writer ----

void ZvScheme::toPtree(tptree &pt) const
{
    // The four texts are copied under one lock, so the file gets a name, folder, guid and
    // thumbnail of the same moment. The lock is released before the other getters and the save
    // calls run.
    std::wstring name, path, id, thumbnail;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        name = m_strSchemeName;
        path = m_strPath;
        id = guid;
        thumbnail = thumbnailPath;
    }
    pt.put(L"project.<xmlattr>.name", name);
    pt.put(L"project.<xmlattr>.guid", id);
    pt.put(L"project.<xmlattr>.path", path);
    pt.put(L"project.<xmlattr>.volume", std::to_wstring(getVolume()));
    // These words are the ones readBoolWord understands.
    pt.put(L"project.<xmlattr>.soundoff", std::wstring(isSoundOff() ? L"true" : L"false"));
    pt.put(L"project.<xmlattr>.thumbnailPath", thumbnail);

    tptree &monitorsNode = pt.add_child(L"project.monitors", tptree());
    for (const std::shared_ptr<ZvDisplay> &display : displays)
        if (display) display->save(monitorsNode.add_child(L"monitor", tptree()));
    tptree &screensNode = pt.add_child(L"project.screens", tptree());
    for (const std::shared_ptr<ZvScreenStencil> &screen : screens)
        if (screen) screen->save(screensNode.add_child(L"screen", tptree()));

    displayCanvas->save(pt.add_child(L"project.displayCanvas", tptree()));
    screenCanvas->save(pt.add_child(L"project.screenCanvas", tptree()));

    // Library and collections belong to process-wide singletons and not to this scheme: the file
    // receives what they hold at the time of the call.
    ZvElementManager::GetInstance().saveLibraryToXml(pt.add_child(L"project.elements", tptree()));
    CollectionRegistry::instance().saveToXml(pt.add_child(L"project.collections", tptree()));

    tptree &current = pt.add_child(L"project.current", tptree());
    realCanvas->save(current.add_child(L"real", tptree()));
    preCanvas->save(current.add_child(L"pre", tptree()));

    tptree &groupsNode = pt.add_child(L"project.ScenceGroups", tptree());
    // A group without programs still gets its node and so survives a save and reload, while null
    // programs leave no node.
    for (const ZvScenceGroup &group : getScenceGroups()) {
        tptree &groupNode = groupsNode.add_child(L"ScenceGroup", tptree());
        groupNode.put(L"<xmlattr>.name", group.name);
        for (const std::shared_ptr<ZvScence> &scene : group.scenes)
            if (scene) scene->save(groupNode.add_child(L"scence", tptree()));
    }
}

// Empty while the project has no folder. The folder "C:/work" with the name "Show" gives
// "C:/work/Show.vlprj".
std::wstring ZvScheme::projectFile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_strPath.empty()) return std::wstring();
    return withTrailingSlash(m_strPath) + m_strSchemeName + L".vlprj";
}

// ---- Opening ----

std::shared_ptr<ZvScheme> ZvScheme::LoadProject(const std::wstring &path)
{
    WriteDebugLog("LoadProject :" + u8(path) + "------");
    std::error_code error;
    // The error_code overload keeps a failing file system query from throwing; it ends in nullptr
    // like a missing file.
    if (path.empty() || !fs::exists(fs::path(u8(path)), error) || error) return nullptr;
    tptree tree;
    // An empty file is a damaged one, not a blank project.
    if (!readXmlUtf8(path, tree) || tree.empty()) return nullptr;

    std::wstring folder, name;
    splitProjectFilePath(path, folder, name);
    const std::wstring previousFolder = projectFolder;
    // Set before the scheme is constructed, since relative names in the tree are resolved while it
    // is read.
    projectFolder = folder;
    try {
        auto scheme = std::make_shared<ZvScheme>(tree);
        // Folder and name of the opened file replace those stored in the tree, so a project that
        // was moved or renamed on disk is later saved where it now lies.
        scheme->setPathAndName(folder, name);
        logText("After assignment - Path: ", scheme->getPath());
        logText("After assignment - Name: ", scheme->getName());
        return scheme;
    } catch (const std::exception &e) {
        WriteDebugLog(std::string("LoadProject exception:") + e.what());
        // The constructor has already rolled the library back when its exception arrives, which
        // leaves this folder to restore.
        projectFolder = previousFolder; // a failed load changes nothing
        return nullptr;
    }
}

std::shared_ptr<ZvScheme> ZvScheme::LoadProjectByName(const std::wstring &text)
{
    // The text is the whole project as XML, not a name or a path.
    if (text.empty()) return nullptr;
    // The depth is measured on the raw text because the parser recurses into nested elements, and
    // very deep nesting could exhaust the stack before a tree exists.
    if (xmlNestingDepth(u8(text)) > kMaxXmlDepth) {
        WriteDebugLog("LoadProjectByName: XML nested too deeply refused");
        return nullptr;
    }
    tptree tree;
    try {
        std::wistringstream in(text);
        boost::property_tree::read_xml(in, tree);
    } catch (const std::exception &) {
        return nullptr;
    }
    if (tree.empty()) return nullptr;

    // A received project lives in the data root, and its relative names resolve there.
    const std::wstring previousFolder = projectFolder;
    projectFolder = dataRoot();
    try {
        auto scheme = std::make_shared<ZvScheme>(tree);
        logText("After constructor - Path: ", scheme->getPath());
        logText("After constructor - Name: ", scheme->getName());
        // The peer's name becomes a file name: one component inside the data root.
        const std::wstring name = singlePathComponent(scheme->getName(), kDefaultText);
        if (name != scheme->getName()) logText("LoadProjectByName: project name reduced to ", name);
        // Also replaces the folder named in the received tree, which belongs to the sender's
        // machine.
        scheme->setPathAndName(dataRoot(), name);
        logText("After assignment - Path: ", scheme->getPath());
        logText("After assignment - Name: ", scheme->getName());
        return scheme;
    } catch (const std::exception &) {
        projectFolder = previousFolder;
        return nullptr;
    }
}

// ---- Saving ----

std::wstring ZvScheme::composeThumbnail(const std::wstring &extension) const
{
    // The file is named after the guid, so saving again under the same guid reuses the same path.
    // That path is returned even when the picture could not be made.
    const std::wstring target = dataRoot() + L"thumbnail/" + getGuid() + extension;
    try {
        ZvElementManager::GetInstance().makeProjectThumbnail(target);
    } catch (const std::exception &e) {
        // The picture is a convenience: the project is saved without a new one.
        WriteDebugLog(std::string("project thumbnail not made: ") + e.what());
    }
    return target;
}

bool ZvScheme::SaveProject()
{
    std::wstring folder, name;
    {
        // The rest of the save works on these copies, so no lock is held during the file work.
        std::lock_guard<std::mutex> lock(m_mutex);
        folder = m_strPath;
        name = m_strSchemeName;
    }
    logText("SaveProject m_strPath:", folder);
    logText("SaveProject m_strSchemeName:", name);
    if (folder.empty()) {
        WriteDebugLog("SaveProject failed: the project has no folder");
        return false;
    }
    // The name is joined to the folder as text, so one with path separators could put the file
    // somewhere else.
    if (!isSinglePathComponent(name)) {
        logText("SaveProject failed: the name is not a file name:", name);
        return false;
    }
    try {
        const std::wstring file = withTrailingSlash(folder) + name + L".vlprj";
        logText("SaveProject :", file);
        // Must precede toPtree, which stores the thumbnail path in the tree.
        const std::wstring thumbnail = composeThumbnail(L".jpg");
        setThumbnailPath(thumbnail);
        tptree tree;
        toPtree(tree);
        if (!writeXmlUtf8(file, tree)) {
            logText("SaveProject failed:", file);
            return false;
        }
        // Reached after a successful write, so a failed save does not alter the project list.
        updateProjectListEntry(file, thumbnail);
        logText("SaveProject finished:", file);
        return true;
    } catch (const std::exception &e) {
        WriteDebugLog(std::string("SaveProject exception:") + e.what());
        return false;
    }
}

bool ZvScheme::SaveProjectTo(const std::wstring &folder, const std::wstring &name)
{
    std::wstring oldFolder, oldName, oldGuid, oldThumbnail;
    {
        // The four fields changed below are remembered together, to be put back if the save fails.
        std::lock_guard<std::mutex> lock(m_mutex);
        oldFolder = m_strPath;
        oldName = m_strSchemeName;
        oldGuid = guid;
        oldThumbnail = thumbnailPath;
    }
    logText("SaveProject m_strPath:", oldFolder);
    logText("SaveProject m_strSchemeName:", oldName);
    if (folder.empty() || !isSinglePathComponent(name)) {
        logText("SaveProjectTo refused: no folder or not a file name:", name);
        return false;
    }
    std::wstring thumbnail;
    try {
        // The copy becomes a project of its own. The new guid also gives it another thumbnail
        // file, so the picture of the old project is not overwritten.
        setGuid(newGuidString());
        thumbnail = composeThumbnail(L".jpg");
        setThumbnailPath(thumbnail);
        const std::wstring newFolder = withTrailingSlash(folder);
        // toPtree reads folder and name from the members, so they have to change before the tree
        // is made.
        setPathAndName(newFolder, name);
        tptree tree;
        toPtree(tree);
        const std::wstring file = newFolder + name + L".vlprj";
        if (writeXmlUtf8(file, tree)) {
            updateProjectListEntry(file, thumbnail);
            return true;
        }
        logText("SaveProjectTo failed:", file);
    } catch (const std::exception &e) {
        WriteDebugLog(std::string("SaveProjectTo exception:") + e.what());
    }
    // Nothing was written: the project stays what it was.
    {
        // Restored under a single lock, so a reader that takes m_mutex does not see the old name
        // with the new guid.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strPath = oldFolder;
        m_strSchemeName = oldName;
        guid = oldGuid;
        thumbnailPath = oldThumbnail;
    }
    // Removes the picture made for the failed copy. The text is still empty if the exception came
    // before composeThumbnail returned, and the comparison protects the picture of the old
    // project.
    if (!thumbnail.empty() && thumbnail != oldThumbnail) QFile::remove(QString::fromStdWString(thumbnail));
    return false;
}

// ---- New project ----

std::shared_ptr<ZvScheme> ZvScheme::newProject(const std::wstring &folder, const std::wstring &name)
{
    // The previous project goes only once the new one is complete.
    const std::shared_ptr<ZvScheme> previous = getCurScheme();
    auto scheme = std::make_shared<ZvScheme>();
    // From here on getCurScheme gives the new project, while the local pointer keeps the old one
    // alive until this method returns.
    setCurScheme(scheme);
    // An empty folder stays empty, because projectFile and SaveProject take that to mean that the
    // project has no place on disk yet; a lone slash would pass their test.
    scheme->setPathAndName(folder.empty() ? folder : withTrailingSlash(folder), name);

    ZvElementManager &library = ZvElementManager::GetInstance();
    library.addSampleMaterials();
    CollectionRegistry::instance().clear();

    // With a single monitor the project starts without display and screen. Otherwise the first
    // non-primary one is used: a 1920 x 1080 monitor at x = 1920 gives a display with that
    // position and size, and a screen of 1920 x 1080 at 0, 0.
    const std::list<MonitorInfo> monitors = EnumerateMonitors();
    if (monitors.size() > 1) {
        const auto secondary =
            std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo &m) { return !m.primary; });
        if (secondary != monitors.end()) {
            const MonitorInfo &m = *secondary;
            const int displayZoom = scheme->displayCanvas->getZoom();
            auto display = std::make_shared<ZvDisplay>(m.x, m.y, m.width, m.height, 0, 0, m.width, m.height,
                                                       firstDisplayName(), displayZoom, true);
            display->setDeviceId(m.deviceId + m.deviceKey);
            scheme->displays.push_back(display);
            auto screen = std::make_shared<ZvScreenStencil>(0, 0, m.width, m.height, displayZoom,
                                                            scheme->screenCanvas->getZoom());
            screen->setName(scheme->defaultScreenName());
            scheme->screens.push_back(screen);
            scheme->publishScreens();
            scheme->publishDisplays();
        }
    }

    // The first image with exactly one frame becomes the opening zone of the project; the loop
    // ends there, and without such an image the program stays as it is.
    for (const std::shared_ptr<ZvElement> &element : library.m_Collections) {
        const auto image = std::dynamic_pointer_cast<ZvImageElement>(element);
        if (!image || image->getType() != ZV_ELEMENT_IMAGE || image->frames() != 1) continue;
        int width = image->getWidth();
        int height = image->getHeight();
        // The zone fills the first screen if there is one, else it keeps the image's size. An 800
        // x 600 picture becomes 1920 x 1080 on a screen of that output size.
        if (!scheme->screens.empty()) {
            width = static_cast<int>(scheme->screens.front()->getOutputWidth());
            height = static_cast<int>(scheme->screens.front()->getOutputHeight());
        }
        const int zoom = scheme->realCanvas->getZoom();
        // The lower bound of 0 matters for the cast: -1 would turn into 4294967295.
        const ZvAreaRect rect(0, 0, static_cast<uint32_t>(std::max(width, 0)), static_cast<uint32_t>(std::max(height, 0)),
                              zoom);
        scheme->getRealScence()->addZone(image, rect, zoom, 0, false, true, std::wstring());
        break;
    }
    return scheme;
}
