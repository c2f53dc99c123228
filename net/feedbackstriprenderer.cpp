/*
 * Renders the zones of a project's two scenes into one off-screen texture and copies it to CPU
 * memory. ensureDevice has to succeed before render can draw, because render returns false without
 * a device. The canvas is set up once per picture for a single strip, and moving the device
 * viewport places each zone in its own strip.
 */
#include "feedbackstriprenderer.h"

#include "sidechannellog.h"

#include "zvrender/foundation/engineconfig.h"
#include "zvrender/gpu/gpuadaptermanager.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <algorithm>

FeedbackStripRenderer::FeedbackStripRenderer() : m_canvas(std::make_shared<ZvCanvas>())
{
    m_canvas->setViewportHeight(kHeight);
}

FeedbackStripRenderer::~FeedbackStripRenderer() = default;

bool FeedbackStripRenderer::ensureDevice()
{
    if (m_data) return true;
    auto data = std::make_shared<ZvD3DData>();
    {
        const std::shared_ptr<const GpuAdapter> adapter =
            GpuAdapterManager::instance().adapterByName(EngineConfig::instance().adapterName());
        data->initOffscreen(adapter.get());
    }
    const std::shared_ptr<ZvD3DResource> device = data->m_D3DResource;
    if (!device || !device->isCreated()) return false;
    auto target = std::make_shared<ZvD3DTexture>(0);
    if (!target->init(device, nullptr, kWidth, kHeight, false, false, ZV_FORMAT_B8G8R8A8_UNORM)
        || !device->setRenderTargetTexture(target) || !device->createDepthStencil(kWidth, kHeight)
        || !device->createStates())
        return false;
    // The members are set only after every step has succeeded, so a failed attempt leaves m_data
    // null and the next call starts again.
    m_data = std::move(data);
    m_target = std::move(target);
    return true;
}

int FeedbackStripRenderer::stripHeight(int zoneCount)
{
    if (zoneCount <= 0) return 0;
    // Three zones give 333, capped to 200; seven give 142; more than 1000 would give 0, raised to
    // 1.
    return std::max(1, std::min(kHeight / zoneCount, kMaxStripHeight));
}

bool FeedbackStripRenderer::render(const std::shared_ptr<ZvScheme> &project, FeedbackPixels &pixels,
                                   RawFeedbackFrame &frame)
{
    if (!project || !m_data || pixels.size() < size_t(kWidth) * kHeight * 4) return false;
    const std::shared_ptr<ZvScence> realTime = project->getRealScence();
    const std::shared_ptr<ZvScence> preCompilation = project->getPreScence();
    const ZvScence::ZoneList realZones = realTime ? realTime->getDrawList() : ZvScence::ZoneList();
    const ZvScence::ZoneList preZones = preCompilation ? preCompilation->getDrawList() : ZvScence::ZoneList();
    // Counted from the same local lists that are drawn below, and capped so that one-row strips
    // still fit the picture.
    const int zoneCount = int(std::min<size_t>(realZones.size() + preZones.size(), size_t(kHeight)));
    const std::shared_ptr<ZvD3DResource> &device = m_data->m_D3DResource;
    device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
    // The frame already begun is ended before leaving.
    if (zoneCount == 0) {
        device->endFrame(0);
        return false;
    }
    const int h = stripHeight(zoneCount);
    m_canvas->setViewPosition(0, 0);
    m_canvas->zoom = 1;
    m_canvas->setCanvasSize(float(kWidth), float(h));
    m_canvas->setViewportWidth(kWidth);
    m_canvas->setViewportHeight(h);
    m_canvas->setOrigin(0, 0);
    m_canvas->setOutputAspect(float(kWidth), float(h));
    ZVRectangle quad;
    quad[0] = {0, 0};
    quad[1] = {double(kWidth), 0};
    quad[2] = {double(kWidth), double(h)};
    quad[3] = {0, double(h)};

    frame.realTimeIds.clear();
    frame.preCompilationIds.clear();
    int strip = 0;
    for (const ZvScence::ZoneList *zones : {&realZones, &preZones}) {
        QStringList &ids = zones == &realZones ? frame.realTimeIds : frame.preCompilationIds;
        for (const ZvZonePtr &zone : *zones) {
            if (strip >= zoneCount) break;
            // With seven zones of 142 rows, the fourth strip starts at row 426 and the last six
            // rows stay unused.
            device->setViewport(0, strip * h, uint32_t(kWidth), uint32_t(h));
            if (zone) zone->drawContentInQuad(m_canvas, m_data, quad);
            // A null zone keeps its strip and adds an empty id, so ids stay in step with strips.
            ids.append(zone ? QString::fromStdWString(zone->guid) : QString());
            ++strip;
        }
    }
    device->endFrame(0);
    // The ids are already filled here, but strip height and zone count are not, so the frame is
    // complete only when render returns true.
    if (!m_target->readPixels(pixels.data())) return false;
    frame.stripHeight = h;
    frame.zoneCount = zoneCount;
    return true;
}
