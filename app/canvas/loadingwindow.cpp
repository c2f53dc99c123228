/*
 * Decodes the animation's frames once, then plays them beside a rendered line of text from a
 * render loop. prepareAnimation has to run first: it fills the frames, the text and the canvas,
 * and beginDraw refuses to start until it has. The loop makes the device and the text texture when
 * there is no device yet, and drawEnded drops both, so a later start builds them again. Pictures
 * are placed in window pixels and mapped through the canvas, whereas the border is given directly
 * in clip space.
 */
#include "app/canvas/loadingwindow.h"

#include "app/common/stylename.h"

#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/imaging/textrender.h"
#include "zvrender/scene/overlaydraw.h"
#include "zvrender/scene/zvcanvas.h"

#include <QImageReader>

#include <algorithm>

// A window of its own from the start: made as a child of the shown main window and turned
// into a window afterwards, it got a native window before it could ask for OpenGL, and
// stayed black.
loadingwindow::loadingwindow(QWidget *parent)
    : D3DRenderBase(parent, Qt::Dialog | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint)
{
}

// The loop uses this class's members, so it must have ended before they are destroyed; the text
// texture goes before the device data it was made from.
loadingwindow::~loadingwindow()
{
    StopDraw();
    waitRenderTask();
    m_textTexture.reset();
    m_RenderData.reset();
}

// Any name other than "Light", an empty one included, gets the dark set.
loadingwindow::Colours loadingwindow::coloursFor(const QString &styleName)
{
    if (styleName == "Light")
        return Colours{0xFFFFFF, {238 / 256.0f, 238 / 256.0f, 242 / 256.0f, 1.0f}, 0x292929};
    return Colours{0x181D24, {43 / 256.0f, 51 / 256.0f, 61 / 256.0f, 1.0f}, 0xF1F1F1};
}

QPoint loadingwindow::centredOn(const QRect &mainWindow)
{
    // QRect::right() is one less than left plus width, so the far edges are computed here: a main
    // window at 0 and 1920 wide gives (0 + 1920 - 320) / 2 = 800.
    const int left = mainWindow.left(), right = mainWindow.left() + mainWindow.width();
    const int top = mainWindow.top(), bottom = mainWindow.top() + mainWindow.height();
    return QPoint((left + right - kWidth) / 2, (top + bottom - kHeight) / 2);
}

// For a window of 320, a text of 120 and a picture of 45, the pair is 180 wide and the text starts
// at 160 - 90 = 70. The cap at the window width keeps the result from going below 0.
double loadingwindow::textLeft(int windowWidth, int textWidth, int gifWidth)
{
    const double pair = std::min(windowWidth, textWidth + gifWidth + 15);
    return windowWidth / 2.0 - pair / 2.0;
}

// With the same numbers this gives 160 + (120 + 15 - 45) / 2 = 205, which is the text's left edge
// 70 plus its width 120 and the gap of 15.
double loadingwindow::gifLeft(int windowWidth, int textWidth, int gifWidth)
{
    return windowWidth / 2.0 + (textWidth + 15 - gifWidth) / 2.0;
}

void loadingwindow::resizeEvent(QResizeEvent *) {}

void loadingwindow::prepareAnimation(const QString &shown)
{
    if (prepared) return;
    QImageReader reader(":resource/zvicon/loading.gif");
    m_frameCount = std::max(0, reader.imageCount());
    for (int i = 0; i < m_frameCount; ++i) {
        QImage frame = reader.read();
        // A frame that cannot be decoded ends the list; the frames before it still play.
        if (frame.isNull()) break;
        // Rows stay top-first, as every picture of the render library.
        frames.append(frame.convertToFormat(QImage::Format_ARGB32));
        gifWidth = frame.width();
        gifHeight = frame.height();
        reader.jumpToNextImage();
    }
    // The count the reader announced may be higher than what was decoded, and the loop indexes
    // frames by this number.
    m_frameCount = int(frames.size());
    text = shown;
    if (!m_Canvas) {
        m_Canvas = std::make_shared<ZvCanvas>();
        m_Canvas->setViewPosition(0, 0);
        m_Canvas->zoom = 1;
    }
    m_Canvas->setViewportWidth(width());
    m_Canvas->setViewportHeight(height());
    m_Canvas->setCanvasSize(float(width()), float(height()));
    prepared = true;
}

