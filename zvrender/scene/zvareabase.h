#pragma once

#include "foundation/relaxedatomic.h"
#include "scene/zvarearect.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <memory>
#include <mutex>

class ZvCanvas;
class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DTexture;

// The common base of the output geometry of a project: physical displays (kind 0) and
// output screens (kind 1). Owns one rotated rectangle, written as the child "rect".
//
// Threads: the layout canvases draw areas while the GUI thread edits them. The area's
// own setters hold the geometry lock; other code that writes the rectangles holds
// lockGeometry(), and render loops read copies (rectSnapshot()).
class ZvAreaBase
{
public:
    static constexpr int kDisplay = 0;
    static constexpr int kScreen = 1;

    explicit ZvAreaBase(int kind);
    ZvAreaBase(const boost::property_tree::wptree &node, int kind);
    ZvAreaBase(const ZvAreaBase &) = delete;
    ZvAreaBase &operator=(const ZvAreaBase &) = delete;
    virtual ~ZvAreaBase();

    virtual void setX(int v);
    virtual void setY(int v);
    virtual void setWidth(uint32_t w);
    virtual void setHeight(uint32_t h);
    virtual void updateCenter();
    virtual void resetSnapBounds();
    virtual void save(boost::property_tree::wptree &node) const;
    // The rotate handle (box 8) as a textured quad of the editing view.
    virtual void buildVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer);

    // ---- Editing decorations on a layout canvas ----
    // Alignment guide lines of `rect`, from its corners or from the given points.
    void drawSnapGuides(const std::shared_ptr<ZvCanvas> &canvas, bool useGiven, const ZVRectangle &points,
                        const std::shared_ptr<ZvD3DData> &data);
    int buildSnapGuideVertices(const ZvCanvas &canvas, bool useGiven, const ZVRectangle &points, ZvD3DBuffer &buffer);
    // While selected: the rotate handle with the caller's icon; the eight resize handles.
    void drawRotateHandle(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                          const std::shared_ptr<ZvD3DTexture> &icon);
    void drawHandles(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);

    int getX() const;
    int getY() const;
    uint32_t getWidth() const;
    uint32_t getHeight() const;
    int getKind() const { return kind; }

    std::unique_lock<std::mutex> lockGeometry() const { return std::unique_lock<std::mutex>(m_geometryMutex); }
    ZvAreaRect rectSnapshot() const;

    ZvAreaRect rect;
    RelaxedAtomic<bool> selected{false};
    // Picked by a layout canvas's rubber band.
    RelaxedAtomic<bool> multiSelected{false};
    const int kind;

protected:
    // The eight resize handles of a rectangle in cyan, while selected.
    void drawHandleBoxes(const ZvAreaRect &area, const ZvCanvas &canvas, ZvD3DData &data) const;
    // A rectangle from the child of that name, or from the older attributes of the node.
    static void readRect(const boost::property_tree::wptree &node, const wchar_t *child, ZvAreaRect &target);

    mutable std::mutex m_geometryMutex;
};
