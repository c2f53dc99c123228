#include "app/canvas/d3dmainwidget.h"

#include "app/canvas/canvaslog.h"
#include "app/canvas/editing/zonecommandsink.h"
#include "app/canvas/elementeditorhost.h"
#include "app/canvas/idleframegate.h"
#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "app/common/zvmenu.h"
#include "app/common/zvmessagebox.h"

#include "net/elementmessages.h"
#include "net/scencemessages.h"
#include "net/zonemessages.h"

#include "zvrender/element/signalemitter.h"
#include "zvrender/elements/clocktext.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/foundation/picturechanges.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtypes.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/overlaydraw.h"
#include "zvrender/scene/sceneproject.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

QIcon menuIcon(const char *file)
{
    return QIcon(QStringLiteral(":/resource/Menu/") + QString::fromLatin1(file));
}

// One entry: translated text, data value, shortcut shown, icon.
QAction *addEntry(ZvMenu *menu, const char *text, int data, const char *shortcut, const char *icon)
{
    QAction *action = menu->addPaddedAction(lanStr(text));
    action->setData(data);
    if (shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    if (icon) action->setIcon(menuIcon(icon));
    return action;
}

} // namespace

D3DMainWidget::D3DMainWidget(QWidget *parent) : D3DWidget(parent), m_editor(edit, *m_commandSink) {}

D3DMainWidget::~D3DMainWidget()
{
    running = false;
    waitRenderTask();
    edit.multiSelection.clear();
    m_RenderData.reset();
}

ZoneEditor &D3DMainWidget::syncedEditor()
{
    m_editor.setCanvasKind(canvasKind);
    if (m_editor.canvas() != m_Canvas) m_editor.setCanvas(m_Canvas);
    return m_editor;
}

void D3DMainWidget::setCommandSink(ZoneCommandSink &sink)
{
    D3DWidget::setCommandSink(sink);
    m_editor.setCommandSink(sink);
}

// ---- Drawing ----

void D3DMainWidget::StartDraw()
{
    D3DWidget::StartDraw();
    emit signalEmitterInstance->sendScenceSignal(canvasKind);
}

bool D3DMainWidget::beginDraw()
{
    if (!inited) return false;
    const std::shared_ptr<SceneProject> project = currentSceneProject();
    const std::shared_ptr<ZvCanvas> canvas = project ? project->canvasOf(canvasKind) : nullptr;
    if (!canvas) {
        qCWarning(logCanvas, "D3DMainWidget: no project is open; the canvas stays black");
        return false;
    }
    m_Canvas = canvas;
    syncedEditor();
    m_Canvas->setViewportHeight(height());
    m_Canvas->setViewportWidth(width());
    m_Canvas->resetDefaultView();
    return true;
}

void D3DMainWidget::drawStarted()
{
    if (const std::shared_ptr<ZvScence> s = scene()) {
        s->prepare();
        if (canvasKind == 0 && settingsInstance().canvasPlayDefault()) s->play();
    }
}

void D3DMainWidget::endingDraw()
{
    if (const std::shared_ptr<ZvScence> s = scene()) s->pause();
}

void D3DMainWidget::renderLoop()
{
    using Clock = std::chrono::steady_clock;
    if (!createRenderData()) return;
    const std::shared_ptr<ZvD3DResource> device = m_RenderData->m_D3DResource;
    if (!overlaysLoaded) {
        loadOverlayTextures();
        overlaysLoaded = true;
    }
    device->setViewport(0, 0, uint32_t(widgetWidth()), uint32_t(widgetHeight()));
    applyPendingResize();
    computeZonesBounds();

    IdleFrameGate gate(kKeepAlive);
    while (running) {
        const Clock::time_point t0 = Clock::now();
        const uint64_t seen = PictureChanges::count();
        if (!frameDue(gate, ZvScence::anyPlaying(shownZones(), canvasKind), viewHash())) {
            if (!sleepWhileStill(seen)) break;
            continue;
        }
        device->waitForVBlank();
        device->beginFrame(0x000000, 3);
        applyResizeIfChanged();

        drawAxisLines();
        if (m_Canvas->getGlobalDisplayStatus()) {
            if (const std::shared_ptr<ZvScence> s = scene()) s->renderFrame(m_Canvas, m_RenderData, overlayTextures, showFps());
            const std::shared_ptr<const GroupView> group = edit.published.read();
            if (const std::shared_ptr<ZvZone> selected = m_Canvas->getSelectedZone()) {
                selected->drawHandles(m_Canvas, m_RenderData);
                selected->drawSnapGuides(m_Canvas, group->members > 1, group->corners, m_RenderData);
            }
            drawOverlays();
        }
        device->endFrame(0);
        countFrame();

        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        if (elapsed < 16000000) {
            const auto sleep = std::chrono::milliseconds(16 - elapsed / 1000000);
            if (!sleepUntil(Clock::now() + sleep)) break;
        }
    }
}

