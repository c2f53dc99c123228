/*
 * Builds the editor panel in code: a mode bar over two stacked pages, each with a canvas, scroll
 * bars, tool buttons and a transport row. Buttons are found again by object name, so the page
 * builders, the wiring in buildForm and the table in translateUi depend on the same strings.
 * Project actions lock m_scheme, change the scene or scheme locally, then send a command through
 * m_sink. In modes, pages and scene types, 0 is the real-time side and 1 the prefabrication side.
 * Canvases and media library must be handed over before the full initData, which connects them.
 */
#include "app/programeditor/programeditorwidget.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/library/medialibrarywidget.h"
#include "app/programeditor/programeditorresources.h"
#include "app/programeditor/vumeterwidget.h"

#include "net/projectmessages.h"
#include "net/scencemessages.h"
#include "net/zonemessages.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both pages start with this picture on their hide button; toggleHide and applyCanvasState later
// swap it with kHiddenIcon to follow the canvas's global display state.
const char *const kShowIcon = ":/resource/programEditor/show.png";
const char *const kHiddenIcon = ":/resource/zvicon/hidden_16.png";

QIcon icon(const char *path)
{
    return QIcon(QString::fromLatin1(path));
}

// Put in front of a button's own sheet in translateUi, because a tool tip takes its look from the
// style sheets of the widget it belongs to, and the tool columns set a black background.
QString toolTipStyle()
{
    return QStringLiteral("QToolTip { background-color:#ffffe1 !important; color:black !important; }");
}

} // namespace

programEditorWidget::programEditorWidget(QWidget *parent)
    : QWidget(parent), m_sink(&ZoneCommandSink::commandClient())
{
    // Must run before buildForm, which creates icons from \":/resource/...\" paths that resolve
    // once the resources are registered.
    initProgramEditorResources();
    setFocusPolicy(Qt::StrongFocus);
    buildForm();
}

programEditorWidget::~programEditorWidget()
{
    // The canvases draw on threads of their own; they stop before the form goes.
    stopCanvases();
}

// The name is the key by which button() finds the widget later, so it must be unique in the form.
// A null iconPath leaves the button without a picture; the transport buttons use this and take
// their look from the theme sheet set in translateUi. Without focus of its own, a clicked button
// leaves the keyboard focus where it was.
QPushButton *programEditorWidget::toolButton(QWidget *parent, const char *name, const char *iconPath)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(24, 24);
    b->setIconSize(QSize(24, 24));
    if (iconPath) b->setIcon(icon(iconPath));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Searches the whole child tree and returns null for an unknown name. Callers use the result
// unchecked, so a renamed button must be renamed in its page builder and at each lookup.
QPushButton *programEditorWidget::button(const char *objectName) const
{
    return findChild<QPushButton *>(QString::fromLatin1(objectName));
}

