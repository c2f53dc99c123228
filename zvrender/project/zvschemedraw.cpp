// What the project draws: program thumbnails off screen and the layouts of screen
// management.
#include "project/zvscheme.h"

#include "foundation/debuglog.h"
#include "foundation/engineconfig.h"
#include "foundation/stringconversion.h"
#include "gpu/gpuadaptermanager.h"
#include "gpu/zvd3ddata.h"
#include "scene/zvcanvas.h"
#include "scene/zvdisplay.h"
#include "scene/zvscence.h"
#include "scene/zvscreenstencil.h"

// Renders one program to a picture file on a throwaway off-screen device, and draws the layout of
// displays and screens on two separate canvases. The thumbnail's file path comes from the
// program's guid, and a refused path, a missing device or a failed render is logged and ends the
// call without an error for the caller. The layout methods work on the lists from getTempDisplays
// and getTempScreens and do nothing without render data.
void ZvScheme::makeProgramThumbnail(const std::shared_ptr<ZvScence> &program)
{
    if (!program) return;
    const std::wstring path = programThumbnailPath(program->getGuid());
    if (path.empty()) {
        WriteDebugLog("program thumbnail refused for the guid " + wideToUtf8(program->getGuid()));
        return;
    }
    auto canvas = std::make_shared<ZvCanvas>();
    auto data = std::make_shared<ZvD3DData>();
    {
        const std::shared_ptr<const GpuAdapter> adapter =
            GpuAdapterManager::instance().adapterByName(EngineConfig::instance().adapterName());
        data->initOffscreen(adapter.get());
    }
    // The result of initOffscreen is read from the resource itself, so a device that could not be
    // created stops here, ahead of the render.
    if (!data->m_D3DResource || !data->m_D3DResource->isCreated()) {
        WriteDebugLog("program thumbnail not made: no off-screen device");
        return;
    }
    if (!program->makeThumbnail(canvas, path, data))
        WriteDebugLog("program thumbnail not made: " + wideToUtf8(path));
}

void ZvScheme::drawTempDisplays(const std::shared_ptr<ZvD3DData> &renderData)
{
    if (!renderData) return;
    for (const std::shared_ptr<ZvDisplay> &display : getTempDisplays()) {
        display->drawAreaLayout(displayCanvas, renderData);
        if (display->selected) display->drawHandles(displayCanvas, renderData);
    }
    // Screens over the displays; the displays' names where no screen's name lies.
    std::vector<ZVRectangle> labels;
    // The screens share one labels vector, which drawNameLabel receives afterwards, so the display
    // names need their own pass behind this loop.
    for (const std::shared_ptr<ZvScreenStencil> &screen : getTempScreens()) {
        screen->drawAreaLayout(displayCanvas, renderData, labels);
        if (screen->selected) screen->drawHandles(displayCanvas, renderData);
    }
    for (const std::shared_ptr<ZvDisplay> &display : getTempDisplays()) display->drawNameLabel(displayCanvas, renderData, labels);
}

void ZvScheme::drawTempScreens(const std::shared_ptr<ZvD3DData> &renderData,
                               const std::shared_ptr<ZvD3DTexture> &rotateIcon)
{
    if (!renderData) return;
    if (isPreviewDisplay()) {
        // Without a realCanvas the zones are skipped and the screens are still drawn.
        if (const std::shared_ptr<ZvScence> scene = realCanvas ? realCanvas->getScene() : nullptr)
            scene->drawZones(screenCanvas, renderData);
    }
    for (const std::shared_ptr<ZvScreenStencil> &screen : getTempScreens()) {
        screen->drawOutputLayout(screenCanvas, renderData);
        if (screen->selected) {
            screen->drawOutputHandles(screenCanvas, renderData);
            screen->drawRotateHandle(screenCanvas, renderData, rotateIcon);
        }
    }
}
