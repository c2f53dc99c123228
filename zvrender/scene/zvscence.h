#pragma once

#include "foundation/relaxedatomic.h"
#include "foundation/snapshot.h"
#include "scene/overlaydraw.h"
#include "scene/zvundorecord.h"
#include "scene/zvzone.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class ZvCanvas;
class ZvD3DData;
class ZvElement;

// One program page: an ordered list of zones (the first drawn at the bottom) with the
// scene's identity, its thumbnail and the guids the play-end rules follow. Canvas type
// 0 is the real-time canvas's scene, 1 the pre-compilation canvas's, 2 or more a stored
// program. Always held by std::shared_ptr.
//
// Threads: the zone list changes only on the GUI thread, under zoneMutex, and every
// change publishes an immutable draw list that readers (render loops, the project's
// save task) take without a lock. Hooks are called after zoneMutex is released.
class ZvScence : public std::enable_shared_from_this<ZvScence>
{
public:
    using ZoneList = std::vector<ZvZonePtr>;
    using DrawList = std::shared_ptr<const ZoneList>;
    using ZoneSet = std::set<ZvZonePtr>; // ordered by pointer
    using UndoList = std::deque<ZvUndoRecord>;
    using ElementList = std::vector<std::shared_ptr<ZvElement>>;

    static constexpr size_t kMaxUndoSteps = 100;
    static constexpr int kMaxVideoElements = 99;
    // Zones of one scene, far above any show: the count sizes memory and every frame's
    // work, so a file or a peer beyond it is refused.
    static constexpr int kMaxZones = 4096;

    ZvScence();
    explicit ZvScence(const boost::property_tree::wptree &node);
    ZvScence(const ZvScence &) = delete;
    ZvScence &operator=(const ZvScence &) = delete;
    virtual ~ZvScence();

    // A copy as a program (canvas type 2); zone guids survive, an empty guid text
    // means a new scene guid.
    static std::shared_ptr<ZvScence> clone(const std::shared_ptr<ZvScence> &source, const std::wstring &guid);
    // This scene's content replaced by a copy of the source's; identity, lock, canvas
    // type and the used mark stay; the histories are emptied.
    void assign(const std::shared_ptr<ZvScence> &source);
    void save(boost::property_tree::wptree &node) const;

    // ---- Identity and marks ----
    std::wstring getName() const;
    void setName(const std::wstring &name);
    std::wstring getGuid() const;
    void setGuid(const std::wstring &guid);
    std::wstring getThumbnail() const;
    void setThumbnail(const std::wstring &path);
    std::wstring getSourceGuid() const;
    void setSourceGuid(const std::wstring &guid);
    std::wstring getSpecifyGuid() const;
    void setSpecifyGuid(const std::wstring &guid);
    std::wstring getMainGuid() const;
    bool isLocked() const { return lock; }
    void setLock(bool value) { lock = value; }
    bool isPlaying() const { return playing; }
    bool isUsed() const { return used; }
    void setUsed(bool value) { used = value; }
    int getCanvasType() const { return canvasType; }
    // The scene's and its zones' canvas type (a program is drawn for a canvas while
    // its thumbnail is made).
    void setCanvasType(int type);
    int getZoneOrder() const { return zoneOrder; }

    // ---- Draw list and lookups ----
    ZoneList getDrawList() const;
    DrawList drawListSnapshot() const;
    void publishDrawList();
    // Whether any zone's element plays on that canvas index: its picture may move from
    // frame to frame without anything else changing. Any thread.
    static bool anyPlaying(const ZoneList &zones, int canvasIndex);
    // The zones' looks (ZvZone::lookHash) and order, combined.
    static uint64_t lookHash(const ZoneList &zones);
    ZvZonePtr getSelectedZone() const;
    ZvZonePtr findZoneByGuid(const std::wstring &guid) const;
    std::vector<std::wstring> findZonesOfElement(const std::shared_ptr<ZvElement> &element) const;
    // Zoom of the canvas that shows the scene: the project's real-time canvas for 0,
    // its pre-compilation canvas for 1, 0 for a program; 1 while no project is open.
    int canvasZoom() const;

    // ---- Editing ----
    ZvZonePtr addZone(const std::shared_ptr<ZvElement> &element, const ZvAreaRect &rect, int zoom, int canvasType,
                      bool recordUndo, bool select, const std::wstring &zoneGuid);
    ZvZonePtr placeElement(const std::shared_ptr<ZvElement> &element, int x, int y, int zoom, int canvasType,
                           bool recordUndo, bool select, int width, int height, const std::wstring &zoneGuid);
    bool insertZone(const ZvZonePtr &zone, bool recordUndo, int position = -1);
    ZvZonePtr duplicateZone(const ZvZonePtr &zone, unsigned int step);
    ZvZonePtr replaceZoneElement(const ZvZonePtr &zone, const std::shared_ptr<ZvElement> &element, bool recordUndo);
    void removeZone(const ZvZonePtr &zone, bool recordUndo);
    void removeAllZones();
    void removeZones(const ZoneSet &zones, bool recordUndo);
    void moveZoneBackward();
    void moveZoneForward();
    void sendZoneToBack();
    void bringZoneToFront();
    void setZoneLock(const ZvZonePtr &zone, int lock);
    void resetZoneAngle(const ZvZonePtr &zone);
    void resetZoneSize(const ZvZonePtr &zone);
    void setSelectedZone(const ZvZonePtr &zone);
    ZvZonePtr selectZoneByGuid(const std::wstring &guid);