void programEditorWidget::buildForm()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(977, 482);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    outer->addWidget(groupBox);
    auto *inner = new QVBoxLayout(groupBox);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 3, 3);

    widget_RNP = new QWidget(groupBox);
    widget_RNP->setObjectName(QStringLiteral("widget_RNP"));
    widget_RNP->setMinimumHeight(23);
    auto *modeRow = new QHBoxLayout(widget_RNP);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(0);
    pushButton_real = new QPushButton(lanStr("Real-time mode"), widget_RNP);
    pushButton_real->setObjectName(QStringLiteral("pushButton_real"));
    pushButton_pre = new QPushButton(lanStr("Prefabrication mode"), widget_RNP);
    pushButton_pre->setObjectName(QStringLiteral("pushButton_pre"));
    // Auto-exclusive buttons with the same parent behave as one radio group, so checking one mode
    // unchecks the other without a QButtonGroup.
    for (QPushButton *b : {pushButton_real, pushButton_pre}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setMinimumHeight(24);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    }
    pushButton_real->setChecked(true);
    modeRow->addStretch();
    modeRow->addWidget(pushButton_real);
    modeRow->addWidget(pushButton_pre);
    modeRow->addStretch();
    inner->addWidget(widget_RNP);

    stackedWidget = new QStackedWidget(groupBox);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The order of these two calls fixes the page indexes: 0 for real-time, 1 for prefabrication,
    // as setMode and showPage expect. Adding the pages also puts them under this form, which must
    // happen before the button() lookups below can find anything in them.
    stackedWidget->addWidget(buildRealPage());
    stackedWidget->addWidget(buildPrePage());
    stackedWidget->setCurrentIndex(0);
    inner->addWidget(stackedWidget, 1);

    connect(pushButton_real, &QPushButton::clicked, this, [this] { setMode(0); });
    connect(pushButton_pre, &QPushButton::clicked, this, [this] { setMode(1); });

    // Transport: the scene changes here first; the command tells the peers.
    connect(button("pushButton_real_play"), &QPushButton::clicked, this, [this] { playScene(0, 2); });
    connect(button("pushButton_real_pause"), &QPushButton::clicked, this, [this] { playScene(0, 3); });
    connect(button("pushButton_real_stop"), &QPushButton::clicked, this, [this] { playScene(0, 4); });
    connect(button("pushButton_pre_play"), &QPushButton::clicked, this, [this] { playScene(1, 2); });
    connect(button("pushButton_pre_pause"), &QPushButton::clicked, this, [this] { playScene(1, 3); });
    connect(button("pushButton_pre_stop"), &QPushButton::clicked, this, [this] { playScene(1, 4); });
    // Copies the prepared scene over to the real-time side, then resets the drag state of the real
    // canvas. The message carries the prepared scene's guid with action 1 and type 0, apart from
    // the actions 2 to 4 that playScene sends.
    connect(button("pushButton_pre_export"), &QPushButton::clicked, this, [this] {
        const auto scheme = m_scheme.lock();
        if (!scheme) return;
        scheme->exportPreToReal();
        if (m_realCanvas) m_realCanvas->resetDragState();
        sendScenceAction(scheme->getPreScence()->getGuid(), 1, 0);
    });
    // Sets the lock on each zone of the chosen scene here, then sends one message for the whole
    // scene rather than one per zone. The connections below copy this lambda, since they outlive
    // buildForm.
    auto lockAll = [this](int type, bool lock) {
        const auto scheme = m_scheme.lock();
        if (!scheme) return;
        const auto scene = type == 0 ? scheme->getRealScence() : scheme->getPreScence();
        for (const auto &zone : scene->getDrawList()) zone->setLock(lock);
        sendLockAll(type, lock);
    };
    connect(button("pushButton_real_lock"), &QPushButton::clicked, this, [lockAll] { lockAll(0, true); });
    connect(button("pushButton_real_unlock"), &QPushButton::clicked, this, [lockAll] { lockAll(0, false); });
    connect(button("pushButton_lock_pre"), &QPushButton::clicked, this, [lockAll] { lockAll(1, true); });
    connect(button("pushButton_unlock_pre"), &QPushButton::clicked, this, [lockAll] { lockAll(1, false); });

    // The view buttons act on whichever canvas the panel was handed.
    struct ViewButtons
    {
        // The two pages name their buttons by different patterns, \"pushButton_real_hide\" against
        // \"pushButton_hide_pre\", so the names are listed in full instead of being put together
        // from a prefix.
        const char *hide, *fit, *pan, *origin, *enlarge, *shrink, *adapt;
        bool real;
    };
    const ViewButtons rows[] = {
        {"pushButton_real_hide", "pushButton_real_autoFill", "pushButton_real_moveCanvas",
         "pushButton_real_returnOrigin", "pushButton_real_enlarge", "pushButton_real_shrink",
         "pushButton_real_selfAdaption", true},
        {"pushButton_hide_pre", "pushButton_autoFill_pre", "pushButton_moveCanvas_pre", "pushButton_returnOrigin_pre",
         "pushButton_enlarge_pre", "pushButton_shrink_pre", "pushButton_selfAdaption_pre", false},
    };
    for (const ViewButtons &row : rows) {
        // Copied out of the row because the handlers run long after this local table is gone; they
        // may capture the flag by value but not a reference to the row.
        const bool real = row.real;
        // Looks the canvas up at click time, not now: the form is built in the constructor, before
        // setCanvases can have been called. The handlers therefore test both the widget and its
        // inner canvas on each click.
        auto canvas = [this, real] { return real ? m_realCanvas : m_preCanvas; };
        QPushButton *hide = button(row.hide);
        QPushButton *fit = button(row.fit);
        connect(hide, &QPushButton::clicked, this, [this, canvas, hide] { toggleHide(canvas(), hide); });
        connect(fit, &QPushButton::clicked, this, [this, canvas, fit] { toggleFit(canvas(), fit); });
        connect(button(row.pan), &QPushButton::clicked, this, [canvas] {
            if (canvas() && canvas()->canvas()) canvas()->updatePanCursor();
        });
        connect(button(row.origin), &QPushButton::clicked, this, [canvas] {
            if (canvas() && canvas()->canvas()) canvas()->resetView();
        });
        // Zooming can change how far the view scrolls, so the bars are read again from the canvas
        // afterwards. The same holds for shrinking below.
        connect(button(row.enlarge), &QPushButton::clicked, this, [this, canvas] {
            if (!canvas() || !canvas()->canvas()) return;
            canvas()->zoomIn();
            reloadScrollBars(canvas());
        });
        connect(button(row.shrink), &QPushButton::clicked, this, [this, canvas] {
            if (!canvas() || !canvas()->canvas()) return;
            canvas()->zoomOut();
            reloadScrollBars(canvas());
        });
        connect(button(row.adapt), &QPushButton::clicked, this, [canvas] {
            if (canvas() && canvas()->canvas()) canvas()->computeZonesBounds();
        });
    }

    QPushButton *volumeButton = button("pushButton_sceneVolume");
    // Flips the sound-off flag and leaves the stored volume alone, so turning the sound on again
    // returns to the earlier level. The message carries both, for example volume 40 with mute
    // true.
    connect(volumeButton, &QPushButton::clicked, this, [this, volumeButton] {
        const auto scheme = m_scheme.lock();
        if (!scheme) return;
        if (scheme->isSoundOff()) {
            scheme->setSoundOff(false);
            volumeButton->setIcon(icon(":/resource/programEditor/volume.png"));
        } else {
            volumeButton->setIcon(icon(":/resource/programEditor/mute.png"));
            scheme->setSoundOff(true);
        }
        sendVolume(scheme->getVolume(), scheme->isSoundOff());
    });
    // Connected after buildRealPage has set the slider to 50, so building the form neither changes
    // a volume nor sends a command. From here on a change of value goes through applySceneVolume
    // and is sent, unless signals are blocked.
    connect(horizontalSlider_sceneVolume, &QSlider::valueChanged, this,
            [this](int value) { applySceneVolume(value, false, false); });
    // The value was already sent while the slider moved; on release it is stored once more and the
    // icon set, with no further message.
    connect(horizontalSlider_sceneVolume, &QSlider::sliderReleased, this, [this, volumeButton] {
        const auto scheme = m_scheme.lock();
        if (!scheme) return;
        const int value = horizontalSlider_sceneVolume->value();
        scheme->setVolume(value);
        volumeButton->setIcon(icon(value ? ":/resource/zvicon/volume_16.png" : ":/resource/zvicon/mute.png"));
    });
}

