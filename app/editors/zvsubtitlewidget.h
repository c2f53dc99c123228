#pragma once

#include "app/canvas/d3drenderbase.h"

#include <QRect>

#include <memory>

class ZvD3DTexture;
class ZvElement;

// The caption editor's live preview: a tiled background over the whole widget and on it
// the edited caption, its box scaled down to fit and centred, moving as its effect says.
// The caption's own worker makes the text pictures; the preview only draws them.
//
// Threads: the GUI thread sets the element before the first show, starts and stops; the
// render loop runs on the widget's render thread (see D3DRenderBase) and reads the
// element's record in force every frame. The tile and the quad are the loop's alone.
class ZvSubtitleWidget : public D3DRenderBase
{
    Q_OBJECT

public:
    explicit ZvSubtitleWidget(QWidget *parent = nullptr);
    ~ZvSubtitleWidget() override;

    void setElement(const std::shared_ptr<ZvElement> &element);

    void renderLoop() override;

    // Where a box of bw x bh goes in a widget of w x h: scaled down only, keeping its
    // proportions, centred. 64-bit products: a box may be far larger than the widget.
    static QRect fitBox(int bw, int bh, int w, int h);
    // The background tile: the pattern file beside the program, or a drawn one.
    static QImage backgroundTile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool initRenderData();
    void drawBackground(int w, int h);

    std::shared_ptr<ZvElement> m_element;
    std::shared_ptr<ZvD3DTexture> m_tile;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};
