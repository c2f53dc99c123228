// What a scene draws: the editing canvas's frame, the output preview, the zones alone,
// and its off-screen thumbnail.
#include "scene/zvscence.h"

#include "foundation/log.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvpicturebatch.h"
#include "imaging/zvimage.h"
#include "scene/sceneproject.h"
#include "scene/zvcanvas.h"
#include "scene/zvoutlinebatch.h"
#include "scene/zvscreenstencil.h"

#include <QDebug>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

using ScreenList = std::vector<std::shared_ptr<ZvScreenStencil>>;

// Without an open project there are no screens to draw.
ScreenList projectScreens()
{
    const std::shared_ptr<SceneProject> project = currentSceneProject();
    return project ? project->screens() : ScreenList();
}

bool showsPageNumber(const ZvElement *element)
{
    // The null test comes first because callers pass the pointer of a zone that may have no
    // element.
    return element && element->isDocument() && element->showsPageNumber();
}

constexpr int kMaxThumbnailSide = 1600;
// Width and height of the picture for a scene without zones.
constexpr int kEmptyThumbnailSide = 1000;

} // namespace

void ZvScence::renderFrame(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                           const ZvOverlayTextures &icons, bool showFrameRate)
{
    // One snapshot serves the whole frame, so the drawing, the overlays and the play-end rules all
    // see the same zones in the same order.
    const DrawList list = drawListSnapshot();
    // Playback does not depend on drawing: without a canvas or device the started marks and the
    // play-end rules are still handled at the end.
    if (canvas && data) {
        const ScreenList screens = projectScreens();
        for (const auto &screen : screens)
            screen->fillOutputArea(canvas, data);

        // Each zone's element is read once for the whole pass: every read of the shared
        // pointer takes a lock.
        const int index = canvasType;
        ElementList shown;
        shown.reserve(list->size());
        // Consecutive zones whose elements hand their pictures to the batch are drawn
        // together; any other zone draws after what was gathered before it.
        ZvPictureBatch *batch = data->m_pictureBatch.get();
        for (const ZvZonePtr &zone : *list) {
            std::shared_ptr<ZvElement> element = zone->getElement();
            if (element)
                element->setStarted(false, index);
            if (zone->getDisplayStatus()) {
                // A run of batched zones stays open until another kind of zone needs its place in
                // the order. For visible zones batched, batched, other, batched the calls are
                // open, open, close, open, and the close after the loop ends the last run.
                if (batch && element && element->drawsIntoPictureBatch())
                    batch->open();
                else if (batch)
                    batch->close();
                zone->drawContent(canvas, data, element);
            }
            // Pushed for hidden zones and null elements too, since shown[i] must remain the
            // element of zone i for the overlay loop and the rules. The element is moved away here
            // and must not be used afterwards.
            shown.push_back(std::move(element));
        }
        // Ends the last run before any overlay is drawn, so that overlays lie over the pictures.
        if (batch)
            batch->close();

        // The screens' names are drawn last, over everything; the rate digits keep clear of them.
        std::vector<ZVRectangle> labels;
        // The label areas are needed only to place the rate digits, so they are worked out ahead
        // of the labels' own drawing and only when digits are shown.
        if (showFrameRate) {
            for (const auto &screen : screens) {
                ZVRectangle label;
                if (screen->outputLabelQuad(*canvas, *data, label))
                    labels.push_back(label);
            }
        }
        // The first icon is the rotate icon; an empty set leaves it out for the whole frame.
        const std::shared_ptr<ZvD3DTexture> rotateIcon = icons.empty() ? nullptr : icons.front();
        ZvOutlineBatch outlines(*data);
        for (size_t i = 0; i < list->size(); ++i) {
            const ZvZonePtr &zone = (*list)[i];
            const bool pageNumber = showsPageNumber(shown[i].get());
            // What this zone draws now lies over the outlines of the zones before it.
            if (showFrameRate || pageNumber || (rotateIcon && zone->selected))
                outlines.flush();
            if (showFrameRate)
                zone->drawFrameRate(canvas, data, icons, labels);
            if (pageNumber)
                zone->drawPageNumber(canvas, data, icons, false);
            if (rotateIcon)
                zone->drawRotateIcon(canvas, data, rotateIcon);
            // Added after the zone's own digits and icons, so its outline is drawn over them.
            if (zone->getDisplayStatus())
                outlines.add(canvas->mapPointsToView(zone->cornersSnapshot()));
        }
        // The batch does not flush itself when it goes out of scope, so outlines gathered since
        // the last flush would be lost without this call. It also has to come before the screens'
        // frames and labels, which lie on top.
        outlines.flush();

        for (const auto &screen : screens) {
            screen->drawOutputFrame(canvas, data);
            screen->drawOutputLabel(canvas, data);
        }
        // The inner call runs first: the rules look at the elements read for this pass, and those
        // they return begin their play only after the frame has been drawn.
        beginPlayElements(applyPlayEndRules(*list, shown));
        return;
    }
    clearStartedMarks(*list);
    beginPlayElements(applyPlayEndRules(*list));
}

