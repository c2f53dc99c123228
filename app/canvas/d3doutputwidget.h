#pragma once

#include "app/canvas/d3drenderbase.h"

#include <list>
#include <memory>
#include <vector>

class QKeyEvent;
class ZvD3DTexture;
class ZvScreenStencil;

// What the outputs show as a whole: the real-time scene cut to the bounding box of all
// output screens of the current project, fitted into the widget, every 16 ms. Stopping
// leaves it black.
//
// Threads: as D3DRenderBase; the loop reads the project's published screen list and the
// real-time scene's draw list.
class D3DOutputWidget : public D3DRenderBase
{
    Q_OBJECT

public:
    static constexpr int kFrameMs = 16;

    // Left, top, width and height of the screens' bounding box, in canvas units.
    struct Bounds
    {
        double left = 0, top = 0, width = 0, height = 0;
    };
    static Bounds computeScreensBounds(const std::list<std::shared_ptr<ZvScreenStencil>> &screens);

    explicit D3DOutputWidget(QWidget *parent = nullptr);
    ~D3DOutputWidget() override;

    void renderLoop() override;

    // Black frames presented by StopDraw.
    int blackFramesOnStop() const { return m_blackFrames; }

signals:
    // Every key goes to the main window's key handler.
    void keyPressed(QKeyEvent *event);

protected:
    // Once inited: binds the project's output canvas (none leaves it black).
    bool beginDraw() override;
    // A black frame over the last picture.
    void drawEnded() override;

    void keyPressEvent(QKeyEvent *event) override;

private:
    Bounds m_bounds;
    std::vector<std::shared_ptr<ZvD3DTexture>> m_overlays; // stays empty
    int m_blackFrames = 0;
};