// Builds page 0 and fills the real-time members along the way: scroll bars, meter, canvas, volume
// slider and m_realPlayGroup. The page is returned without a parent; the stacked widget takes
// ownership when buildForm adds it.
QWidget *programEditorWidget::buildRealPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page_real"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("scrollArea_2"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    // Right to left, so that the scroll bar and the tool column stand at the canvas's right.
    contents->setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(contents);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    verticalScrollBar_real = new QScrollBar(Qt::Vertical, contents);
    verticalScrollBar_real->setObjectName(QStringLiteral("verticalScrollBar_real"));
    // A starting range only; reloadScrollBars and the wheel handlers replace it with the range the
    // canvas reports.
    verticalScrollBar_real->setMaximum(500);
    verticalScrollBar_real->setPageStep(5);

    auto *tools = new QWidget(contents);
    tools->setObjectName(QStringLiteral("widget_6"));
    tools->setMaximumWidth(30);
    tools->setFocusPolicy(Qt::NoFocus);
    tools->setStyleSheet(QStringLiteral("border:0px;\nbackground-color:#000000;\n\n"));
    // Layout direction is inherited, so the tool column, and the canvas column further down, set
    // left to right again. Otherwise their own contents, such as the transport row and the slider,
    // would be mirrored too.
    tools->setLayoutDirection(Qt::LeftToRight);
    auto *column = new QVBoxLayout(tools);
    column->setSpacing(10);
    // Keeps the left margin the style chose and replaces the other three.
    column->setContentsMargins(column->contentsMargins().left(), 0, 5, 5);
    vumeter = new VUMeterWidget(tools);
    vumeter->setObjectName(QStringLiteral("vumeter"));
    column->addWidget(vumeter, 1);
    const std::pair<const char *, const char *> toolButtons[] = {
        {"pushButton_real_unlock", ":/resource/Attribute/unlock_24.png"},
        {"pushButton_real_lock", ":/resource/Attribute/lock_24.png"},
        {"pushButton_real_hide", kShowIcon},
        {"pushButton_real_autoFill", ":/resource/programEditor/auto_fill.png"},
        {"pushButton_real_moveCanvas", ":/resource/programEditor/move_canvas.png"},
        {"pushButton_real_returnOrigin", ":/resource/programEditor/return_origin.png"},
        {"pushButton_real_enlarge", ":/resource/zvicon/enlarge_24.png"},
        {"pushButton_real_shrink", ":/resource/zvicon/reduce_24.png"},
        {"pushButton_real_selfAdaption", ":/resource/programEditor/self_adaption.png"},
    };
    for (const auto &b : toolButtons) column->addWidget(toolButton(tools, b.first, b.second));

    auto *canvasColumn = new QWidget(contents);
    canvasColumn->setLayoutDirection(Qt::LeftToRight);
    auto *canvasLayout = new QVBoxLayout(canvasColumn);
    canvasLayout->setSpacing(0);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    widget_real = new D3DMainWidget(canvasColumn);
    widget_real->setObjectName(QStringLiteral("widget_real"));
    // 0 marks the real-time canvas and buildPrePage gives 1 to the other, the same numbers as the
    // page indexes.
    widget_real->canvasKind = 0;
    widget_real->setMinimumSize(64, 64);
    canvasLayout->addWidget(widget_real, 1);
    horizontalScrollBar_real = new QScrollBar(Qt::Horizontal, canvasColumn);
    horizontalScrollBar_real->setObjectName(QStringLiteral("horizontalScrollBar_real"));
    canvasLayout->addWidget(horizontalScrollBar_real);

    // Transport and volume under the canvas.
    auto *transport = new QWidget(canvasColumn);
    transport->setObjectName(QStringLiteral("widget_real_transport"));
    auto *transportRow = new QHBoxLayout(transport);
    transportRow->setContentsMargins(4, 2, 4, 2);
    QPushButton *play = toolButton(transport, "pushButton_real_play", nullptr);
    QPushButton *pause = toolButton(transport, "pushButton_real_pause", nullptr);
    QPushButton *stop = toolButton(transport, "pushButton_real_stop", nullptr);
    for (QPushButton *b : {play, pause, stop}) {
        b->setCheckable(true);
        m_realPlayGroup.addButton(b);
        transportRow->addWidget(b);
    }
    // Exclusive, so play, pause and stop show one state at a time. Play is checked at the start on
    // this page, while the prefabrication page starts with none checked.
    m_realPlayGroup.setExclusive(true);
    play->setChecked(true);
    transportRow->addStretch();
    transportRow->addWidget(toolButton(transport, "pushButton_sceneVolume", ":/resource/programEditor/volume.png"));
    horizontalSlider_sceneVolume = new QSlider(Qt::Horizontal, transport);
    horizontalSlider_sceneVolume->setObjectName(QStringLiteral("horizontalSlider_sceneVolume"));
    horizontalSlider_sceneVolume->setRange(0, 100);
    horizontalSlider_sceneVolume->setValue(50);
    horizontalSlider_sceneVolume->setMaximumWidth(120);
    transportRow->addWidget(horizontalSlider_sceneVolume);
    canvasLayout->addWidget(transport);

    // In right-to-left order: the tool column first stands rightmost.
    row->addWidget(tools);
    row->addWidget(verticalScrollBar_real);
    row->addWidget(canvasColumn, 1);
    scroll->setWidget(contents);
    pageLayout->addWidget(scroll);
    return page;
}