ZvScence::ZoneList D3DMainWidget::shownZones() const
{
    if (!m_Canvas->getGlobalDisplayStatus()) return {};
    const std::shared_ptr<ZvScence> s = scene();
    return s ? s->getDrawList() : ZvScence::ZoneList();
}

uint64_t D3DMainWidget::viewHash() const
{
    uint64_t h = ZvScence::lookHash(shownZones());
    const auto mix = [&h](uint64_t value) { h = (h ^ value) * 1099511628211ull; };
    const ZvCanvas &canvas = *m_Canvas;
    for (const int value : {canvas.getZoom(), canvas.getViewX(), canvas.getViewY(), canvas.getScrollPosX(),
                            canvas.getScrollPosY(), int(canvas.getGlobalDisplayStatus()), int(showFps())})
        mix(uint64_t(uint32_t(value)));
    mix(uint64_t(reinterpret_cast<uintptr_t>(canvas.getSelectedZone().get())));
    mix(uint64_t(reinterpret_cast<uintptr_t>(edit.published.read().get())));
    for (const ZvPoint &p : axisLines) mix(uint64_t(int64_t(p.x * 16)) * 31 + uint64_t(int64_t(p.y * 16)));
    return h;
}

void D3DMainWidget::drawAxisLines()
{
    if (!m_RenderData || !m_RenderData->m_VB_Lines) return;
    float vertices[16];
    for (int i = 0; i < 4; ++i) {
        vertices[i * 4 + 0] = float(m_Canvas->mapXToView(int(axisLines[i].x)));
        vertices[i * 4 + 1] = float(m_Canvas->mapYToView(int(axisLines[i].y)));
        vertices[i * 4 + 2] = 0.0f;
        vertices[i * 4 + 3] = 1.0f;
    }
    // Written into the buffer's first vertices: setVertices would shrink the buffer to four,
    // and the outlines and guides drawn after would lose their last vertices.
    m_RenderData->m_VB_Lines->updateRange(vertices, 0, 4);
    overlaydraw::drawSolid(*m_RenderData, *m_RenderData->m_VB_Lines, ZvColour{1, 1, 1, 0.5f}, ZV_TOPOLOGY_LINELIST, 4);
}

void D3DMainWidget::computeZonesBounds()
{
    if (!m_Canvas) return;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    bool any = false;
    auto take = [&](const ZvAreaRect &r) {
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
        any = true;
    };
    if (const std::shared_ptr<ZvScence> s = scene())
        for (const ZvZonePtr &zone : *s->drawListSnapshot()) take(zone->rectSnapshot());
    if (const std::shared_ptr<SceneProject> project = currentSceneProject())
        for (const auto &screen : project->screens())
            if (screen) take(screen->outputRectSnapshot());
    double x = any ? minX : 0, y = any ? minY : 0;
    m_Canvas->zoomToFit(x, y, any ? std::abs(maxX - minX) : 0, any ? std::abs(maxY - minY) : 0);
    emit ReloadScrollValue();
}

// ---- The pointer ----

void D3DMainWidget::MoveStateMachine(int x, int y, int type)
{
    syncedEditor().MoveStateMachine(x, y, type);
}

void D3DMainWidget::decideMoveState(int x, int y)
{
    syncedEditor().decideMoveState(x, y);
}

void D3DMainWidget::onPointerMoved(int x, int y)
{
    syncedEditor().onPointerMoved(x, y);
}

bool D3DMainWidget::hitTestZone(const std::shared_ptr<ZvZone> &zone, float x, float y)
{
    return syncedEditor().hitTestZone(zone, x, y);
}

