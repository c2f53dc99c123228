#pragma once

#include "foundation/relaxedatomic.h"
#include "foundation/snapshot.h"
#include "project/elementusage.h"
#include "project/peerpicture.h"
#include "project/schemesceneview.h"
#include "project/zvscencegroup.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LibraryTransaction;
class ZvAreaBase;
class ZvCanvas;
class ZvD3DData;
class ZvD3DTexture;
class ZvDisplay;
class ZvElement;
class ZvScence;
class ZvScreenStencil;

using tptree = boost::property_tree::wptree;

// The open project: the displays of the PC and the output screens cut out of them, the
// canvases on which they and the programs are edited, the real-time and pre-compilation
// canvases with their scenes, the programs in their groups, the project volume, and the
// project's name, folder, guid and thumbnail. The media library and the play lists that
// a project file also carries live in the element manager and the collection registry.
// Always made with make_shared; exactly one is current (getCurScheme).
//
// Threads: edits run on the GUI thread; loads build a project on the project task pool
// before anyone else sees it; saves and packaging run there while the user interface
// waits. Render loops read displays and screens only through the published snapshots,
// zones only through the scenes' draw lists, and the programs through a copy of the
// group list.
class ZvScheme
{
public:
    using DisplayList = std::list<std::shared_ptr<ZvDisplay>>;
    using ScreenList = std::list<std::shared_ptr<ZvScreenStencil>>;
    using ScenceList = std::list<std::shared_ptr<ZvScence>>;
    using PeerFiles = std::map<std::wstring, std::wstring>;
    using CopyList = std::map<std::wstring, std::wstring>;

    // An empty project: one group "主kv", a new guid, no displays or screens.
    ZvScheme();
    // From the tree of a project file or a peer copy. Fills the media library and the
    // play lists from it; throws std::runtime_error when the project cannot be built,
    // and then leaves the library and the play lists as they were.
    explicit ZvScheme(const tptree &pt);
    ~ZvScheme();
    ZvScheme(const ZvScheme &) = delete;
    ZvScheme &operator=(const ZvScheme &) = delete;

    // ---- Identity ----
    std::wstring getName() const;
    std::wstring getPath() const;
    // The path is stored as given (no separator is added).
    void setPathAndName(const std::wstring &path, const std::wstring &name);
    std::wstring getGuid() const;
    std::wstring getThumbnailPath() const;
    // Folder + name + ".vlprj", the file SaveProject writes; empty without a folder.
    std::wstring projectFile() const;

    // ---- File (project file, peer copy) ----
    // Adds the whole document to the tree (callers pass an empty one).
    void toPtree(tptree &pt) const;
    // The project file as compact text for a peer, with "exThumb" names for the pictures
    // listed in peerFiles (full path -> name). Composes the project picture again.
    std::wstring toPtreeForPeer(PeerFiles &peerFiles);
    static void collectPeerThumbnails(PeerFiles &peerFiles, tptree &node);

    // Empty when the file cannot be read or the project cannot be built; the open project,
    // the library and the play lists are then unchanged. Does not make it current.
    static std::shared_ptr<ZvScheme> LoadProject(const std::wstring &path);
    // The same from the text of a peer copy; the project goes to the data root.
    static std::shared_ptr<ZvScheme> LoadProjectByName(const std::wstring &text);
    // False when nothing was written (no folder, a bad name, the file could not be
    // written); the recent-project list is updated only after a write.
    bool SaveProject();
    // Save as: a new guid, folder and name. On failure the project keeps its old identity.
    bool SaveProjectTo(const std::wstring &folder, const std::wstring &name);
    // A new current project with a display and a screen for the first secondary monitor
    // and the sample pictures.
    static std::shared_ptr<ZvScheme> newProject(const std::wstring &folder, const std::wstring &name);

    // ---- Displays and screens ----
    void publishDisplays();
    void publishScreens();
    void publishTempDisplays();
    void publishTempScreens();
    DisplayList getDisplays() const;
    ScreenList getScreens() const;
    DisplayList getTempDisplays() const;
    ScreenList getTempScreens() const;