// The loop reads the frames and dereferences the canvas, so it may not start before they exist.
// The style is taken once here, so one run keeps its colours.
bool loadingwindow::beginDraw()
{
    if (!prepared) return false;
    m_styleName = currentStyleName();
    return true;
}

// With m_RenderData null, the next run of renderLoop creates the device and the text texture
// afresh.
void loadingwindow::drawEnded()
{
    m_textTexture.reset();
    m_RenderData.reset();
}

bool loadingwindow::makeTextTexture(const Colours &colours)
{
    unsigned char *pixels = nullptr;
    int w = 0, h = 0;
    renderTextGdiPlus(text.toStdWString(), L"宋体", 16, true, false, colours.text, pixels, w, h);
    textWidth = w;
    textHeight = h;
    if (!pixels) return false;
    auto texture = std::make_shared<ZvD3DTexture>(0);
    const bool made = texture->init(m_RenderData->m_D3DResource, pixels, w, h, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    // The renderer's pixel buffer belongs to this method and is released whether or not the
    // texture was made. On failure m_textTexture stays unset and the loop leaves the text out.
    delete[] pixels;
    if (made) m_textTexture = std::move(texture);
    return made;
}

void loadingwindow::drawPicture(ZvD3DTexture &texture, double left, double top, double width, double height)
{
    // Corners run clockwise on screen from the top left.
    ZVRectangle quad;
    quad[0] = {left, top};
    quad[1] = {left + width, top};
    quad[2] = {left + width, top + height};
    quad[3] = {left, top + height};
    m_RenderData->m_VB_Texture->setTexturedQuad(m_Canvas->mapPointsToView(quad));
    overlaydraw::drawTexturedQuad(*m_RenderData, texture, false);
}

void loadingwindow::renderLoop()
{
    const Colours colours = coloursFor(m_styleName);
    const QSize size = widgetSize();
    const int w = size.width();
    const int h = size.height();
    // The text texture is made together with the device because it is bound to it. Without a
    // device the loop ends before drawing anything.
    if (!m_RenderData) {
        if (!createRenderData(false)) return;
        makeTextTexture(colours);
        m_RenderData->m_D3DResource->setViewport(0, 0, uint32_t(w), uint32_t(h));
    }
    const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
    // The border half a pixel inside the edges, where lines are drawn.
    const double insetX = w > 0 ? 1.0 / w : 0.0, insetY = h > 0 ? 1.0 / h : 0.0;
    // Clip space is 2 units wide, so in a window of 320 pixels one pixel is 2/320 and half of one
    // is 1/320.
    ZVRectangle border;
    border[0] = {-1 + insetX, -1 + insetY};
    border[1] = {1 - insetX, -1 + insetY};
    border[2] = {1 - insetX, 1 - insetY};
    border[3] = {-1 + insetX, 1 - insetY};
    const ZvColour borderColour{colours.border[0], colours.border[1], colours.border[2], colours.border[3]};

    // Each picture is shown before the pause, and the first whatever the pause: a project
    // that opened within one frame's time left the window black from first to last.
    int i = 0;
    do {
        device->beginFrame(colours.background, 3);
        if (m_frameCount > 0) {
            const QImage &frame = frames.at(i);
            ZvD3DTexture picture(0);
            if (picture.init(device, frame.constBits(), frame.width(), frame.height(), false, false,
                             ZV_FORMAT_B8G8R8A8_UNORM))
                drawPicture(picture, gifLeft(w, textWidth, gifWidth), h / 2.0 - gifHeight / 2.0, gifWidth, gifHeight);
            // The index wraps at the frame count and moves on even if this picture's texture
            // failed, so one bad upload does not stall the animation.
            i = (i + 1) % m_frameCount;
        }
        if (m_textTexture)
            drawPicture(*m_textTexture, textLeft(w, textWidth, gifWidth), h / 2.0 - textHeight / 2.0, textWidth,
                        textHeight);
        m_RenderData->m_VB_Lines->setOutline(border);
        // A line strip needs five points to close four corners.
        overlaydraw::drawSolid(*m_RenderData, *m_RenderData->m_VB_Lines, borderColour, ZV_TOPOLOGY_LINESTRIP, 5);
        device->endFrame(1);
        countFrame();
    } while (running && sleepFor(std::chrono::milliseconds(kFrameMs)));
}