// Builds page 1, the counterpart of buildRealPage without a scroll area, meter or volume slider.
// It stays left to right, so the widgets are added in the order they appear: canvas, scroll bar,
// tools. The returned page again has no parent until it joins the stack.
QWidget *programEditorWidget::buildPrePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page_pre"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(page);
    auto *row = new QHBoxLayout(body);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    auto *canvasColumn = new QWidget(body);
    auto *canvasLayout = new QVBoxLayout(canvasColumn);
    canvasLayout->setSpacing(0);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    widget_pre = new D3DMainWidget(canvasColumn);
    widget_pre->setObjectName(QStringLiteral("widget_pre"));
    widget_pre->canvasKind = 1;
    widget_pre->setMinimumSize(64, 64);
    canvasLayout->addWidget(widget_pre, 1);
    horizontalScrollBar_pre = new QScrollBar(Qt::Horizontal, canvasColumn);
    horizontalScrollBar_pre->setObjectName(QStringLiteral("horizontalScrollBar_pre"));
    canvasLayout->addWidget(horizontalScrollBar_pre);

    widget = new QWidget(canvasColumn);
    widget->setObjectName(QStringLiteral("widget"));
    auto *transportRow = new QHBoxLayout(widget);
    transportRow->setContentsMargins(4, 2, 4, 2);
    QPushButton *stop = toolButton(widget, "pushButton_pre_stop", nullptr);
    QPushButton *play = toolButton(widget, "pushButton_pre_play", nullptr);
    QPushButton *pause = toolButton(widget, "pushButton_pre_pause", nullptr);
    for (QPushButton *b : {stop, play, pause}) {
        b->setCheckable(true);
        m_prePlayGroup.addButton(b);
    }
    m_prePlayGroup.setExclusive(true);
    // A separate loop because the order on screen, play, pause, stop, differs from the order in
    // which the buttons joined the group.
    for (QPushButton *b : {play, pause, stop}) transportRow->addWidget(b);
    transportRow->addStretch();
    transportRow->addWidget(toolButton(widget, "pushButton_pre_export", ":/resource/programEditor/export.png"));
    canvasLayout->addWidget(widget);

    verticalScrollBar_pre = new QScrollBar(Qt::Vertical, body);
    verticalScrollBar_pre->setObjectName(QStringLiteral("verticalScrollBar_pre"));
    verticalScrollBar_pre->setMaximum(500);
    verticalScrollBar_pre->setPageStep(5);

    auto *tools = new QWidget(body);
    tools->setObjectName(QStringLiteral("widget_pre_tools"));
    tools->setMaximumWidth(30);
    tools->setStyleSheet(QStringLiteral("border:0px;\nbackground-color:#000000;\n\n"));
    auto *column = new QVBoxLayout(tools);
    column->setSpacing(10);
    column->setContentsMargins(column->contentsMargins().left(), 0, 5, 5);
    // The stretch stands where the other page has its meter and pushes the tool buttons to the
    // bottom, so they line up on both pages.
    column->addStretch();
    const std::pair<const char *, const char *> toolButtons[] = {
        {"pushButton_unlock_pre", ":/resource/Attribute/unlock_24.png"},
        {"pushButton_lock_pre", ":/resource/Attribute/lock_24.png"},
        {"pushButton_hide_pre", kShowIcon},
        {"pushButton_autoFill_pre", ":/resource/programEditor/auto_fill.png"},
        {"pushButton_moveCanvas_pre", ":/resource/programEditor/move_canvas.png"},
        {"pushButton_returnOrigin_pre", ":/resource/programEditor/return_origin.png"},
        {"pushButton_enlarge_pre", ":/resource/zvicon/enlarge_24.png"},
        {"pushButton_shrink_pre", ":/resource/zvicon/reduce_24.png"},
        {"pushButton_selfAdaption_pre", ":/resource/programEditor/self_adaption.png"},
    };
    for (const auto &b : toolButtons) column->addWidget(toolButton(tools, b.first, b.second));

    row->addWidget(canvasColumn, 1);
    row->addWidget(verticalScrollBar_pre);
    row->addWidget(tools);
    pageLayout->addWidget(body);
    return page;
}