bool D3DMainWidget::isSelectionMovable()
{
    return syncedEditor().isSelectionMovable();
}

std::shared_ptr<ZvZone> D3DMainWidget::zoneAt(int x, int y)
{
    return syncedEditor().zoneAt(x, y);
}

bool D3DMainWidget::snapZone(const std::shared_ptr<ZvZone> &zone, bool horizontal, bool forward)
{
    return syncedEditor().snapper().snapZone(zone, horizontal, forward);
}

bool D3DMainWidget::computeSnap(ZvAreaRect *rect, bool horizontal, bool forward)
{
    return rect && syncedEditor().snapper().computeSnap(*rect, horizontal, forward);
}

void D3DMainWidget::mousePressEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    if (event->button() == Qt::LeftButton) {
        if (edit.ignoreNextLeftPress) {
            edit.ignoreNextLeftPress = false;
            return;
        }
        if (panMode)
            panCanvas(x, y, 1);
        else
            MoveStateMachine(x, y, ZoneEditor::kPress);
    } else if (event->button() == Qt::RightButton) {
        showContextMenu(event);
    }
}

void D3DMainWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const std::shared_ptr<ZvScence> s = scene();
    const std::shared_ptr<ZvZone> zone = s ? s->getSelectedZone() : nullptr;
    const std::shared_ptr<ZvElement> element = zone ? zone->getElement() : nullptr;
    if (element) {
        switch (element->getType()) {
        case ZV_ELEMENT_COLLECTION:
            ZvMessageBox::warning(mainWindowInstance, lanStr("Playlist edit"),
                                  lanStr("This is currently playing and editing is prohibited."));
            break;
        case ZV_ELEMENT_CAPTION:
        case ZV_ELEMENT_CLOCK:
        case ZV_ELEMENT_WORD:
        case ZV_ELEMENT_EXCEL:
        case ZV_ELEMENT_PPT:
        case ZV_ELEMENT_PDF:
        case ZV_ELEMENT_WEB:
            if (ElementEditorHost *host = ElementEditorHost::installed()) host->openEditor(*this, element);
            break;
        default: break;
        }
    }
    mouseReleaseEvent(event);
}

// ---- Selection ----

void D3DMainWidget::updateRubberBand(int x, int y)
{
    syncedEditor().updateRubberBand(x, y);
}

void D3DMainWidget::clearRubberBand()
{
    syncedEditor().clearRubberBand();
    edit.publish();
}

void D3DMainWidget::updateGroupRect()
{
    syncedEditor().updateGroupRect();
    edit.publish();
}

void D3DMainWidget::deleteSelection()
{
    syncedEditor().deleteSelection();
}

void D3DMainWidget::applyGroupRect(int x, int y)
{
    syncedEditor().applyGroupRect(x, y);
}

void D3DMainWidget::clearMultiSelection()
{
    edit.multiSelection.clear();
    edit.publish();
}

void D3DMainWidget::setLastPoint(int x, int y)
{
    edit.lastPoint[0] = x;
    edit.lastPoint[1] = y;
}

void D3DMainWidget::focusZone(const std::shared_ptr<ZvZone> &zone)
{
    if (zone) {
        const std::shared_ptr<ZvZone> selected = m_Canvas ? m_Canvas->getSelectedZone() : nullptr;
        if (!edit.multiSelection.count(selected)) {
            clearRubberBand();
            clearMultiSelection();
        }
    } else {
        edit.multiSelection.clear();
        clearRubberBand();
    }
    edit.publish();
}

void D3DMainWidget::syncSelectionWithCurrentZone()
{
    const std::shared_ptr<SceneProject> project = currentSceneProject();
    const std::shared_ptr<ZvCanvas> canvas = project ? project->canvasOf(canvasKind) : nullptr;
    focusZone(canvas ? canvas->getSelectedZone() : nullptr);
}

void D3DMainWidget::onZoneDeleted(const std::shared_ptr<ZvZone> &)
{
    clearRubberBand();
}

void D3DMainWidget::locateZone(const std::shared_ptr<ZvZone> &zone)
{
    if (!zone || !m_Canvas) return;
    if (const std::shared_ptr<ZvScence> s = scene()) s->setSelectedZone(zone);
    const ZvAreaRect copy = zone->rectSnapshot();
    m_Canvas->zoomToRect(copy);
    emit ReloadScrollValue();
}

