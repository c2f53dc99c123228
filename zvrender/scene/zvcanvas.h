#pragma once

#include "foundation/geometryhelpers.h"
#include "foundation/relaxedatomic.h"
#include "foundation/zvrectangle.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <memory>

class ZvAreaRect;
class ZvScence;
class ZvZone;

// The view of one scene: which part of the scene's plane a widget shows, at which zoom
// (canvas units per pixel, 1 to 32), and how plane points or output pictures map to
// device coordinates (-1 to 1, y upwards). Also the scroll bars' model in pages of 64
// units over a virtual area of 100000 x 50000 units. Owns its scene. Held by
// std::shared_ptr.
//
// Threads: the GUI thread changes the view while the widget's render loop reads it, so
// the view values are relaxed atomics. The scroll model and the transform belong to
// one thread each (the GUI thread, the output window's loop).
class ZvCanvas
{
public:
    static constexpr int kAreaWidth = 100000;
    static constexpr int kAreaHeight = 50000;
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 32;

    ZvCanvas();
    ZvCanvas(const ZvCanvas &) = delete;
    ZvCanvas &operator=(const ZvCanvas &) = delete;

    // A canvas from its node; missing or malformed attributes take their defaults.
    static std::shared_ptr<ZvCanvas> load(const boost::property_tree::wptree &node);
    void save(boost::property_tree::wptree &node) const;

    ZVRectangle mapPointsToView(const ZVRectangle &quad) const;
    // A quadrilateral in output pixels; all points at the origin while no output
    // aspect is known (the rate is unset).
    ZVRectangle mapOutputQuadToView(const ZVRectangle &quad) const;
    double mapXToView(int x) const;
    double mapYToView(int y) const;

    void zoomIn();
    void zoomOut();
    void scrollHorizontally(int steps);
    void scrollVertically(int steps);
    void clampView(double &x, double &y, int zoom) const;
    void updateScrollRanges();
    void setScrollPosX(int position);
    void setScrollPosY(int position);
    int getScrollPosX() const { return scrollPosX; }
    int getScrollPosY() const { return scrollPosY; }
    int getScrollRangeX() const { return scrollRangeX; }
    int getScrollRangeY() const { return scrollRangeY; }
    void zoomToFit(double &x, double &y, double width, double height);
    void zoomToRect(const ZvAreaRect &rect);
    void resetDefaultView();
    void resetViewPosition();
    void setViewPosition(int x, int y);
    bool setViewportHeight(int pixels);
    bool setViewportWidth(int pixels);
    void setCanvasSize(float width, float height);
    void setOrigin(float x, float y);
    void setCanvasOrigin(int x, int y);
    void setOutputAspect(float width, float height);
    bool hasOutputAspect() const;

    std::shared_ptr<ZvScence> getScene() const { return scene; }
    std::shared_ptr<ZvZone> getSelectedZone() const;
    int getCanvasWidth() const;
    int getCanvasHeight() const;
    int getZoom() const { return zoom; }
    int getViewX() const { return viewX; }
    int getViewY() const { return viewY; }
    bool getGlobalDisplayStatus() const { return globalDisplayStatus; }
    void enableGlobalDisplay() { globalDisplayStatus = true; }
    void disableGlobalDisplay() { globalDisplayStatus = false; }
    bool isFitToScreen() const { return fitToScreen; }
    void updateZoneHandles();

    RelaxedAtomic<int> viewX{-4000};
    RelaxedAtomic<int> viewY{-4000};
    RelaxedAtomic<int> zoom{1};
    RelaxedAtomic<int> viewportHeight{0};
    RelaxedAtomic<int> viewportWidth{0};
    RelaxedAtomic<double> canvasWidth{4000.0};
    RelaxedAtomic<double> canvasHeight{4000.0};
    RelaxedAtomic<double> initWidth{0.0};
    RelaxedAtomic<double> initHeight{0.0};
    RelaxedAtomic<double> rate{1.0};
    RelaxedAtomic<double> rateInit{0.0};
    RelaxedAtomic<int> originX{0};
    RelaxedAtomic<int> originY{0};
    RelaxedAtomic<int> canvasOriginX{-4000};
    RelaxedAtomic<int> canvasOriginY{-4000};
    RelaxedAtomic<bool> fitToScreen{true};
    Mat4 transform = Mat4::identity();
    std::shared_ptr<ZvScence> scene;
    int scrollPosY = 0;
    int scrollPosX = 0;
    int scrollRangeX = 1;
    int scrollRangeY = 1;
    int pageHeight = 64;
    int pageWidth = 64;
    int remainderY = 0;
    int remainderX = 0;
    RelaxedAtomic<bool> globalDisplayStatus{true};

private:
    double toDeviceX(int x, int vx, int z, double width) const;
    double toDeviceY(int y, int vy, int z, double height, int vpHeight) const;
    void snapToPage(double x, double y, int &snappedX, int &snappedY) const;
};