// Stores the pointers and nothing more. The signals are connected in the full initData, which
// skips that step if either canvas is null, so this call has to come first.
void programEditorWidget::setCanvases(D3DMainWidget *real, D3DMainWidget *pre)
{
    m_realCanvas = real;
    m_preCanvas = pre;
}

// Keeps the address, so the sink must outlive its use here or be replaced before it goes. The two
// canvases built in the form get the same sink, so their commands and the panel's buttons take one
// route.
void programEditorWidget::setCommandSink(ZoneCommandSink &sink)
{
    m_sink = &sink;
    if (widget_real) widget_real->setCommandSink(sink);
    if (widget_pre) widget_pre->setCommandSink(sink);
}

// Call this before the full initData: connectCanvas links the drop signals to the library only if
// one is already set.
void programEditorWidget::setMediaLibrary(mediaLibraryWidget *library)
{
    m_mediaLibrary = library;
    if (!library) return;
    // The target is chosen when the hook runs, so it follows a later setCanvases. Kind 1 goes to
    // the prefabrication canvas and any other value to the real-time one; with no such canvas the
    // element is not placed. The hook captures this panel, so it must not be called after the
    // panel is gone.
    library->hooks().placeOnCanvas = [this](int kind, const std::shared_ptr<ZvElement> &element, const QPoint &point) {
        if (D3DMainWidget *canvas = kind == 1 ? m_preCanvas : m_realCanvas) canvas->addElementAt(point, element);
    };
}

// Ties one canvas to its pair of scroll bars in both directions and to the shared mode bar. Bar
// movements go to the canvas as positions; wheel steps go to the canvas first, and the bars then
// take over what it reports. Canvas and bars must be non-null.
void programEditorWidget::connectCanvas(D3DMainWidget *canvas, QScrollBar *vertical, QScrollBar *horizontal)
{
    canvas->cursorWidget = canvas;
    canvas->dropWidget = canvas;
    canvas->setAcceptDrops(true);
    connect(vertical, &QScrollBar::valueChanged, canvas, [canvas](int v) {
        if (canvas->canvas()) canvas->setScrollPosY(v);
    });
    connect(horizontal, &QScrollBar::valueChanged, canvas, [canvas](int v) {
        if (canvas->canvas()) canvas->setScrollPosX(v);
    });
    connect(canvas, &D3DWidget::SetWheelVertical, this, [canvas, vertical](int steps) {
        canvas->scrollVertical(steps);
        // Maximum before value, because a scroll bar clips its value to the current range: with a
        // maximum of 500, a reported position of 700 in a range of 800 would stop at 500. The new
        // value comes back through the valueChanged connection above and hands the canvas the
        // position it just gave.
        if (const auto c = canvas->canvas()) {
            vertical->setMaximum(c->getScrollRangeY());
            vertical->setValue(c->getScrollPosY());
        }
    });
    connect(canvas, &D3DWidget::SetWheelHorizontal, this, [canvas, horizontal](int steps) {
        canvas->scrollHorizontal(steps);
        if (const auto c = canvas->canvas()) {
            horizontal->setMaximum(c->getScrollRangeX());
            horizontal->setValue(c->getScrollPosX());
        }
    });
    connect(canvas, &D3DWidget::ReloadScrollValue, this, [this, canvas] { reloadScrollBars(canvas); });
    connect(canvas, &D3DWidget::UiHide, this, [this] { collapseModeBar(true); });
    connect(canvas, &D3DWidget::UiShow, this, [this] { collapseModeBar(false); });
    if (m_mediaLibrary) {
        // The library is the receiver context, so Qt drops the connection when the library is
        // destroyed and the captured raw pointer is not used after that.
        connect(canvas, &D3DWidget::itemDropped, m_mediaLibrary,
                [library = m_mediaLibrary](QPoint point) { library->onItemDropped(point); });
        connect(canvas, &D3DWidget::itemToolDropped, m_mediaLibrary,
                [library = m_mediaLibrary](QPoint point, DRAG_TYPE type) { library->onToolDropped(point, int(type)); });
    }
}

