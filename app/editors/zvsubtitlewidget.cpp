/*
 * Draws the live caption preview in a loop that starts when the widget is shown. The first pass
 * with a usable size creates the device data and the background tile; later frames resize if
 * needed, tile the background and draw the caption into a box fitted to the widget. One vertex
 * buffer serves both draws, so each writes its quad before drawing. The element has to be set
 * before the loop starts, because the loop fetches it once.
 */
#include "app/editors/zvsubtitlewidget.h"

#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <chrono>

namespace {

constexpr int kFrameMs = 16;

} // namespace

ZvSubtitleWidget::ZvSubtitleWidget(QWidget *parent) : D3DRenderBase(parent) {}

ZvSubtitleWidget::~ZvSubtitleWidget()
{
    // The loop uses the members released below, so it has to be stopped and waited for first. The
    // tile goes before the render data whose device it was created on.
    StopDraw();
    waitRenderTask();
    m_tile.reset();
    m_RenderData.reset();
    m_element.reset();
}

void ZvSubtitleWidget::setElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = element;
}

void ZvSubtitleWidget::showEvent(QShowEvent *event)
{
    D3DRenderBase::showEvent(event);
    StartDraw();
}

// The tighter side sets the scale. A box of 800 x 200 in 400 x 300 is limited by width and becomes
// 400 x 100 at (0, 100); one of 200 x 600 is limited by height and becomes 100 x 300 at (150, 0).
// A zero or negative side gives an empty rectangle.
QRect ZvSubtitleWidget::fitBox(int bw, int bh, int w, int h)
{
    long long boxW = bw, boxH = bh;
    if (bw <= 0 || bh <= 0 || w <= 0 || h <= 0) return QRect(0, 0, 0, 0);
    if (bw >= w) {
        if (bh < h || (long long)w * bh < (long long)bw * h) {
            boxW = w;
            boxH = (long long)((double(w) * bh) / bw);
        } else {
            boxW = (long long)((double(bw) * h) / bh);
            boxH = h;
        }
    } else if (bh >= h) {
        boxW = (long long)((double(bw) * h) / bh);
        boxH = h;
    }
    return QRect(int((w - boxW) / 2), int((h - boxH) / 2), int(boxW), int(boxH));
}

QImage ZvSubtitleWidget::backgroundTile()
{
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/../resource/SubtitleBg/16px.png");
    QImage tile;
    // ARGB32 lies in memory as B, G, R, A on little-endian machines, which is the texture format
    // initRenderData asks for.
    if (QFile::exists(file) && tile.load(file)) return tile.convertToFormat(QImage::Format_ARGB32);
    // No pattern file beside the program: the usual grey checkerboard of "transparent".
    tile = QImage(16, 16, QImage::Format_ARGB32);
    tile.fill(QColor(0x66, 0x66, 0x66));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(0x99, 0x99, 0x99));
    painter.fillRect(8, 8, 8, 8, QColor(0x99, 0x99, 0x99));
    return tile;
}

bool ZvSubtitleWidget::initRenderData()
{
    if (!createRenderData()) return false;
    WriteDebugLog("auto flag = m_pD3dData->Init : 1");
    const QImage tile = backgroundTile();
    auto texture = std::make_shared<ZvD3DTexture>(0);
    if (texture->init(m_RenderData->m_D3DResource, tile.constBits(), tile.width(), tile.height(), false, false,
                      ZV_FORMAT_B8G8R8A8_UNORM)) {
        m_tile = std::move(texture);
        m_tileWidth = tile.width();
        m_tileHeight = tile.height();
    } else {
        // A missing tile does not fail the set-up: drawBackground then returns early and the
        // caption is drawn on black.
        WriteDebugLog("Failed to load image");
    }
    return true;
}

void ZvSubtitleWidget::drawBackground(int w, int h)
{
    if (!m_tile || m_tileWidth < 1 || m_tileHeight < 1) return;
    // Texture coordinates count tiles, not pixels: 400 pixels over a 16 pixel tile give 25
    // repeats, which needs the wrapping sampler set below. Each vertex is four position floats and
    // two texture floats, in triangle strip order.
    const float su = float(w) / float(m_tileWidth);
    const float sv = float(h) / float(m_tileHeight);
    const float quad[24] = {-1, 1, 0, 1, 0, 0, 1, 1, 0, 1, su, 0, -1, -1, 0, 1, 0, sv, 1, -1, 0, 1, su, sv};
    const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
    ZvD3DBuffer &buffer = *m_RenderData->m_VB_Texture;
    buffer.updateRange(quad, 0, 4);
    device->setViewport(0, 0, uint32_t(w), uint32_t(h));
    device->setSampler(ZV_ADDRESS_WRAP);
    m_RenderData->m_VS_General->bind();
    m_RenderData->m_PS_General->bind();
    const float plain[4] = {1, 0, 1, 1};
    m_RenderData->m_PS_General->setConstants(0, plain);
    m_tile->bind(device->device(), device->context(), 0);
    buffer.setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    buffer.bind(0, 0);
    buffer.draw(4, 0);
    // Back to clamping, so that the caption's edges do not pick up the opposite side of its
    // picture.
    device->setSampler(ZV_ADDRESS_CLAMP);
}

void ZvSubtitleWidget::renderLoop()
{
    using Clock = std::chrono::steady_clock;
    const auto caption = std::dynamic_pointer_cast<ZvSubtitleElement>(m_element);
    while (running) {
        // Taken before the work, so drawing time counts towards the 16 ms: a frame that took 5 ms
        // waits 11.
        const Clock::time_point start = Clock::now();
        const QSize size = widgetSize();
        const int w = size.width();
        const int h = size.height();
        if (w < 1 || h < 1) {
            if (!sleepFor(std::chrono::milliseconds(kFrameMs))) break;
            continue;
        }
        if (!m_RenderData) {
            if (!initRenderData()) return; // black until shown again
            m_lastWidth = w;
            m_lastHeight = h;
        } else if (w != m_lastWidth || h != m_lastHeight) {
            m_lastWidth = w;
            m_lastHeight = h;
            m_RenderData->m_D3DResource->resize(uint32_t(w), uint32_t(h));
        }
        const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        drawBackground(w, h);
        if (caption) {
            int bw = 0, bh = 0;
            SubtitleElementAttri record;
            caption->copyCurrentAttri(record);
            bw = record.width;
            bh = record.height;
            const QRect box = fitBox(bw, bh, w, h);
            // Rounding down can leave no height: a 5000 x 1 box in a 400 x 300 widget gets 0, and
            // is skipped here.
            if (!box.isEmpty()) {
                const float quad[24] = {-1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, -1, -1, 0, 1, 0, 1, 1, -1, 0, 1, 1, 1};
                m_RenderData->m_VB_Texture->updateRange(quad, 0, 4);
                // The quad covers all of clip space, so the viewport alone places and scales the
                // caption.
                device->setViewport(box.x(), box.y(), uint32_t(box.width()), uint32_t(box.height()));
                caption->advanceEffect(0);
                caption->render(m_RenderData->m_VB_Texture, m_RenderData, 0, 100, 50, 50, 50);
            }
        }
        device->endFrame(1);
        countFrame();
        // Where no vertical blank paces the present (software rendering), the frame
        // clock does.
        if (!sleepUntil(start + std::chrono::milliseconds(kFrameMs))) break;
    }
}