void ZvScence::render(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data,
                      const ZvOverlayTextures &icons)
{
    if (!canvas || !data || !data->m_D3DResource)
        return;
    const std::shared_ptr<ZvD3DResource> &device = data->m_D3DResource;
    const ScreenList screens = projectScreens();

    device->bindRenderTarget();
    // Works in two passes. With the test always passing, the screens' areas are filled into the
    // mask with reference 1; the switch to EQUAL 1 below then lets zone pixels through only where
    // a screen left that value.
    device->setStencilMode(ZV_COMPARISON_ALWAYS, 1);
    for (const auto &screen : screens)
        screen->fillOutputMask(canvas, data);

    device->setStencilMode(ZV_COMPARISON_EQUAL, 1);
    const DrawList list = drawListSnapshot();
    for (const ZvZonePtr &zone : *list) {
        if (!zone->getDisplayStatus())
            continue;
        zone->drawContentForOutput(canvas, data);
        if (showsPageNumber(zone->getElement().get()))
            zone->drawPageNumber(canvas, data, icons, true);
    }
    // Lifts the EQUAL test again; otherwise later drawing on this device would stay cut to the
    // screens.
    device->setStencilMode(ZV_COMPARISON_ALWAYS, 0);
}

void ZvScence::drawZones(const std::shared_ptr<ZvCanvas> &canvas, const std::shared_ptr<ZvD3DData> &data)
{
    // Unlike the editing frame and the output preview, this neither checks the display status here
    // nor opens the picture batch.
    const DrawList list = drawListSnapshot();
    for (const ZvZonePtr &zone : *list)
        zone->drawContent(canvas, data);
}

bool ZvScence::makeThumbnail(const std::shared_ptr<ZvCanvas> &canvas, const std::wstring &path,
                             const std::shared_ptr<ZvD3DData> &data)
{
    if (!canvas || !data || !data->m_D3DResource || path.empty())
        return false;

    const DrawList list = drawListSnapshot();
    // The limits start inverted, so the first zone replaces all four. For an empty list they stay
    // inverted, which is why the size is computed from them only when there are zones.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    const int type = canvasType;
    for (const ZvZonePtr &zone : *list) {
        const ZvAreaRect r = zone->rectSnapshot();
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
        zone->canvasType = type;
    }

    int width = kEmptyThumbnailSide;
    int height = kEmptyThumbnailSide;
    int rate = 1;
    if (!list->empty()) {
        const double boxWidth = std::fabs(maxX - minX);
        const double boxHeight = std::fabs(maxY - minY);
        width = truncToInt(boxWidth);
        height = truncToInt(boxHeight);
        // Looks for the smallest whole divisor that brings both sides within 1600. A box of 4000
        // by 1000 gives 2000 by 500 at rate 2, still too wide, then 1333 by 333 at rate 3. Each
        // try divides the full box, so truncation does not add up.
        while (width > kMaxThumbnailSide || height > kMaxThumbnailSide) {
            ++rate;
            width = truncToInt(boxWidth / rate);
            height = truncToInt(boxHeight / rate);
        }
        // Zones without an area still give a picture.
        width = std::max(width, 1);
        height = std::max(height, 1);
    }

    // The canvas is pointed at the box's top left corner and sized to the picture. None of these
    // settings is put back on return, so the canvas passed in stays changed for its next user.
    canvas->setViewPosition(truncToInt(minX), truncToInt(minY));
    canvas->setViewportHeight(height);
    // The divisor serves as the zoom: at 3, three scene units fall on one pixel, in step with the
    // size worked out above.
    canvas->zoom = rate;
    canvas->setCanvasSize(static_cast<float>(width), static_cast<float>(height));
    canvas->setOrigin(static_cast<float>(minX), static_cast<float>(minY));
    canvas->setOutputAspect(static_cast<float>(width), static_cast<float>(height));

    const std::shared_ptr<ZvD3DResource> &device = data->m_D3DResource;
    // The target's pixel format has to agree with the one named when saving: both hold four bytes
    // a pixel, blue first.
    auto target = std::make_shared<ZvD3DTexture>(0);
    if (!target->init(device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM)
        || !device->setRenderTargetTexture(target)) {
        qCWarning(logScene) << "scene thumbnail: no render target of" << width << "x" << height;
        return false;
    }
    // Direct3D needs the depth buffer to match the render target's size, so it is made anew for
    // the picture.
    device->createDepthStencil(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    device->createStates();
    device->setViewport(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
    // Walks the same snapshot the box was measured from, so no zone added meanwhile can fall
    // outside the picture.
    for (const ZvZonePtr &zone : *list)
        zone->drawContentPlain(canvas, data);
    device->endFrame(0);

    // Four bytes a pixel, widened before multiplying; with both sides at 1600 that is 10,240,000
    // bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!target->readPixels(pixels.data()))
        return false;
    // Lower case makes the choice independent of spelling: "a.JPG" is written as JPEG, and a name
    // without a suffix as PNG.
    const QString suffix = QFileInfo(QString::fromStdWString(path)).suffix().toLower();
    const ZvImage::ContainerFormat container =
        suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? ZvImage::ContainerFormatJpeg
                                                                         : ZvImage::ContainerFormatPng;
    // Written under a temporary name and renamed: a failure keeps the earlier picture.
    if (!ZvImage::SavePixelBufferTo(pixels.data(), static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    ZvImage::PixelFormat32bppBGRA, path.c_str(), container))
        return false;
    // Recorded only once the file is in place, so each earlier return leaves the former thumbnail
    // path valid.
    setThumbnail(path);
    return true;
}
