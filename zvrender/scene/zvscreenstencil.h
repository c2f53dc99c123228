#pragma once

#include "scene/zvareabase.h"

#include <memory>
#include <mutex>
#include <string>

class ZvD3DTexture;
class ZvD3DData;

// An output screen: a named region of the virtual desktop that the output windows show.
// The area (`rect`) stands among the displays on the virtual layout; the output
// rectangle (`outputRect`, XML child "screenRect") stands on the real-output layout and
// the scene canvases, and follows the area while linked.
class ZvScreenStencil : public ZvAreaBase
{
public:
    explicit ZvScreenStencil(const boost::property_tree::wptree &node);
    ZvScreenStencil(int x, int y, uint32_t width, uint32_t height, int areaScale, int outputScale);
    ~ZvScreenStencil() override;

    // A copy with a new guid; colour, link and labels start afresh.
    static std::shared_ptr<ZvScreenStencil> clone(const std::shared_ptr<ZvScreenStencil> &source);

    void setX(int v) override;
    void setY(int v) override;
    void setWidth(uint32_t w) override;
    void setHeight(uint32_t h) override;
    void updateCenter() override;
    void save(boost::property_tree::wptree &node) const override;
    // The rotate handle of the output rectangle.
    void buildVertices(const ZvCanvas &canvas, ZvD3DBuffer &buffer) override;

    int getOutputX() const;
    int getOutputY() const;
    uint32_t getOutputWidth() const;
    uint32_t getOutputHeight() const;
    void setOutputX(int v);
    void setOutputY(int v);
    void setOutputWidth(uint32_t w);
    void setOutputHeight(uint32_t h);
    void setOutputAngle(int degrees);
    void updateOutputCenter();
    void resetOutputSnap();
    ZvAreaRect outputRectSnapshot() const;

    std::wstring getName() const;
    // Another name drops both label textures.
    void setName(const std::wstring &name);
    std::wstring getGuid() const { return guid; }
    bool getShowName() const { return showName; }
    void setShowName(bool show) { showName = show; }
    bool isOutputLinked() const { return outputLinked; }
    void setOutputLinked(bool linked) { outputLinked = linked; }
    int getDelayFrame() const { return delayFrame; }

    // ---- Virtual layout (screens over the displays) ----
    // The outline and the name in the middle, unless the name meets a label drawn (canvas
    // quads, to which it is added).
    void drawAreaLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                        std::vector<ZVRectangle> &drawn);
    // ---- Real-output layout ----
    void drawOutputLayout(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    void drawOutputHandles(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    void drawOutputSnapGuides(const std::shared_ptr<ZvCanvas> &canvas, bool useGiven, const ZVRectangle &points,
                              const std::shared_ptr<ZvD3DData> &data);
    int buildOutputSnapGuideVertices(const ZvCanvas &canvas, bool useGiven, const ZVRectangle &points,
                                     ZvD3DBuffer &buffer);
    // ---- Scene canvases ----
    void fillOutputArea(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    void drawOutputFrame(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // The name label whatever showName says (nothing for a name that renders to nothing).
    void drawOutputLabel(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);
    // Where drawOutputLabel puts the label, in canvas units, sized by the label as rendered
    // in its font; false for a name that renders to nothing.
    bool outputLabelQuad(const ZvCanvas &canvas, ZvD3DData &data, ZVRectangle &quad);
    // The output rectangle in output space, drawn while the stencil mask is written.
    void fillOutputMask(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data);

    ZvAreaRect outputRect;
    std::wstring guid; // fixed after construction
    RelaxedAtomic<int16_t> delayFrame{0};
    RelaxedAtomic<bool> showName{true};
    RelaxedAtomic<uint32_t> color{0}; // 0xRRGGBB; 0 until the real-output layout picks one
    RelaxedAtomic<bool> outputLinked{true};
    // Guards the name and both label textures, which render loops make and draw.
    mutable std::mutex labelMutex;
    std::shared_ptr<ZvD3DTexture> areaLabelTexture;
    std::shared_ptr<ZvD3DTexture> outputLabelTexture;
    RelaxedAtomic<int> outputGuideCount{0};

private:
    // The output label, made on first use (under labelMutex).
    std::shared_ptr<ZvD3DTexture> renderOutputLabel(ZvD3DData &data);
    // The label centred in a rectangle, turned with it.
    static bool labelQuad(const ZvCanvas &canvas, const std::shared_ptr<ZvD3DTexture> &label, const ZvAreaRect &area,
                          ZVRectangle &quad);
    void drawLabel(const ZvCanvas &canvas, ZvD3DData &data, const std::shared_ptr<ZvD3DTexture> &label,
                   const ZvAreaRect &area);
    void drawLayoutOutline(const ZvCanvas &canvas, ZvD3DData &data, const ZvAreaRect &area, uint32_t rgb);

    std::wstring m_name;
};