    void beginTempLists();
    void ApplyTempList();
    std::shared_ptr<ZvDisplay> addDisplay(int realX, int realY, int realW, int realH, const std::wstring &name,
                                          const std::wstring &deviceId, int local);
    std::shared_ptr<ZvScreenStencil> addScreen();
    std::shared_ptr<ZvScreenStencil> addTempScreen(const std::shared_ptr<ZvAreaBase> &area);
    std::vector<std::shared_ptr<ZvScreenStencil>> splitDisplayIntoScreens(const std::shared_ptr<ZvDisplay> &display,
                                                                          int rows, int columns);
    // Nothing is made for a width, height or count below 1.
    std::vector<std::shared_ptr<ZvScreenStencil>> splitDisplayBySize(const std::shared_ptr<ZvDisplay> &display,
                                                                     int width, int height, int count);
    void removeTempArea(const std::shared_ptr<ZvAreaBase> &area);
    void removeTempScreen(const std::shared_ptr<ZvScreenStencil> &screen);
    std::wstring defaultScreenName() const;

    void setCurrentDisplay(const std::shared_ptr<ZvAreaBase> &area);
    void setCurrentScreen(const std::shared_ptr<ZvScreenStencil> &screen);
    std::shared_ptr<ZvAreaBase> getCurrentDisplay() const { return currentDisplay; }
    std::shared_ptr<ZvScreenStencil> getCurrentScreen() const { return currentScreen; }
    void selectArea(const std::shared_ptr<ZvAreaBase> &area);
    void selectAreaQuiet(const std::shared_ptr<ZvScreenStencil> &screen);

    void setScreenLinkage(bool on);
    bool isScreenLinkage() const { return screenLinkage.load(); }
    void setPreviewDisplay(bool on) { previewDisplay.store(on); }
    bool isPreviewDisplay() const { return previewDisplay.load(); }
    void setScreenNameDisplay(bool on);
    bool isScreenNameDisplay() const { return screenNameDisplay.load(); }

    // The first published screen whose output rectangle holds the point strictly inside.
    std::shared_ptr<ZvScreenStencil> screenAt(int x, int y) const;
    void mapScreensToDisplays();
    // The render loops of screen management: the temporary displays with the temporary
    // screens over them on the display canvas; the temporary screens' output rectangles
    // on the screen canvas, over the real-time scene while previewDisplay is set.
    void drawTempDisplays(const std::shared_ptr<ZvD3DData> &renderData);
    void drawTempScreens(const std::shared_ptr<ZvD3DData> &renderData, const std::shared_ptr<ZvD3DTexture> &rotateIcon);

    // ---- Programs and groups ----
    std::shared_ptr<ZvScence> getRealScence() const;
    std::shared_ptr<ZvScence> getPreScence() const;
    // The scene of the canvas the program editor edits (currentCanvasType).
    std::shared_ptr<ZvScence> getEditScence() const;
    // canvas: 0 real-time, 1 pre-compilation, -1 the canvas being edited.
    void playProgram(const std::shared_ptr<ZvScence> &program, int canvas);
    void exportPreToReal();

    std::shared_ptr<ZvScence> newProgramFromCanvas(const std::wstring &groupName, const std::wstring &name,
                                                   const std::wstring &guid);
    void saveCanvasToProgram(const std::shared_ptr<ZvScence> &program);
    // An empty or malformed guid gives a new one.
    std::shared_ptr<ZvScence> copyScence(const std::shared_ptr<ZvScence> &scene, const std::wstring &name,
                                         const std::wstring &guid) const;
    // A copy (newName not empty) or the program itself moved into the target group;
    // empty, and nothing moved, when there is no target group.
    std::shared_ptr<ZvScence> pasteProgram(const std::wstring &sourceGroup, const std::shared_ptr<ZvScence> &program,
                                           const std::wstring &targetGroup, const std::shared_ptr<ZvScence> &before,
                                           const std::wstring &newName);
    // Within its group, in front of before (at the end without it or when the group does
    // not hold it).
    void moveProgram(const std::shared_ptr<ZvScence> &program, const std::shared_ptr<ZvScence> &before);
    void removeProgram(const std::shared_ptr<ZvScence> &program);
    void clearPlayingMarks();
    void setCurrentProgram(const std::shared_ptr<ZvScence> &program);
    std::shared_ptr<ZvScence> getCurrentProgram() const;
    std::shared_ptr<ZvScence> findScence(const std::wstring &guid) const;

    void addScenceGroup(const std::wstring &name);
    void removeScenceGroup(const std::wstring &name);
    void renameScenceGroup(const std::wstring &oldName, const std::wstring &newName);
    void getScenceGroupNames(std::list<std::wstring> &names) const;
    std::list<ZvScenceGroup> getScenceGroups() const;
    ScenceList getScenceGroup(const std::wstring &name) const;

