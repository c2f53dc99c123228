#pragma once

#include "foundation/geometryhelpers.h"
#include "scene/overlaydraw.h"
#include "scene/zvareabase.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZvCanvas;
class ZvD3DData;
class ZvD3DTexture;
class ZvScreenStencil;
class ZvZone;

// The part of a display that shows one output screen, with the affine map from the
// screen's output rectangle (scene plane) to the display's own pixels.
struct DisplayRegion
{
    ZVRectangle outputCorners;
    ZVRectangle localCorners;
    Mat4 transform;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::shared_ptr<ZvScreenStencil> screen;
};

// One physical display of the project: a monitor with its desktop position and
// resolution, placed on the virtual layout (`rect`), and the regions through which its
// output window draws the real-time scene.
class ZvDisplay : public ZvAreaBase
{
public:
    explicit ZvDisplay(const boost::property_tree::wptree &node);
    ZvDisplay(int realX, int realY, int realW, int realH, int x, int y, uint32_t width, uint32_t height,
              const std::wstring &name, int scale, bool local);
    ~ZvDisplay() override;

    // A copy with a new guid, no regions and no label.
    static std::shared_ptr<ZvDisplay> clone(const std::shared_ptr<ZvDisplay> &source);

    void save(boost::property_tree::wptree &node) const override;

    int getRealW() const { return realW; }
    int getRealH() const { return realH; }
    int getRealX() const { return realX; }
    int getRealY() const { return realY; }
    void setRealW(int v) { realW = v; }
    void setRealH(int v) { realH = v; }
    void setRealX(int v) { realX = v; }
    void setRealY(int v) { realY = v; }
    std::wstring getName() const;
    // Another name drops the label texture.
    void setName(const std::wstring &name);
    std::wstring getDeviceId() const;
    void setDeviceId(const std::wstring &id);
    std::wstring getGuid() const { return guid; }
    bool isLocal() const { return local; }

    // Adds the region of a screen that overlaps the display. A screen whose output
    // rectangle has no area cannot be mapped: it is skipped with a log line. True when
    // a region was added.
    bool buildRegion(const std::shared_ptr<ZvScreenStencil> &screen);
    void clearRegions() { regions.clear(); }
    // No screen lies on the display: its output window has nothing to draw.
    bool hasRegions() const { return !regions.empty(); }

    // The affine map that sends s0, s1, s2 to t0, t1, t2, as the canvas transform.
    // Throws std::invalid_argument when the source points are collinear.
    static Mat4 ComputeAffineTransform(const ZvPoint source[3], const ZvPoint target[3]);

    // The output window's frame: every zone of the list that meets a region is drawn
    // through that region's map into its box of the display (page numbers of documents
    // with the overlays' digits).
    void renderRegions(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                       const std::vector<std::shared_ptr<ZvZone>> &zones, const ZvOverlayTextures &overlays);
    // The display on the virtual layout: a cyan outline.
    void drawAreaLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // Its name, upright, in the first of its top-left, bottom-left and middle places that
    // meets none of the labels drawn (canvas quads, the new one added); none when all do.
    void drawNameLabel(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                       std::vector<ZVRectangle> &drawn);

    RelaxedAtomic<int> realW{0};
    RelaxedAtomic<int> realH{0};
    RelaxedAtomic<int> realX{0};
    RelaxedAtomic<int> realY{0};
    // Rebuilt on the GUI thread while the output windows are closed; read by them.
    std::vector<DisplayRegion> regions;
    std::wstring guid; // fixed after construction
    RelaxedAtomic<bool> local{true};
    // Guards the name, the device id and the label texture.
    mutable std::mutex labelMutex;
    std::shared_ptr<ZvD3DTexture> labelTexture;

private:
    std::wstring m_name;
    std::wstring m_deviceId;
};