// With styleOnly set, this refreshes sheets and texts and leaves canvases and connections
// untouched. The full run also connects the canvases, and each such run adds a new set of
// connections, so use it once per pair of canvases and pass true for later style changes.
void programEditorWidget::initData(bool styleOnly)
{
    updateStyle();
    if (styleOnly) return;
    // Hidden while bars and icons are brought up to date, then shown at the end in the finished
    // state.
    hide();
    if (m_realCanvas && m_preCanvas) {
        connectCanvas(m_realCanvas, verticalScrollBar_real, horizontalScrollBar_real);
        connectCanvas(m_preCanvas, verticalScrollBar_pre, horizontalScrollBar_pre);
        if (const auto scheme = m_scheme.lock()) {
            // The ranges are worked out before the bars are loaded below, since reloadScrollBars
            // only copies what the canvases hold.
            scheme->realCanvas->updateScrollRanges();
            scheme->preCanvas->updateScrollRanges();
        }
        reloadScrollBars(m_preCanvas);
        reloadScrollBars(m_realCanvas);
    }
    applyCanvasState();
    show();
}

// Copies range and position from the project's canvas into the matching bars. Does nothing without
// a project or for a null canvas. Any canvas other than m_preCanvas is treated as the real-time
// one.
void programEditorWidget::reloadScrollBars(D3DMainWidget *canvas)
{
    const auto scheme = m_scheme.lock();
    if (!scheme || !canvas) return;
    const std::shared_ptr<ZvCanvas> c = canvas == m_preCanvas ? scheme->preCanvas : scheme->realCanvas;
    QScrollBar *vertical = canvas == m_preCanvas ? verticalScrollBar_pre : verticalScrollBar_real;
    QScrollBar *horizontal = canvas == m_preCanvas ? horizontalScrollBar_pre : horizontalScrollBar_real;
    // Both ranges are set before the values, or a position beyond the old maximum would be cut
    // off.
    vertical->setMaximum(c->getScrollRangeY());
    horizontal->setMaximum(c->getScrollRangeX());
    vertical->setValue(c->getScrollPosY());
    horizontal->setValue(c->getScrollPosX());
}

// Brings icons and slider in line with the state that canvases and project already hold, instead
// of changing that state. The hide buttons are handled even with no project open; the volume part
// needs one.
void programEditorWidget::applyCanvasState()
{
    const std::pair<D3DMainWidget *, QPushButton *> canvases[] = {{m_realCanvas, button("pushButton_real_hide")},
                                                                  {m_preCanvas, button("pushButton_hide_pre")}};
    for (const auto &[canvas, hideButton] : canvases) {
        if (!canvas || !canvas->canvas()) continue;
        if (canvas->isGlobalDisplay()) {
            // Applies the state the canvas already reports, so calling this again gives the same
            // result, unlike toggleHide, which flips it.
            canvas->enableGlobalDisplay();
            hideButton->setIcon(icon(kShowIcon));
        } else {
            canvas->disableGlobalDisplay();
            hideButton->setIcon(icon(kHiddenIcon));
        }
    }
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    button("pushButton_sceneVolume")
        ->setIcon(icon(scheme->isSoundOff() ? ":/resource/programEditor/mute.png" : ":/resource/programEditor/volume.png"));
    // Without the blocker, setValue would run applySceneVolume, which clears the sound-off flag
    // for a volume above zero. A project saved in memory as muted at 40 would then come back with
    // sound on. The single sendVolume below reports volume and mute together.
    const QSignalBlocker blocker(horizontalSlider_sceneVolume);
    horizontalSlider_sceneVolume->setValue(scheme->getVolume());
    sendVolume(scheme->getVolume(), scheme->isSoundOff());
}

// Anything but 1 means the real-time page. The buttons are set here as well as by the click
// itself, so a call from code leaves them right too. The current canvas type is set before the
// page is shown, so a canvas started by showPage already finds it.
void programEditorWidget::setMode(int mode)
{
    const int page = mode == 1 ? 1 : 0;
    pushButton_real->setChecked(page == 0);
    pushButton_pre->setChecked(page == 1);
    setCurrentCanvasType(page);
    showPage(page);
}

// Shows the real-time page, which also gives its canvas the chance to start; the mode buttons and
// the current canvas type are left as they are.
void programEditorWidget::on_prewindow_init_finished()
{
    showPage(0);
}

// Called for each page switch, and the place where a canvas that was hidden during startCanvases
// gets its first start.
void programEditorWidget::showPage(int index)
{
    stackedWidget->setCurrentIndex(index);
    // A canvas starts drawing on its first show; later switches keep it running.
    D3DMainWidget *canvas = index == 1 ? m_preCanvas : m_realCanvas;
    // The page has to be switched first, because a widget on a hidden page reports isVisible() as
    // false. Without an open project nothing is started, and isInited keeps a running canvas from
    // starting twice.
    if (canvas && canvas->isVisible() && !canvas->isInited() && m_scheme.lock()) canvas->onFirstShow();
}