// ---- Commands ----

void D3DMainWidget::sendZoneRectPacket(int editMode)
{
    syncedEditor().sendZoneRectPacket(editMode);
}

void D3DMainWidget::sendAddAreaCommand(const std::shared_ptr<ZvZone> &zone)
{
    syncedEditor().sendAddAreaCommand(zone);
}

void D3DMainWidget::sendDeleteAreaCommand(ZvScence::ZoneSet zones, int deleteAll)
{
    syncedEditor().sendDeleteAreaCommand(std::move(zones), deleteAll);
}

void D3DMainWidget::sendUpdateElementCommand(const std::shared_ptr<ZvElement> &element)
{
    if (element) m_commandSink->sendCommand(buildUpdateElementMessage(element));
}

// ---- Placing and editors ----

void D3DMainWidget::addElementAt(const QPoint &point, const std::shared_ptr<ZvElement> &element)
{
    const std::shared_ptr<ZvScence> s = scene();
    if (!s || !element || !m_Canvas) return;
    ZoneEditor &editor = syncedEditor();
    if (const std::shared_ptr<ZvZone> under = editor.zoneAt(point.x(), point.y())) {
        const std::shared_ptr<ZvZone> replaced = s->replaceZoneElement(under, element, true);
        if (!replaced) return;
        editor.sendDeleteAreaCommand(ZvScence::ZoneSet{under}, 0);
        editor.sendAddAreaCommand(replaced);
        return;
    }
    double cx = 0, cy = 0;
    widgetToCanvas(point.x(), point.y(), &cx, &cy);
    std::shared_ptr<ZvScreenStencil> screen;
    if (m_Canvas->isFitToScreen())
        if (const std::shared_ptr<ZvScheme> scheme = getCurScheme()) screen = scheme->screenAt(int(cx), int(cy));
    const int zoom = m_Canvas->getZoom();
    std::shared_ptr<ZvZone> added;
    if (screen)
        added = s->addZone(element, screen->outputRectSnapshot(), zoom, canvasKind, true, true, std::wstring());
    else
        added = s->placeElement(element, int(cx), int(cy), zoom, canvasKind, true, true, 400, 400, std::wstring());
    if (added) {
        editor.sendAddAreaCommand(added);
        return;
    }
    ZvMessageBox::informationWithButtons(
        this, lanStr("tips"),
        lanStr("The zone could not be added: the program already holds as many zones of this kind as it may "
               "(at most 99 different videos)."),
        lanStr("OK"), QString(), QString(), 0, -1);
}

void D3DMainWidget::applyCaptionEdit(const std::shared_ptr<ZvElement> &edited)
{
    const std::shared_ptr<ZvZone> zone = m_Canvas ? m_Canvas->getSelectedZone() : nullptr;
    const auto target = std::dynamic_pointer_cast<ZvSubtitleElement>(zone ? zone->getElement() : nullptr);
    const auto source = std::dynamic_pointer_cast<ZvSubtitleElement>(edited);
    if (!target || !source) return;
    target->copyAttriFrom(source);
    target->applyAttri(0);
    target->applyAttri(1);
    emit UpdateTextShow(target);
}

void D3DMainWidget::applyClockEdit(const std::shared_ptr<ZvElement> &clock)
{
    const auto element = std::dynamic_pointer_cast<ZvTimeElement>(clock);
    if (!element) return;
    element->swapAttri();
    int w = 0, h = 0;
    MakeClockText(element->currentAttri(), w, h);
    if (w < 1 || h < 1) w = h = 0;
    element->width = w;
    element->height = h;
    emit UpdateTextShow(element);
}

// ---- Context menus ----