    // ---- Playback ----
    void prepare();
    void play();
    void pause();
    void stop(bool rewind, bool release);
    void nextPage();
    void previousPage();
    void setZoneModeEnd(const ZvZonePtr &zone, int rule);
    bool setMainZone(const std::wstring &zoneGuid, bool notify);
    void setZoneSwitchingFromTheBegining(const ZvZonePtr &zone, bool value);
    void setZoneSoundOff(const ZvZonePtr &zone, bool value);
    bool hasAudibleZone() const;
    void refreshSoundMap();
    void reapplyVolumes();
    // The per-frame work of the editing canvas that draws nothing: started marks
    // cleared, play-end rules applied to a draw list, then every element of the rules'
    // set begins its play. The drawing step runs the same parts around its drawing.
    void stepPlayback();
    void clearStartedMarks(const ZoneList &drawList) const;
    // The play-end rules; returns the distinct elements they looked at, in set order.
    ElementList applyPlayEndRules(const ZoneList &drawList);
    // elementsOfZones holds each zone's element as read for this pass, in drawing order.
    ElementList applyPlayEndRules(const ZoneList &drawList, const ElementList &elementsOfZones);
    void beginPlayElements(const ElementList &elements) const;

    // ---- Drawing (render loops; they read the draw list and never lock the scene) ----
    // The editing canvas's frame: the project's screens, the zones, their overlays,
    // then the play-end rules.
    void renderFrame(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                     const ZvOverlayTextures &icons, bool showFrameRate);
    // The output preview: the zones in output space, only inside the project's screens.
    virtual void render(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                        const ZvOverlayTextures &icons);
    void drawZones(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // Renders the zones off screen on data's device into an image at path (JPEG for a
    // ".jpg" or ".jpeg" name, PNG otherwise), fitted to at most 1600 units a side, and
    // records path as the thumbnail. False, with the file and the recorded thumbnail
    // left as they were, when nothing could be rendered or written.
    bool makeThumbnail(const std::shared_ptr<ZvCanvas> &canvas, const std::wstring &path,
                       const std::shared_ptr<ZvD3DData> &data);

    // ---- Undo and redo ----
    void makeUndoRecord(const ZoneSet &zones, int kind, UndoList &target);
    void pushUndo(const ZvZonePtr &zone, int kind, UndoList &target, int replaceIndex = -1);
    void beginMoveZones(const ZoneSet &zones);
    void beginMoveZone(const ZvZonePtr &zone);
    void commitMoveUndo();
    void undo();
    void redo();
    void applyUndoRecord(const ZvUndoRecord &record);
    void invertUndoRecord(ZvUndoRecord record, UndoList &target);
    void restoreZones(std::vector<ZvZoneState> states);

    // Newest last, at most kMaxUndoSteps each. GUI thread only.
    UndoList undoList;
    UndoList redoList;
    std::vector<ZvZoneState> moveSnapshot;

private:
    // The scene events of kinds 0 to 3 for this scene.
    void applySceneEvent(int kind, bool rewind, bool release);
    void publishLocked();
    void setMainGuid(const std::wstring &guid);
    // Distinct elements (by identity) showing video among the zones, except one zone.
    int countVideoElements(const ZoneList &zones, const std::wstring &exceptZoneGuid) const;
    bool elementShown(const ZoneList &zones, const std::shared_ptr<ZvElement> &element,
                      const ZvZone *except = nullptr) const;
    static bool mediaMissing(const std::shared_ptr<ZvElement> &element);
    // End rule 4 (loop) as the element's rule sets it, so that the play mode follows.
    static void setLoopEnd(const ZvZonePtr &zone);
    static void appendBounded(UndoList &list, ZvUndoRecord record);
    void moveSelected(int where);
    void readZones(const boost::property_tree::wptree &node);

    // Lock order: zoneMutex, then m_textMutex (reading zones sets the main guid); zones'
    // own locks may be taken under zoneMutex.
    mutable std::mutex m_textMutex;
    std::wstring m_name;
    std::wstring m_guid;
    std::wstring m_thumbnail;
    std::wstring m_sourceGuid;
    std::wstring m_specifyGuid;
    std::wstring m_mainGuid;

    RelaxedAtomic<bool> lock{false};
    RelaxedAtomic<bool> playing{false};
    RelaxedAtomic<int> canvasType{2};
    RelaxedAtomic<bool> used{false};
    RelaxedAtomic<int> zoneOrder{0};

    mutable std::mutex zoneMutex;
    ZoneList zones;
    Snapshot<ZoneList> m_drawList;
    ZvZonePtr m_selectedZone; // std::atomic_load/store
};

using ZvScencePtr = std::shared_ptr<ZvScence>;