// Stops the meter and then both canvases, skipping null ones. The counterpart of startCanvases,
// and also called by the destructor.
void programEditorWidget::stopCanvases()
{
    vumeter->stopProcessing();
    for (D3DMainWidget *canvas : {m_realCanvas, m_preCanvas})
        if (canvas) canvas->StopDraw();
}

// Needs an open project and returns at once without one. A canvas started earlier resumes with
// StartDraw, a visible new one gets onFirstShow, and a hidden new one is left until showPage
// brings it up.
void programEditorWidget::startCanvases()
{
    if (!m_scheme.lock()) return;
    // A project reopened after a close shows the docks again just before this: their
    // layouts are still pending, and a canvas started now would fit the view to the size
    // it had while hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (D3DMainWidget *canvas : {m_realCanvas, m_preCanvas}) {
        if (!canvas) continue;
        if (canvas->isInited())
            canvas->StartDraw();
        else if (canvas->isVisible())
            canvas->onFirstShow();
    }
    // Read after the start, since the first show can fit the view to the window and so change
    // range and position.
    reloadScrollBars(m_preCanvas);
    reloadScrollBars(m_realCanvas);
    // The meter shows what the real-time canvas plays, while a project is open.
    vumeter->startProcessing();
}

// Type 0 is the real-time scene and any other the prepared one; action 2 plays, 3 pauses and 4
// stops. Pausing on the prefabrication page, for example, calls playScene(1, 3), pauses that scene
// and sends its guid with type 1 and action 3. An unknown action returns before the message, so
// peers hear only of changes made here.
void programEditorWidget::playScene(int type, int action)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    const auto scene = type == 0 ? scheme->getRealScence() : scheme->getPreScence();
    switch (action) {
    case 2: scene->play(); break;
    case 3: scene->pause(); break;
    case 4: scene->stop(true, true); break;
    default: return;
    }
    sendScenceAction(scene->getGuid(), action, type);
    // Playing the prepared scene brings the project to the volume the slider shows.
    if (type == 1 && action == 2) scheme->setVolume(horizontalSlider_sceneVolume->value());
}

// Flips first and then asks the canvas for its state, so the icon shows the result of the switch.
void programEditorWidget::toggleHide(D3DMainWidget *canvas, QPushButton *hideButton)
{
    if (!canvas || !canvas->canvas()) return;
    canvas->toggleGlobalDisplay();
    hideButton->setIcon(icon(canvas->isGlobalDisplay() ? kShowIcon : kHiddenIcon));
}

void programEditorWidget::toggleFit(D3DMainWidget *canvas, QPushButton *fitButton)
{
    if (!canvas || !canvas->canvas()) return;
    // Read before the switch below, so the picture is picked from the old state: wasOn true gives
    // the disabled one, because fitting is about to go off.
    const bool wasOn = canvas->isFitToScreen();
    fitButton->setIcon(icon(wasOn ? ":resource/programEditor/auto_fill_disable.png" : ":resource/programEditor/auto_fill.png"));
    canvas->toggleFitToScreen();
}

// Single path for slider moves and for values from peers. Volume 0 counts as muted: 130 becomes
// 100 with sound on, 0 turns the sound off, and 40 with mute set stores 40 but keeps the sound
// off. Without a project nothing changes and nothing is sent.
void programEditorWidget::applySceneVolume(int volume, bool mute, bool fromPeer)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    // A peer's value is outside input: the slider and the gain know 0 to 100 only.
    volume = std::clamp(volume, 0, 100);
    QPushButton *volumeButton = button("pushButton_sceneVolume");
    const bool soundOn = !mute && volume != 0;
    volumeButton->setIcon(icon(soundOn ? ":/resource/zvicon/volume_16.png" : ":/resource/zvicon/mute.png"));
    scheme->setSoundOff(!soundOn);
    scheme->setVolume(volume);
    if (fromPeer) {
        // The slider must follow the peer, but its valueChanged would call this method again as a
        // local change: that would send the value back, and clear a mute that came with a volume
        // above zero.
        const QSignalBlocker blocker(horizontalSlider_sceneVolume);
        horizontalSlider_sceneVolume->setValue(volume);
    } else {
        // A local change comes from the slider itself, so the slider already shows the value and
        // only the peers need it.
        sendVolume(volume, !soundOn);
    }
}

void programEditorWidget::collapseModeBar(bool collapse)
{
    // UiHide and UiShow may come repeatedly and from either canvas; a request for the state
    // already in force ends here, without another layout change or repaint.
    if (collapse == m_modeBarCollapsed) return;
    const QPoint at = mapToGlobal(QPoint(x(), y()));
    widget_RNP->setGeometry(at.x() + 7, at.y() + 7, width() - 14, collapse ? 0 : 28);
    for (QWidget *w : {static_cast<QWidget *>(widget_RNP), static_cast<QWidget *>(pushButton_pre),
                       static_cast<QWidget *>(pushButton_real)})
        w->setVisible(!collapse);
    groupBox->repaint();
    m_modeBarCollapsed = collapse;
}