ZvMenu *D3DMainWidget::buildZoneMenu(const std::shared_ptr<ZvZone> &zone)
{
    auto *menu = new ZvMenu;
    const bool withMute = zone && zone->hasAudio();
    addEntry(menu, "Returns the origin of the canvas", kResetView, "Ctrl+R", "returns_the origin_24.png");
    if (!withMute) menu->addSeparator();
    addEntry(menu, "Set main file", kSetMainFile, nullptr, "set_main_file_24.png");
    addEntry(menu, "Delete", kDelete, "Del", "delete_24.png");
    addEntry(menu, "Delete all screens", kDeleteAll, "Ctrl+Del", "delete_all_screens_24.png");
    addEntry(menu, "Copy screen", kCopy, nullptr, "copy_screen_24.png");
    addEntry(menu, "Attribute", kAttribute, nullptr, "attribute_24.png")->setEnabled(false);
    addEntry(menu, "Rotary reset", kRotaryReset, nullptr, "rotary_reset_24.png");
    addEntry(menu, "Zoom reset", kZoomReset, nullptr, "zoom_reset_24.png");

    auto *layers = new ZvMenu(lanStr("Hierarchy setting"), menu);
    const char *const layerTexts[] = {"Put on top", "Put at the bottom", "Move down one level", "Move up one level"};
    const char *const layerKeys[] = {"Ctrl+Shift+]", "Ctrl+Shift+[", "Ctrl+[", "Ctrl+]"};
    for (int i = 0; i < 4; ++i) {
        QAction *action = addEntry(layers, layerTexts[i], i, layerKeys[i], nullptr);
        connect(action, &QAction::triggered, this, &D3DWidget::onLayerAction);
    }
    menu->addMenuEntry(layers);

    addEntry(menu, "Reload", kReload, nullptr, "reload_24.png")->setEnabled(false);
    menu->addSeparator();
    QAction *mute = withMute ? addEntry(menu, "Mute", kMute, nullptr, "mute_24.png") : nullptr;
    QAction *keep = addEntry(menu, "Keep proportion", kKeepProportion, nullptr, "keep_proportion_24.png");
    addEntry(menu, "Locating media resources", kLocate, nullptr, "locating_ media_resources_24.png");
    QAction *lock = addEntry(menu, "Lock", kLock, nullptr, "lock_24.png");
    if (!withMute) menu->addSeparator();
    addEntry(menu, "Save pre-program", kSaveProgram, "Ctrl+D", "save_pre-plan_24.png");
    addEntry(menu, "Update pre-program", kUpdateProgram, "Shift+D", "update pre-plan_24.png");
    if (zone) {
        if (mute) setActionChecked(mute, zone->isSoundOff());
        setActionChecked(keep, zone->getKeepProportion());
        setActionChecked(lock, zone->isLocked());
    }
    for (QAction *action : menu->actions())
        if (!action->menu() && !action->isSeparator())
            connect(action, &QAction::triggered, this, &D3DMainWidget::onZoneMenuAction);
    return menu;
}

ZvMenu *D3DMainWidget::buildCanvasMenu()
{
    auto *menu = new ZvMenu;
    addEntry(menu, "Returns the origin of the canvas", 0, "Ctrl+R", "returns_the origin_24.png");
    menu->addSeparator();
    addEntry(menu, "Delete all screens", 2, "Ctrl+Del", "delete_all_screens_24.png");
    menu->addSeparator();
    addEntry(menu, "Save pre-program", 3, "Ctrl+D", "save_pre-plan_24.png");
    addEntry(menu, "Update pre-program", 4, "Shift+D", "update pre-plan_24.png");
    for (QAction *action : menu->actions())
        if (!action->isSeparator()) connect(action, &QAction::triggered, this, &D3DMainWidget::onContextMenuAction);
    return menu;
}

ZvMenu *D3DMainWidget::buildGroupMenu()
{
    auto *menu = new ZvMenu;
    addEntry(menu, "Returns the origin of the canvas", 0, "Ctrl+R", "returns_the origin_24.png");
    menu->addSeparator();
    addEntry(menu, "Delete", 1, "Del", "delete_24.png");
    menu->addSeparator();
    addEntry(menu, "Delete all screens", 2, "Ctrl+Del", "delete_all_screens_24.png");
    menu->addSeparator();
    addEntry(menu, "Save pre-program", 3, "Ctrl+D", "save_pre-plan_24.png");
    addEntry(menu, "Update pre-program", 4, "Shift+D", "update pre-plan_24.png");
    for (QAction *action : menu->actions())
        if (!action->isSeparator()) connect(action, &QAction::triggered, this, &D3DMainWidget::onContextMenuAction);
    return menu;
}

