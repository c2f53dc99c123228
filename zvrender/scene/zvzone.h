#pragma once

#include "element/zvelement.h"
#include "element/zvelementbase.h"
#include "foundation/relaxedatomic.h"
#include "foundation/soundchannelmap.h"
#include "scene/overlaydraw.h"
#include "scene/zvarearect.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZvCanvas;
class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DTexture;

// Crop margins of an element in canvas units.
struct ZvMargins
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// Where the page number of a document goes on a zone: a box on the bottom edge and one
// cell per character with the overlay texture entry that shows it (-1: none).
struct ZvPageNumberLayout
{
    struct Cell
    {
        ZVRectangle quad;
        int textureEntry = -1;
    };
    ZVRectangle box;
    std::vector<Cell> cells;
};

// Where a zone's quadrilaterals go: the editing view of a canvas, or output space.
struct ZvQuadMapping
{
    const ZvCanvas &canvas;
    bool output = false;
    ZVRectangle operator()(const ZVRectangle &quad) const;
};

// The two digit cells of the measured frame rate in a zone's bottom-left corner.
struct ZvFrameRateCells
{
    ZVRectangle tens;
    ZVRectangle units;
    int tensDigit = 0;
    int unitsDigit = 0;
};

// One placement of an element on a scene: its rectangle, the element (shared; by guid in
// the file) and the values of this placement. Always held by std::shared_ptr. Zones of
// canvas scenes (canvas type 0 or 1) use the element's play-settings record of that
// index; program zones (2 or more) use their own record, which the scene shares among
// the zones of one element.
//
// Threads: the GUI thread edits a zone while render loops draw it. The plain values are
// relaxed atomics; the element and the own record are swapped atomically; the
// rectangle is guarded by its mutex: code outside the zone that writes `rect` holds
// lockRect(), and other threads read it through rectSnapshot().
class ZvZone : public std::enable_shared_from_this<ZvZone>
{
public:
    explicit ZvZone(const boost::property_tree::wptree &node);
    ZvZone(int x, int y, uint32_t width, uint32_t height, int scale, int canvasType, const std::wstring &guid);
    ZvZone(const ZvZone &) = delete;
    ZvZone &operator=(const ZvZone &) = delete;
    virtual ~ZvZone();

    // A copy for a canvas type: new guid, no name, no own record, not selected; the same
    // element object.
    static std::shared_ptr<ZvZone> clone(const std::shared_ptr<ZvZone> &source, int canvasType);