void programEditorWidget::sendScenceAction(const std::wstring &guid, int action, int type)
{
    // The message builder takes type before action, the reverse of this method's own order. Both
    // are plain ints, so the compiler would not notice a mix-up.
    m_sink->sendCommand(buildScenceActionMessage(guid, type, action));
}

void programEditorWidget::sendLockAll(int type, bool lock)
{
    m_sink->sendCommand(buildZoneLockAllMessage(type, lock ? 1 : 0));
}

void programEditorWidget::sendVolume(int volume, bool mute)
{
    m_sink->sendCommand(buildSetVolumeMessage(volume, mute));
}

// Sets the theme sheets on the mode buttons, scroll bars and frames, then lets translateUi do the
// texts and the remaining buttons. Needs the finished form, as it uses the members without null
// checks. The widget member is the transport row of the prefabrication page.
void programEditorWidget::updateStyle()
{
    applyStyleSheet(widget, QStringLiteral("background-color: transparent;"));
    const QString theme = currentStyleName();
    applyStyleSheet(pushButton_real, styleSheetFor(theme, QStringLiteral("QPushButtonPreviewLeft")));
    applyStyleSheet(pushButton_pre, styleSheetFor(theme, QStringLiteral("QPushButtonPreviewRight")));
    for (QScrollBar *bar : {verticalScrollBar_real, verticalScrollBar_pre})
        applyStyleSheet(bar, styleSheetFor(theme, QStringLiteral("QScrollBarVertical")));
    for (QScrollBar *bar : {horizontalScrollBar_real, horizontalScrollBar_pre})
        applyStyleSheet(bar, styleSheetFor(theme, QStringLiteral("QScrollBarHorizontal")));
    applyStyleSheet(widget_RNP, QStringLiteral("height:14px;"));
    applyStyleSheet(groupBox, QStringLiteral("QGroupBox QWidget{border:none;}"));
    translateUi();
}

// Sets texts and tool tips in the current language, and the button sheets with them, because those
// depend on the theme read here. It can run again at any time, since it replaces earlier values
// and adds nothing.
void programEditorWidget::translateUi()
{
    const QString theme = currentStyleName();
    const QString t = toolTipStyle();
    const QString n = QStringLiteral("QPushButton { background-color: rgba(0, 0, 0, 0); border: none; padding:0px}");
    pushButton_real->setText(lanStr("Real-time mode"));
    pushButton_real->setToolTip(lanStr("Real-time mode"));
    pushButton_pre->setText(lanStr("Prefabrication mode"));
    pushButton_pre->setToolTip(lanStr("Prefabrication mode"));
    struct Row
    {
        // The same button on both pages; the second entry is null for a button that exists on one
        // page only.
        const char *names[2];
        // A key for lanStr, looked up when the row is applied, so a language change takes effect
        // at the next call.
        const char *tip;
        QString sheet;
    };
    const Row rows[] = {
        {{"pushButton_real_play", "pushButton_pre_play"}, "play", t + styleSheetFor(theme, QStringLiteral("QPushButtonPlay"))},
        {{"pushButton_real_pause", "pushButton_pre_pause"}, "pause", t + styleSheetFor(theme, QStringLiteral("QPushButtonPause"))},
        {{"pushButton_real_stop", "pushButton_pre_stop"}, "stop", t + styleSheetFor(theme, QStringLiteral("QPushButtonStop"))},
        {{"pushButton_sceneVolume", nullptr}, "volume", t + n},
        {{"pushButton_pre_export", nullptr}, "push", t + n},
        {{"pushButton_real_hide", "pushButton_hide_pre"}, "hide", t},
        {{"pushButton_real_autoFill", "pushButton_autoFill_pre"}, "Automatic material-filling", t},
        {{"pushButton_real_moveCanvas", "pushButton_moveCanvas_pre"}, "moveCanvas", t},
        {{"pushButton_real_returnOrigin", "pushButton_returnOrigin_pre"}, "returnCanvasOrigin", t},
        {{"pushButton_real_enlarge", "pushButton_enlarge_pre"}, "enlarge (Ctrl + +)", t},
        {{"pushButton_real_shrink", "pushButton_shrink_pre"}, "shrink (Ctrl + -)", t},
        {{"pushButton_real_selfAdaption", "pushButton_selfAdaption_pre"}, "selfAdaption", t},
    };
    for (const Row &row : rows)
        for (const char *name : row.names) {
            if (!name) continue;
            // Not checked for null: a name in the table has to match one given in buildRealPage or
            // buildPrePage.
            QPushButton *b = button(name);
            b->setToolTip(lanStr(row.tip));
            applyStyleSheet(b, row.sheet);
        }
}