void D3DMainWidget::showContextMenu(QMouseEvent *event)
{
    const std::shared_ptr<ZvScence> s = scene();
    if (!s) return;
    const std::shared_ptr<ZvZone> zone = zoneAt(event->pos().x(), event->pos().y());
    // A zone outside a band of one leaves that band: Delete and the zone menu act on the
    // zone right-clicked. A group of two or more stays for the group menu.
    if (edit.multiSelection.size() < 2 && !edit.multiSelection.count(zone)) {
        clearMultiSelection();
        clearRubberBand();
    }
    s->setSelectedZone(zone);
    edit.ignoreNextLeftPress = true;

    ZvMenu *menu = nullptr;
    if (edit.multiSelection.size() >= 2)
        menu = buildGroupMenu();
    else if (zone)
        menu = buildZoneMenu(zone);
    else
        menu = buildCanvasMenu();
    if (menuObserver) menuObserver(menu);
    menu->exec(QCursor::pos());
    delete menu;
    mouseReleaseEvent(event);
}

void D3DMainWidget::deleteAllZones()
{
    if (const std::shared_ptr<ZvScence> s = scene()) s->removeAllZones();
    syncedEditor().sendDeleteAreaCommand(ZvScence::ZoneSet(), 1);
    edit.multiSelection.clear();
    clearRubberBand();
}

void D3DMainWidget::onContextMenuAction()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (!action) return;
    const std::shared_ptr<ZvScence> s = scene();
    switch (action->data().toInt()) {
    case 0: resetView(); break;
    case 1: deleteSelection(); break;
    case 2: deleteAllZones(); break;
    case 3: emit NewScence(); break;
    case 4:
        if (s) emit UpdateScenceFromGuid(QString::fromStdWString(s->getSourceGuid()));
        break;
    default: break;
    }
}

void D3DMainWidget::onZoneMenuAction()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (action) runZoneAction(action->data().toInt());
}

void D3DMainWidget::runZoneAction(int code)
{
    const std::shared_ptr<ZvScence> s = scene();
    if (!s) return;
    const std::shared_ptr<ZvZone> zone = s->getSelectedZone();
    ZoneEditor &editor = syncedEditor();
    auto needZone = [&] { return zone != nullptr; };
    switch (code) {
    case kResetView: resetView(); break;
    case kSetMainFile:
        if (needZone()) s->setMainZone(zone->guid, true);
        break;
    case kDelete: deleteSelection(); break;
    case kDeleteAll: deleteAllZones(); break;
    case kCopy:
        if (needZone())
            if (const std::shared_ptr<ZvZone> copy = s->duplicateZone(zone, unsigned(m_Canvas->getZoom())))
                editor.sendAddAreaCommand(copy);
        break;
    case kRotaryReset:
    case kZoomReset:
        if (!needZone()) break;
        if (code == kRotaryReset)
            s->resetZoneAngle(zone);
        else
            s->resetZoneSize(zone);
        m_commandSink->sendCommand(buildChangeZonePosAttrMessage(ZvScence::ZoneSet{zone}, s->getCanvasType()));
        break;
    case kMute:
        if (!needZone()) break;
        s->setZoneSoundOff(zone, !zone->isSoundOff());
        m_commandSink->sendCommandText(buildSetZoneMuteMessage(zone, s->getCanvasType()));
        break;
    case kKeepProportion:
        if (!needZone()) break;
        zone->setKeepProportion(!zone->getKeepProportion());
        m_commandSink->sendCommandText(buildSetLockRatioMessage(zone, s->getCanvasType()));
        break;
    case kLocate:
        if (needZone())
            if (const std::shared_ptr<ZvElement> element = zone->getElement())
                emit GetLocation(QString::fromStdWString(element->guid()));
        break;
    case kLock:
        if (!needZone()) break;
        s->setZoneLock(zone, zone->isLocked() ? 0 : 1);
        m_commandSink->sendCommandText(buildZoneLockMessage(zone, s->getCanvasType()));
        break;
    case kSaveProgram: emit NewScence(); break;
    case kUpdateProgram: {
        const std::wstring source = s->getSourceGuid();
        emit UpdateScenceFromGuid(QString::fromStdWString(source));
        m_commandSink->sendCommand(buildUpdateScenceMessage(source));
        break;
    }
    default: break; // "Attribute", "Hierarchy setting" and "Reload" act elsewhere or not at all
    }
    edit.publish();
}