    virtual void nextPage();
    virtual void previousPage();
    virtual void goToPage(int page);
    virtual int getCurrentPage() const;
    virtual int getPageCount() const;
    // ---- Drawing, once per frame on a render loop's own render data ----
    // The element's picture in the zone; false when nothing of it was drawn (hidden,
    // media missing, or the element's own result).
    virtual bool drawContent(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // The same with the element the caller read from the zone for this frame: a scene
    // pass reads each zone's element once and hands it to every step that needs it.
    bool drawContent(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                     const std::shared_ptr<ZvElement> &element);
    virtual bool drawContentInQuad(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                                   const ZVRectangle &quad);
    // Through the canvas's output mapping; the caller tests displayStatus.
    virtual void drawContentForOutput(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // Without margins and whatever displayStatus says (thumbnails).
    virtual void drawContentPlain(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    virtual void drawHandles(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    virtual void drawOutline(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // useGiven: the guides start from quad (a multiple selection's bounds) instead of the
    // zone's corners.
    virtual void drawSnapGuides(const std::shared_ptr<ZvCanvas> &canvas, bool useGiven, const ZVRectangle &quad,
                                const std::shared_ptr<ZvD3DData> &data);
    virtual void drawRotateIcon(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                                const std::shared_ptr<ZvD3DTexture> &icon);
    virtual void save(boost::property_tree::wptree &node) const;

    // ---- Quads written into a vertex buffer, through a mapping ----
    virtual void buildStretchedQuad(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZvMargins *margins,
                                    const ZVRectangle &quad);
    virtual void buildFittedQuad(const ZvQuadMapping &map, ZvD3DBuffer &buffer);
    virtual void buildFittedQuadInTarget(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZVRectangle &target);
    virtual void buildFittedCroppedQuad(const ZvQuadMapping &map, ZvD3DBuffer &buffer, const ZvMargins *margins);
    virtual void buildFittedCroppedQuadInTarget(const ZvQuadMapping &map, ZvD3DBuffer &buffer,
                                                const ZvMargins *margins, const ZVRectangle &target);
    virtual void buildOutputQuadVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer);
    // Handle number 1 to 8 (box number - 1); nothing unless selected.
    virtual void buildHandleVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer, int number);
    virtual void buildBorderVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer);
    // The guide lines' vertices; returns their count (0: nothing written).
    virtual int buildSnapGuideVertices(const ZvCanvas &canvas, bool useGiven, const ZVRectangle &quad,
                                       ZvD3DBuffer &buffer);
    virtual void buildRotateHandleVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer);

    // The element's measured frame rate in two digits at the zone's bottom-left corner,
    // moved along the bottom edge past any of the labels that they would cover.
    void drawFrameRate(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                       const ZvOverlayTextures &overlays, const std::vector<ZVRectangle> &labels = {});
    // "current/count" of a document on a box at corner 3; output: through the output
    // mapping (the output windows).
    void drawPageNumber(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                        const ZvOverlayTextures &overlays, bool output);

    // ---- Plain accessors ----
    std::shared_ptr<ZvElement> getElement() const;
    void setElement(const std::shared_ptr<ZvElement> &element);
    std::wstring getName() const;
    void setName(const std::wstring &name);
    ZvRectValues getRect() const;
    void setRect(const ZvAreaRect &other);
    int getOrder() const { return order; }
    void setOrder(int value) { order = value; }
    bool getDisplayStatus() const { return displayStatus; }
    void show() { displayStatus = true; }
    void hide() { displayStatus = false; }
    bool hasAudio() const;
    ZvElement::ModeOptions getSupportedModes() const;
    int getDuration() const;
    int getElapsedTime() const;

    std::unique_lock<std::mutex> lockRect() const { return std::unique_lock<std::mutex>(m_rectMutex); }
    ZvAreaRect rectSnapshot() const;
    // Only the corners, for the draws of every frame that need no more of the rectangle.
    ZVRectangle cornersSnapshot() const;
    // What the zone shows of itself (its element, corners, colour values, flags), as a
    // number that changes when any of it does: a render loop draws a still zone again
    // only then. Any thread.
    uint64_t lookHash() const;

    // ---- Geometry (zone-changed hook where noted) ----
    void setX(int v);
    void setY(int v);
    void setWidth(uint32_t w);
    void setHeight(uint32_t h);
    void setAngle(int degrees);                 // hook
    void setCorners(const ZVRectangle &points); // hook
    void updateCenter(bool force);              // hook when forced
    void endSnap();                             // hook
    void resetToElementSize();
    // The rectangle's handle boxes rebuilt for a handle scale (-1 keeps it).
    void updatePoints(int scale);

    // ---- Play settings (the zone's record, see the class comment) ----
    ZvElementBasePtr playRecord() const;
    ZvElementBasePtr getOwnPlaySettings() const;
    void setOwnPlaySettings(const ZvElementBasePtr &record);
    int getPlayMode() const;
    void setPlayMode(int mode);
    int getModeEnd() const;
    void setModeEnd(int endMode);
    int getPlayTimes() const;
    void setPlayTimes(int count);
    void setPlayDuration(int ms);
    int getVolume() const;
    void setVolume(int volume); // -1 keeps the stored volume
    bool isSoundOff() const;
    void setSoundOff(bool off);
    bool isLocked() const;
    void setLock(bool locked);
    bool getKeepProportion() const;
    void setKeepProportion(bool keep);
    bool getSwitchingFromTheBegining() const;
    void setSwitchingFromTheBegining(bool value);
    SoundChannelMapPtr getSoundMap() const;
    void setSoundMap(const SoundChannelMapPtr &map);
    void getChannelCounts(int &inputs, int &outputs) const;
    std::vector<std::vector<int>> getSoundChannels() const;
    void postApplySoundChannelsEvent(int row, int column, int value);

    // ---- Element events for the zone's canvas index ----
    void postPrepareEvent();
    void postPlayEvent(int childIndex = -1);
    void postPauseEvent();
    void postStopEvent(bool rewind, bool release);
    void postSeekEvent(int positionMs, int childIndex = -1);
    void postCloseEvent();
    void postSwitchChildEvent(int childIndex);
    void postEvent19();

    // ---- Where the content and the overlays go, in canvas units ----
    // The canvas index the content draws with on the outputs and thumbnails.
    int outputCanvasIndex() const;
    // The element's crop margins; false when it does not crop or all four are 0.
    bool contentMargins(ZvMargins &margins) const;
    static bool contentMargins(const ZvElement *element, ZvMargins &margins);
    // The element's proportions fitted into the zone, or into a target whose corner 0
    // is at the origin. An element without a size fills the area.
    ZVRectangle fittedQuad() const;
    ZVRectangle fittedQuadInTarget(const ZVRectangle &target) const;
    // A quadrilateral inset by the margins (none: as given).
    ZVRectangle stretchedQuad(const ZvMargins *margins, const ZVRectangle &quad) const;
    // The fitted quadrilateral; with margins, the area inset by the gap plus the margin.
    ZVRectangle fittedCroppedQuad(const ZvMargins *margins) const;
    ZVRectangle fittedCroppedQuadInTarget(const ZvMargins *margins, const ZVRectangle &target) const;
    // The frame-rate digits at the given zoom, clear of the labels; false when the element
    // measures none.
    bool frameRateCells(int zoom, ZvFrameRateCells &cells, const std::vector<ZVRectangle> &labels = {}) const;
    // "current/count" of a paged document, placed at corner 3.
    ZvPageNumberLayout pageNumberLayout() const;

    RelaxedAtomic<int> canvasType{0};
    ZvAreaRect rect;
    std::wstring guid; // fixed once the zone is in a scene
    RelaxedAtomic<int16_t> volume{0};
    RelaxedAtomic<int16_t> transparencyValue{100};
    RelaxedAtomic<bool> enableTransparentChannel{false};
    RelaxedAtomic<int16_t> brightness{50};
    RelaxedAtomic<int16_t> saturability{50};
    RelaxedAtomic<int16_t> contrast{50};
    RelaxedAtomic<bool> horizontal{false};
    RelaxedAtomic<bool> vertical{false};
    RelaxedAtomic<bool> stretch{false};
    RelaxedAtomic<int8_t> modeGroup{0};
    RelaxedAtomic<bool> selected{false};
    RelaxedAtomic<bool> mediaAvailable{true};
    RelaxedAtomic<bool> displayStatus{true};
    RelaxedAtomic<int> order{1};

private:
    // Writes the content quads for the mapping and runs the element's drawing.
    bool drawMappedContent(const ZvQuadMapping &map, const std::shared_ptr<ZvD3DData> &data, int canvasIndex,
                           bool withMargins, const std::shared_ptr<ZvElement> &element);
    bool renderElement(const std::shared_ptr<ZvD3DData> &data, int canvasIndex,
                       const std::shared_ptr<ZvElement> &element);
    bool keepsProportion(const ZvElement *element) const;
    void postElementEvent(int kind, bool withZone, int childIndex = -1);
    // Element size for fitting: a play list's current child stands in for it.
    void contentSize(int &width, int &height) const;
    ZVRectangle fitInto(const ZVRectangle &area, uint32_t w, uint32_t h, uint32_t *fw, uint32_t *fh) const;
    ZVRectangle cropFitted(const ZvMargins &margins, const ZVRectangle &area, uint32_t w, uint32_t h, uint32_t fw,
                           uint32_t fh) const;

    // Lock order: m_rectMutex (also held by lockRect's callers) and m_nameMutex are
    // leaves, never held together.
    mutable std::mutex m_rectMutex;
    mutable std::mutex m_nameMutex;
    std::wstring m_name;
    std::shared_ptr<ZvElement> m_element;          // std::atomic_load/store
    ZvElementBasePtr m_ownPlaySettings;            // std::atomic_load/store
};

using ZvZonePtr = std::shared_ptr<ZvZone>;
