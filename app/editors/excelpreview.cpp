/*
 * Draws one page of a workbook element on the widget's render thread, about 60 times a second.
 * Showing the widget starts the loop, which creates the device on its first pass with a usable
 * size, follows later size changes, fits the page with its margins into the widget and draws
 * margins and page. The composed page is kept as a texture for as long as the settings it came
 * from compare equal, so an edit to the element shows up without any signal to the preview.
 */
#include "app/editors/excelpreview.h"

#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvd3dtypes.h"
#include "zvrender/scene/overlaydraw.h"

#include <chrono>

namespace {

constexpr int kFrameMs = 16;

// Splits 0xAARRGGBB into fractions of 255: 0x80FF0000 gives red 1, green 0, blue 0 and alpha
// 128/255, about 0.5.
ZvColour colourOf(uint32_t argb)
{
    return ZvColour{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                    ((argb >> 24) & 0xFF) / 255.0f};
}

// Corners in clip space, y up, of the part [x0, x1] x [y0, y1] of the viewport (0..1,
// y down).
ZVRectangle clipRect(double x0, double y0, double x1, double y1)
{
    // The corners run clockwise from the top left. The whole viewport, (0, 0, 1, 1), becomes -1..1
    // on both axes; a left edge at 0.1 becomes x = -0.8.
    ZVRectangle r;
    r[0] = {-1 + 2 * x0, 1 - 2 * y0};
    r[1] = {-1 + 2 * x1, 1 - 2 * y0};
    r[2] = {-1 + 2 * x1, 1 - 2 * y1};
    r[3] = {-1 + 2 * x0, 1 - 2 * y1};
    return r;
}

} // namespace

ExcelPreview::ExcelPreview(const std::shared_ptr<ZvExcelElement> &element, QWidget *parent)
    : D3DRenderBase(parent), m_element(element)
{
}

ExcelPreview::~ExcelPreview()
{
    // The loop uses this class's members, so it must have ended before they go. The texture
    // belongs to the device in the render data and is therefore released first.
    StopDraw();
    waitRenderTask();
    m_pageTexture.reset();
    m_RenderData.reset();
}

void ExcelPreview::showEvent(QShowEvent *event)
{
    D3DRenderBase::showEvent(event);
    StartDraw();
}

QRect ExcelPreview::fitPage(int a, int b, int w, int h)
{
    if (a <= 0 || b <= 0 || w <= 0 || h <= 0) return QRect();
    long long pw = a, ph = b;
    // The new height is worked out from the old width, so pw may only be overwritten afterwards;
    // fitHeight has the same order the other way round.
    const auto fitWidth = [&] {
        ph = (long long)(float(double(w) / pw) * float(ph));
        pw = w;
    };
    const auto fitHeight = [&] {
        pw = (long long)(float(double(h) / ph) * float(pw));
        ph = h;
    };
    // A page at least as wide as the widget is limited by whichever side is relatively longer.
    // 1600 x 800 in 800 x 600 compares 640000 < 960000, fits the width and lands at (0, 100) as
    // 800 x 400; 1200 x 1200 compares 960000 with 720000, fits the height and lands at (100, 0) as
    // 600 x 600. A page smaller both ways keeps its size.
    if (a >= w) {
        if (b < h || (long long)b * w < (long long)a * h)
            fitWidth();
        else
            fitHeight();
    } else if (b >= h) {
        fitHeight();
    }
    return QRect(int((w - pw) / 2), int((h - ph) / 2), int(pw), int(ph));
}

ExcelPreview::PageSource ExcelPreview::currentSource() const
{
    PageSource source;
    source.folder = m_element->pageFolder();
    source.sizes = m_element->pageSizes();
    source.width = m_element->getOutputWidth();
    source.height = m_element->getOutputHeight();
    source.direction = m_element->getScrollDirection();
    source.backColor = m_element->backColor();
    source.inverted = m_element->getColorReverse();
    return source;
}

std::shared_ptr<ZvD3DTexture> ExcelPreview::firstPage()
{
    if (m_element->getPageCount() <= 0) return nullptr;
    PageSource source = currentSource();
    if (source == m_pageSource) return m_pageTexture;
    // Remembered before composing, so a page that fails to compose is not tried again on every
    // frame, only once a setting differs.
    m_pageSource = std::move(source);
    m_pageTexture.reset();
    ExcelStrip::Page page;
    if (!m_element->composePage(0, page)) return nullptr;
    if (m_pageSource.inverted) ExcelStrip::invertColours(page.pixels.get(), page.width, page.height);
    auto texture = std::make_shared<ZvD3DTexture>(0);
    if (!texture->init(m_RenderData->m_D3DResource, page.pixels.get(), page.width, page.height, false, false,
                       ZV_FORMAT_B8G8R8A8_UNORM))
        return nullptr;
    m_pageTexture = std::move(texture);
    return m_pageTexture;
}

void ExcelPreview::renderLoop()
{
    using Clock = std::chrono::steady_clock;
    while (running) {
        // Taken before the work, so drawing time counts towards the 16 ms instead of being added
        // to them.
        const Clock::time_point start = Clock::now();
        const QSize size = widgetSize();
        const int w = size.width();
        const int h = size.height();
        if (w < 1 || h < 1) {
            if (!sleepFor(std::chrono::milliseconds(kFrameMs))) break;
            continue;
        }
        if (!m_RenderData) {
            if (!createRenderData()) return; // empty until shown again; the editor works on
            m_lastWidth = w;
            m_lastHeight = h;
        } else if (w != m_lastWidth || h != m_lastHeight) {
            m_lastWidth = w;
            m_lastHeight = h;
            m_RenderData->m_D3DResource->resize(uint32_t(w), uint32_t(h));
        }
        const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
        device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
        if (m_element) {
            const int a = m_element->paddedWidth();
            const int b = m_element->paddedHeight();
            const QRect page = fitPage(a, b, w, h);
            if (!page.isEmpty()) {
                device->setViewport(page.x(), page.y(), uint32_t(page.width()), uint32_t(page.height()));
                // Margin indexes are 0 top, 1 bottom, 2 left, 3 right, in pixels of the unscaled
                // page; dividing by the padded size below makes them fractions that hold at any
                // preview scale.
                const int top = m_element->getMargin(0), bottom = m_element->getMargin(1);
                const int left = m_element->getMargin(2), right = m_element->getMargin(3);
                // Fills the whole page rectangle, so it has to come before the page area, which is
                // drawn over its middle.
                if (top || bottom || left || right)
                    overlaydraw::fillQuad(*m_RenderData, clipRect(0, 0, 1, 1), colourOf(m_element->backColor()));
                const ZVRectangle area =
                    clipRect(double(left) / a, double(top) / b, 1.0 - double(right) / a, 1.0 - double(bottom) / b);
                if (const std::shared_ptr<ZvD3DTexture> first = firstPage()) {
                    m_RenderData->m_VB_Texture->setTexturedQuad(area);
                    overlaydraw::drawTexturedQuad(*m_RenderData, *first, false);
                } else {
                    const ZvColour paper =
                        m_element->getColorReverse() ? ZvColour{0, 0, 0, 1} : ZvColour{1, 1, 1, 1};
                    overlaydraw::fillQuad(*m_RenderData, area, paper);
                }
            }
        }
        device->endFrame(1);
        countFrame();
        if (!sleepUntil(start + std::chrono::milliseconds(kFrameMs))) break;
    }
}