    void setVolume(int volume);
    int getVolume() const { return volume.load(); }
    void setSoundOff(bool on);
    bool isSoundOff() const { return soundoff.load(); }

    // ---- Packaging ----
    // The project with its media under "sources/" and program thumbnails under
    // "thumbnail/" in storageFolder/packageName. False when the package is incomplete.
    bool packageProject(const std::wstring &storageFolder, const std::wstring &packageName, bool allMaterial);
    // The size of the media to pack, such as "1.50KB".
    std::string packageSizeText(bool allMaterial) const;
    void packElementNodes(CopyList &copyList, tptree &node, const std::wstring &sourcesFolder, bool allMaterial) const;
    double sumMediaSize(const std::list<std::shared_ptr<ZvElement>> &elements, bool allMaterial) const;

    // ---- Usage and program thumbnails ----
    std::vector<ElementUsage> findElementUsage(const std::shared_ptr<ZvElement> &element,
                                               const std::wstring &realLabel, const std::wstring &preLabel) const;
    // Renders the program off screen on a device of its own into dataRoot + "thumbnail/"
    // + guid + ".jpg" (JPEG) and records that path as its thumbnail. When no picture can
    // be made the earlier file and the recorded path stay as they were.
    void makeProgramThumbnail(const std::shared_ptr<ZvScence> &program);

    // The scene model's view of this project (same lifetime).
    std::shared_ptr<SceneProject> sceneView(const std::shared_ptr<ZvScheme> &self);

    // ---- Canvases: made by the constructors, kept for the project's life ----
    std::shared_ptr<ZvCanvas> preCanvas;
    std::shared_ptr<ZvCanvas> realCanvas;
    std::shared_ptr<ZvCanvas> displayCanvas;
    std::shared_ptr<ZvCanvas> screenCanvas;
    std::shared_ptr<ZvCanvas> outputCanvas; // never stored

    // ---- Output geometry, GUI thread only (other threads read the snapshots) ----
    DisplayList displays;
    ScreenList screens;
    DisplayList tempDisplays;
    ScreenList tempScreens;

private:
    void readTree(const tptree &pt, LibraryTransaction &library);
    void makeMissingCanvases();
    std::wstring composeThumbnail(const std::wstring &extension) const;
    std::shared_ptr<ZvCanvas> canvasOfType(int canvasType) const;
    std::shared_ptr<ZvScreenStencil> makeTempScreen(int x, int y, uint32_t width, uint32_t height);
    void setGuid(const std::wstring &guid);
    void setThumbnailPath(const std::wstring &path);

    // Lock order: m_groupsMutex and m_mutex are leaves, never held together.
    mutable std::mutex m_groupsMutex; // the group list; render loops copy it
    std::list<ZvScenceGroup> scenceGroups;
    RelaxedAtomic<int> volume{100};
    RelaxedAtomic<bool> soundoff{false};

    PeerPicture m_peerPicture;

    mutable std::mutex m_mutex; // name, folder, guid and thumbnail path
    std::wstring m_strSchemeName;
    std::wstring m_strPath;
    std::wstring guid;
    std::wstring thumbnailPath;

    std::shared_ptr<ZvScence> currentProgram; // std::atomic_load/store

    std::shared_ptr<ZvAreaBase> currentDisplay;
    std::shared_ptr<ZvScreenStencil> currentScreen;
    Snapshot<DisplayList> displaySnapshots;
    Snapshot<ScreenList> screenSnapshots;
    Snapshot<DisplayList> tempDisplaySnapshots;
    Snapshot<ScreenList> tempScreenSnapshots;
    RelaxedAtomic<bool> screenLinkage{true};
    RelaxedAtomic<bool> previewDisplay{false};
    RelaxedAtomic<bool> screenNameDisplay{true};

    SchemeSceneView m_sceneView{*this};
};

// The current project, empty when none is open. Any thread.
std::shared_ptr<ZvScheme> getCurScheme();
// Makes the project current; the previous one lives on while others hold it.
void setCurScheme(std::shared_ptr<ZvScheme> scheme);

// The current project's volume for the players: 0 without a project or while it is muted.
int projectVolume();

// dataRoot + "thumbnail/" + guid + ".jpg"; empty when the guid cannot name a file.
std::wstring programThumbnailPath(const std::wstring &guid);
