/*
 * Drives the dialog in which a project's displays and screens are edited through two lists, two
 * canvases and one property panel. The lists show the scheme's temporary lists; Apply has the
 * scheme commit them and then sends a screen change command. A click on a row only selects the
 * area in the scheme, and updateFromModel is where selection and geometry notices become panel
 * switches, canvas syncs and row texts. The opener calls openFromProject to bind the canvases and
 * fill the lists, and startCanvases to begin drawing; the destructor stops it. The project is held
 * weakly, so the methods lock it first and do without it once it is gone.
 */
#include "app/layout/screenmanagement.h"

#include "app/canvas/d3drealoutputwidget.h"
#include "app/canvas/d3dvirtualwidget.h"
#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/layout/customdisplay.h"
#include "app/layout/customsplitscreen.h"
#include "app/layout/displaymarkwidget.h"
#include "app/layout/displayvirtualwidget.h"
#include "app/layout/screenmanagementform.h"
#include "app/layout/screenmanagementlist.h"
#include "app/layout/screenoutput.h"

#include "net/projectmessages.h"

#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/monitors.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A name "Wall" with 1920 and 1080 gives "Wall(1920*1080)". The numbers are filled into the
// literal before the name is joined on, so a name that itself contains "%1" stays as typed.
QString rowText(const std::wstring &name, long long width, long long height)
{
    return QString::fromStdWString(name) + QStringLiteral("(%1*%2)").arg(width).arg(height);
}

const char *const kToolTipStyle = "QToolTip { background - color:#000000 !important; color:white !important; }";

} // namespace

// Builds the widgets but neither binds the canvases nor fills the lists; openFromProject does
// both. The canvas pointers have to be set before connectButtons, which copies them into its
// handlers.
ScreenManagement::ScreenManagement(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent)
    : QDialog(parent), ui(new ScreenManagementForm), m_sink(&ZoneCommandSink::commandClient()), m_scheme(scheme)
{
    ui->setupUi(this);
    virtualCanvas = ui->widget_virtual;
    realCanvas = ui->widget_real;
    setWindowTitle(lanStr("Output Management"));
    setWindowModality(Qt::ApplicationModal);
    // Frameless means that the system draws no title bar, so the custom one added below supplies
    // the title and the maximize button. Changing window flags hides a visible window, which does
    // no harm here, before the first show.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    for (QListWidget *list : {ui->listWidget_output, ui->listWidget_screen})
        list->setStyleSheet(themeStyleSheet(QStringLiteral("listWidget_program")));

    ZvCustomTitleBar::addTo(ui->horizontalLayouTitle, this, lanStr("Output Management"))->setMaximizeButtonVisible(true);

    // Both panels share this one layout. Only the visible one takes room, and switchPanel hides
    // one before it shows the other.
    panelLayout = new QVBoxLayout(ui->widget_dynamic);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    outputPanel = new DisplayVirtualWidget(scheme);
    outputPanel->setEnabled(false);
    screenPanel = new ScreenOutput;
    screenPanel->hide();
    panelLayout->addWidget(outputPanel, 1);
    panelLayout->addWidget(screenPanel, 1);
    connectButtons();
    translateUi();
}

// Undoes in order what the dialog started: drawing, selection, panel, mark windows. The two log
// lines are written here only if closeEvent has not written them already, so a dialog destroyed
// without being closed still leaves its trace.
ScreenManagement::~ScreenManagement()
{
    if (!closeLogged) WriteDebugLog("ScreenManagement::closeEvent start");
    // Drawing ends first, so that neither canvas is still rendering while the selection and the
    // widgets are taken away.
    virtualCanvas->StopDraw();
    realCanvas->StopDraw();
    if (const std::shared_ptr<ZvScheme> scheme = m_scheme.lock()) {
        scheme->selectArea(nullptr);
        scheme->selectAreaQuiet(nullptr);
    }
    // Works without the project as well, since kind 2 only disables the panel last shown and
    // returns before the project is needed.
    switchPanel(2);
    hide();
    marksHidden = 1;
    // The marks are top-level windows without a parent, so destroying the dialog would leave them
    // on the monitors.
    clearDisplayMarks();
    if (!closeLogged) WriteDebugLog("ScreenManagement::closeEvent finished");
    delete ui;
}

// Connects what can be wired before a project is bound. Connections that depend on the canvases'
// signals are made in initToolButtons.
void ScreenManagement::connectButtons()
{
    connect(ui->pushButton_output_add, &QPushButton::clicked, this, &ScreenManagement::on_pushButton_output_add_clicked);
    connect(ui->pushButton_sceen_add, &QPushButton::clicked, this, &ScreenManagement::on_pushButton_sceen_add_clicked);
    connect(ui->pushButton_8, &QPushButton::clicked, this, &ScreenManagement::on_pushButton_8_clicked);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &ScreenManagement::on_pushButton_6_clicked);
    connect(ui->pushButton_7, &QPushButton::clicked, this, &ScreenManagement::on_pushButton_7_clicked);
    connect(ui->pushButton_mark, &QPushButton::clicked, this, &ScreenManagement::on_pushButton_mark_clicked);
    connect(ui->listWidget_output, &QListWidget::itemClicked, this, &ScreenManagement::on_listWidget_output_itemClicked);
    connect(ui->listWidget_screen, &QListWidget::itemClicked, this, &ScreenManagement::on_listWidget_screen_itemClicked);
    connect(ui->pushButton_virtual_screenLinkage, &QPushButton::clicked, this,
            &ScreenManagement::on_pushButton_virtual_screenLinkage_clicked);
    connect(ui->pushButton_real_previewDisplay, &QPushButton::clicked, this,
            &ScreenManagement::on_pushButton_real_previewDisplay_clicked);
    connect(ui->pushButton_real_screenNameDisplay, &QPushButton::clicked, this,
            &ScreenManagement::on_pushButton_real_screenNameDisplay_clicked);
    // The view buttons of both canvases.
    struct ViewButtons
    {
        D3DWidget *canvas;
        QPushButton *enlarge, *shrink, *move, *origin, *fit;
        void (ScreenManagement::*bars)();
    };
    // One row per canvas, so that both get the same five handlers. The last entry is a pointer to
    // the method that refreshes that canvas's scroll bars.
    const ViewButtons sets[] = {
        {virtualCanvas, ui->pushButton_virtual_enlarge, ui->pushButton_virtual_shrink, ui->pushButton_virtual_moveCanvas,
         ui->pushButton_virtual_returnOrigin, ui->pushButton_virtual_selfAdaption,
         &ScreenManagement::updateVirtualScrollBars},
        {realCanvas, ui->pushButton_real_enlarge, ui->pushButton_real_shrink, ui->pushButton_real_moveCanvas,
         ui->pushButton_real_returnOrigin, ui->pushButton_real_selfAdaption, &ScreenManagement::updateRealScrollBars},
    };
    // The table is local and gone when a button is clicked, so the handlers capture copies of its
    // pointers and not the loop's reference.
    for (const ViewButtons &set : sets) {
        D3DWidget *canvas = set.canvas;
        const auto bars = set.bars;
        // An unchecked downcast: each canvas put into the table must really be a D3DLayoutWidget,
        // because fitToContent is called through this pointer.
        auto *layout = static_cast<D3DLayoutWidget *>(canvas);
        // Zooming changes the scroll range and position that the bars mirror, so they are read
        // again right after the zoom.
        connect(set.enlarge, &QPushButton::clicked, this, [this, canvas, bars] {
            canvas->zoomIn();
            (this->*bars)();
        });
        connect(set.shrink, &QPushButton::clicked, this, [this, canvas, bars] {
            canvas->zoomOut();
            (this->*bars)();
        });
        connect(set.move, &QPushButton::clicked, canvas, [canvas] { canvas->updatePanCursor(); });
        connect(set.origin, &QPushButton::clicked, canvas, [canvas] { canvas->resetView(); });
        connect(set.fit, &QPushButton::clicked, layout, [layout] { layout->fitToContent(); });
    }
}

void ScreenManagement::showEvent(QShowEvent *event)
{
    // The opener places the dialog.
    QDialog::showEvent(event);
}

// Turns every close, whether by button, title bar or OK, into the Destruct signal. Because the
// event is ignored, Qt itself neither hides nor deletes the dialog; what becomes of it is up to
// the receiver of the signal.
void ScreenManagement::closeEvent(QCloseEvent *event)
{
    WriteDebugLog("ScreenManagement::closeEvent start");
    event->ignore();
    emit Destruct();
    WriteDebugLog("ScreenManagement::closeEvent finished");
    // Written after the signal has returned, so the dialog must still exist at this point: a slot
    // on Destruct has to put off the deletion, for instance with deleteLater. The destructor reads
    // the flag to avoid logging the close twice.
    closeLogged = true;
}

// ---- Opening ----

void ScreenManagement::openFromProject()
{
    // Shown before the rest, so that the tools and lists are set up on a visible window. Every
    // opening reloads the lists, while initToolButtons does its work only the first time.
    show();
    setMinimumSize(1198, 767);
    initToolButtons();
    translateUi();
    loadOutputList();
    resize(1198, 767);
}

// Binds the canvases to the project and connects the signals of the canvases, scroll bars and
// output panel.
void ScreenManagement::initToolButtons()
{
    // A second run would connect every signal again, and one added screen would then produce two
    // rows.
    if (toolButtonsReady) return;
    toolButtonsReady = true;
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (scheme) {
        virtualCanvas->setCanvas(scheme->displayCanvas);
        realCanvas->setCanvas(scheme->screenCanvas);
    }
    virtualCanvas->cursorWidget = virtualCanvas;
    realCanvas->cursorWidget = realCanvas;

    // The bars drive the canvas through these handlers, and the update methods drive the bars. The
    // echo ends by itself, since a scroll bar emits valueChanged only when its value really
    // changes. Without a bound canvas there is nothing to scroll, hence the check.
    connect(ui->verticalScrollBar_real, &QScrollBar::valueChanged, realCanvas, [this](int v) {
        if (realCanvas->canvas()) realCanvas->setScrollPosY(v);
    });
    connect(ui->horizontalScrollBar_real, &QScrollBar::valueChanged, realCanvas, [this](int v) {
        if (realCanvas->canvas()) realCanvas->setScrollPosX(v);
    });
    connect(ui->verticalScrollBar_virtual, &QScrollBar::valueChanged, virtualCanvas, [this](int v) {
        if (virtualCanvas->canvas()) virtualCanvas->setScrollPosY(v);
    });
    connect(ui->horizontalScrollBar_virtual, &QScrollBar::valueChanged, virtualCanvas, [this](int v) {
        if (virtualCanvas->canvas()) virtualCanvas->setScrollPosX(v);
    });
    connect(realCanvas, &D3DWidget::SetWheelVertical, this, &ScreenManagement::onRealWheelVertical);
    connect(virtualCanvas, &D3DWidget::SetWheelVertical, this, &ScreenManagement::onVirtualWheelVertical);
    connect(realCanvas, &D3DWidget::SetWheelHorizontal, this, &ScreenManagement::onRealWheelHorizontal);
    connect(virtualCanvas, &D3DWidget::SetWheelHorizontal, this, &ScreenManagement::onVirtualWheelHorizontal);
    connect(virtualCanvas, &D3DWidget::ReloadScrollValue, this, &ScreenManagement::updateVirtualScrollBars);
    connect(realCanvas, &D3DWidget::ReloadScrollValue, this, &ScreenManagement::updateRealScrollBars);
    connect(realCanvas, &D3DRealOutputWidget::RemoveAreaScreen, this, &ScreenManagement::removeScreenRow);
    connect(virtualCanvas, &D3DVirtualWidget::RemoveAreaDisplay, this, &ScreenManagement::removeOutputRow);
    connect(virtualCanvas, &D3DVirtualWidget::AddScreen, this, &ScreenManagement::addScreenRow);
    connect(realCanvas, &D3DRealOutputWidget::AddScreen, this, &ScreenManagement::addScreenRow);
    connect(outputPanel, &DisplayVirtualWidget::AddScreen, this, &ScreenManagement::addScreenRow);
    connect(virtualCanvas, &D3DVirtualWidget::AddScreens, this, &ScreenManagement::addScreenRows);
    connect(virtualCanvas, &D3DVirtualWidget::CustomSplitAsked, virtualCanvas, [this, canvas = virtualCanvas] {
        // Lives on its own after the menu closes; its screens come back through the canvas.
        auto *dialog = new CustomSplitScreen(m_scheme.lock(), nullptr);
        // Signal connected to signal: the canvas emits again what the split dialog emits, so these
        // screens reach addScreenRow and addScreenRows by the connections made above.
        connect(dialog, &CustomSplitScreen::AddScreen, canvas, &D3DVirtualWidget::AddScreen);
        connect(dialog, &CustomSplitScreen::AddScreens, canvas, &D3DVirtualWidget::AddScreens);
        dialog->show();
    });
    // Comes after the handlers are connected, so a value that a bar has to clamp here is passed on
    // to the canvas too.
    updateVirtualScrollBars();
    updateRealScrollBars();
    refreshToggleIcons();
}

// The icons are derived from the project's flags and never from the buttons, so the toggle slots
// change the flag first and call this afterwards.
void ScreenManagement::refreshToggleIcons()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    ui->pushButton_real_previewDisplay->setIcon(QIcon(scheme->isPreviewDisplay()
                                                          ? QStringLiteral(":/resource/zvicon/previewShow_24.png")
                                                          : QStringLiteral(":/resource/zvicon/previewHide_24.png")));
    ui->pushButton_real_screenNameDisplay->setIcon(QIcon(scheme->isScreenNameDisplay()
                                                             ? QStringLiteral(":/resource/zvicon/screenShow_24.png")
                                                             : QStringLiteral(":/resource/zvicon/screenHide_24.png")));
    ui->pushButton_virtual_screenLinkage->setIcon(
        QIcon(scheme->isScreenLinkage() ? QStringLiteral(":/resource/zvicon/Screen linkage_24.png")
                                        : QStringLiteral(":/resource/zvicon/Screen LinkageDisable_24.png")));
}

// Can be called again at any time; the mark button's text is chosen from marksHidden, so a new
// translation keeps its current state.
void ScreenManagement::translateUi()
{
    ui->label->setText(lanStr("Output list"));
    ui->label_5->setText(lanStr("Screen list"));
    ui->label_27->setText(lanStr("Mapping between the output and the screen"));
    ui->label_58->setText(lanStr("Screen actual layout editing"));
    ui->pushButton_8->setText(lanStr("Apply"));
    ui->pushButton_6->setText(lanStr("OK"));
    ui->pushButton_7->setText(lanStr("Cancel"));
    ui->pushButton_mark->setText(lanStr(marksHidden ? "Show Display Marks" : "Hide Display Marks"));
    const struct
    {
        QPushButton *button;
        const char *tip;
    } tips[] = {
        {ui->pushButton_virtual_moveCanvas, "moveCanvas"},
        {ui->pushButton_real_moveCanvas, "moveCanvas"},
        {ui->pushButton_virtual_returnOrigin, "returnCanvasOrigin"},
        {ui->pushButton_real_returnOrigin, "returnCanvasOrigin"},
        {ui->pushButton_virtual_enlarge, "enlarge (Ctrl + +)"},
        {ui->pushButton_real_enlarge, "enlarge (Ctrl + +)"},
        {ui->pushButton_virtual_shrink, "shrink (Ctrl - -)"},
        {ui->pushButton_real_shrink, "shrink (Ctrl - -)"},
        {ui->pushButton_virtual_selfAdaption, "selfAdaption"},
        {ui->pushButton_real_selfAdaption, "selfAdaption"},
        {ui->pushButton_virtual_screenLinkage, "Screen linkage"},
        {ui->pushButton_real_previewDisplay, "Display a preview screen"},
        {ui->pushButton_real_screenNameDisplay, "Display screen name"},
    };
    for (const auto &tip : tips) {
        tip.button->setToolTip(lanStr(tip.tip));
        tip.button->setStyleSheet(QString::fromLatin1(kToolTipStyle));
    }
}

// Starts a fresh set of temporary areas and shows it. The temporary lists must be begun before the
// rows are made, because each row keeps a pointer to its area and is later found by that pointer.
void ScreenManagement::loadOutputList()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    // Edits left from an earlier opening that was not applied are dropped here.
    scheme->beginTempLists();
    ui->listWidget_output->clear();
    ui->listWidget_screen->clear();
    // Row kind 0 stands for an output and 1 for a screen. An output's text takes the display's
    // real width and height.
    for (const auto &display : scheme->getTempDisplays())
        appendRow(ui->listWidget_output, 0, display, rowText(display->getName(), display->getRealW(), display->getRealH()));
    for (const auto &screen : scheme->getTempScreens())
        appendRow(ui->listWidget_screen, 1, screen, rowText(screen->getName(), screen->getWidth(), screen->getHeight()));
    ui->pushButton_mark->setText(lanStr(marksHidden ? "Show Display Marks" : "Hide Display Marks"));
}

// Kept apart from openFromProject, which starts no drawing. Both canvases go through their first
// show before either begins to draw; the destructor holds the matching StopDraw calls.
void ScreenManagement::startCanvases()
{
    virtualCanvas->onFirstShow();
    realCanvas->onFirstShow();
    virtualCanvas->StartDraw();
    realCanvas->StartDraw();
}

// Pins the area to the width it has now by making least and greatest width equal. It is meaningful
// only once the layout has given the widget its size, since width() before that is just a default.
void ScreenManagement::fixPanelWidth()
{
    const int width = ui->widget_Replaceable->width();
    ui->widget_Replaceable->setMinimumWidth(width);
    ui->widget_Replaceable->setMaximumWidth(width);
}

// Replaces the list style set in the constructor with another theme entry, so the lists look
// different before and after this call.
void ScreenManagement::updateStyle()
{
    for (QWidget *tools : {ui->widget_icongroup, ui->widget_7})
        tools->setStyleSheet(QStringLiteral("background-color: black;border:none;"));
    for (QScrollBar *bar : {ui->verticalScrollBar_virtual, ui->verticalScrollBar_real})
        bar->setStyleSheet(themeStyleSheet(QStringLiteral("QScrollBarVertical")));
    for (QScrollBar *bar : {ui->horizontalScrollBar_virtual, ui->horizontalScrollBar_real})
        bar->setStyleSheet(themeStyleSheet(QStringLiteral("QScrollBarHorizontal")));
    for (QListWidget *list : {ui->listWidget_output, ui->listWidget_screen})
        list->setStyleSheet(themeStyleSheet(QStringLiteral("listWidget_graphics")));
    // A Qt style sheet can select by object name and is not evaluated again when the name changes
    // later, so the name is set first.
    setObjectName(QStringLiteral("popWindow"));
    setStyleSheet(themeStyleSheet(QStringLiteral("WindowBorder")));
    update();
}

// ---- Rows ----

ScreenManagementList *ScreenManagement::rowOf(QListWidgetItem *item) const
{
    if (!item) return nullptr;
    // The list is taken from the item itself, so this serves both lists. The result is null if the
    // item carries no widget of the row type.
    return qobject_cast<ScreenManagementList *>(item->listWidget()->itemWidget(item));
}

// Adds a row widget that holds the area itself, not just its text. Finding, selecting and removing
// rows all depend on that pointer; the text is for display only and may be the same in several
// rows.
void ScreenManagement::appendRow(QListWidget *list, int kind, const std::shared_ptr<ZvAreaBase> &area,
                                 const QString &text)
{
    auto *row = new ScreenManagementList(kind);
    row->styleDeleteButton();
    row->setOwner(this);
    row->setArea(area);
    row->setText(text);
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(200, 32));
    list->addItem(item);
    // The item must already be in the list here. From now on the list owns the row widget.
    list->setItemWidget(item, row);
}

// Removes the row whose area is the very same object, so two areas with equal names are never
// confused. The result tells the callers whether there was a row, and they leave the project alone
// if there was none.
bool ScreenManagement::takeRowOf(QListWidget *list, const std::shared_ptr<ZvAreaBase> &area)
{
    for (int i = 0; i < list->count(); ++i) {
        const ScreenManagementList *row = rowOf(list->item(i));
        if (row && row->getArea() == area) {
            // takeItem hands the item over to the caller, so it has to be deleted here. The search
            // ends at once because the later indexes have shifted.
            delete list->takeItem(i);
            return true;
        }
    }
    return false;
}

// Highlights the area's row; without a match the highlight stays where it was.
void ScreenManagement::selectRowOf(QListWidget *list, const std::shared_ptr<ZvAreaBase> &area)
{
    for (int i = 0; i < list->count(); ++i) {
        const ScreenManagementList *row = rowOf(list->item(i));
        if (row && area && row->getArea() == area) {
            // Setting the row from code emits no itemClicked, so this does not run back into
            // selectArea.
            list->setCurrentRow(i);
            return;
        }
    }
}

void ScreenManagement::selectCurrentOutputRow()
{
    if (const auto scheme = m_scheme.lock()) selectRowOf(ui->listWidget_output, scheme->getCurrentDisplay());
}

void ScreenManagement::selectCurrentScreenRow()
{
    if (const auto scheme = m_scheme.lock()) selectRowOf(ui->listWidget_screen, scheme->getCurrentScreen());
}

// Rewrites the text in place and leaves the row's position and highlight alone. The format has to
// match rowText, or the text would change its look after an edit.
void ScreenManagement::updateCurrentScreenRowText(const QString &name, uint32_t width, uint32_t height)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    const std::shared_ptr<ZvAreaBase> screen = scheme->getCurrentScreen();
    for (int i = 0; i < ui->listWidget_screen->count(); ++i) {
        ScreenManagementList *row = rowOf(ui->listWidget_screen->item(i));
        if (row && screen && row->getArea() == screen) row->setText(name + QStringLiteral("(%1*%2)").arg(width).arg(height));
    }
}

void ScreenManagement::on_listWidget_output_itemClicked(QListWidgetItem *item)
{
    const ScreenManagementList *row = rowOf(item);
    const auto scheme = m_scheme.lock();
    // Only the project's selection changes here. The panel and the canvases are brought in line by
    // updateFromModel.
    if (row && scheme) scheme->selectArea(row->getArea());
}

void ScreenManagement::on_listWidget_screen_itemClicked(QListWidgetItem *item)
{
    // Safe to share, because rowOf asks the item for its list and the row carries its own area.
    on_listWidget_output_itemClicked(item);
}

// ---- The model's notices ----

void ScreenManagement::syncBoth(bool virtualFromOther, bool realFromOther)
{
    virtualCanvas->syncSelection(virtualFromOther);
    realCanvas->syncSelection(realFromOther);
}

// Translates the project's notices into work on the widgets. Codes 4 and 5 follow the selection of
// the mapping and the screen canvas, 6 refreshes the geometry in the panel, and 7 the current
// screen's row and panel; other codes are ignored. With the project gone, 4 and 5 disable the
// panel and 6 and 7 do nothing.
void ScreenManagement::updateFromModel(int code)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    switch (code) {
    case 4: {
        // What is current on the mapping canvas can be a screen as well as a display, so the kind
        // decides between the screen panel and the output panel.
        const std::shared_ptr<ZvAreaBase> area = scheme ? scheme->getCurrentDisplay() : nullptr;
        if (area)
            switchPanel(area->getKind() == ZvAreaBase::kDisplay ? 0 : 1);
        else
            switchPanel(2);
        // The canvas whose own selection changed gets false, the other one true. Case 5 passes the
        // flags the other way round.
        syncBoth(false, true);
        break;
    }
    case 5:
        switchPanel(scheme && scheme->getCurrentScreen() ? 1 : 2);
        syncBoth(true, false);
        break;
    case 6: {
        // Refreshes values only; the panel is not switched, as the selected area is still the
        // same.
        const std::shared_ptr<ZvAreaBase> area = scheme ? scheme->getCurrentDisplay() : nullptr;
        if (!area) break;
        if (area->getKind() == ZvAreaBase::kScreen) {
            screenPanel->setArea(scheme->getCurrentScreen());
        } else {
            const ZvRectValues rect = area->rectSnapshot().getRect();
            outputPanel->setGeometryValues(rect.x, rect.y, int(rect.width), int(rect.height));
        }
        break;
    }
    case 7: {
        const std::shared_ptr<ZvScreenStencil> screen = scheme ? scheme->getCurrentScreen() : nullptr;
        if (!screen) break;
        updateCurrentScreenRowText(QString::fromStdWString(screen->getName()), screen->getOutputWidth(),
                                   screen->getOutputHeight());
        screenPanel->setArea(screen);
        break;
    }
    default: break;
    }
}

// Kind 0 shows the output panel, 1 the screen panel, and 2 means that nothing is selected. The
// last panel then stays in view but disabled, which keeps the layout from jumping.
void ScreenManagement::switchPanel(int kind)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    // panelKind is not changed to 2: it goes on naming the panel in view, so that the right one is
    // disabled.
    if (kind == 2) {
        if (panelKind == 0) {
            qDebug() << "map 1";
            outputPanel->setEnabled(false);
        } else if (panelKind == 1) {
            qDebug() << "real 1";
            screenPanel->setEnabled(false);
        }
        return;
    }
    if (!scheme) return;
    panelKind = kind;
    if (kind == 0) {
        qDebug() << "map 0";
        screenPanel->hide();
        outputPanel->retranslate();
        outputPanel->show();
        // The panel is loaded while it is still disabled from the last deselection and is opened
        // to input only when it holds the new display.
        outputPanel->setArea(scheme->getCurrentDisplay());
        outputPanel->updateStyle();
        outputPanel->setEnabled(true);
        selectCurrentOutputRow();
    } else if (kind == 1) {
        qDebug() << "real 0";
        outputPanel->hide();
        screenPanel->retranslate();
        screenPanel->show();
        screenPanel->setArea(scheme->getCurrentScreen());
        screenPanel->updateStyle();
        screenPanel->setEnabled(true);
        selectCurrentScreenRow();
    }
}

// ---- Adding and removing ----

void ScreenManagement::on_pushButton_output_add_clicked()
{
    // Shown without blocking: show returns before the user has answered, so the result arrives
    // later through AddDisplayFunc, connected at the end.
    auto *dialog = new CustomDisplay(m_scheme.lock(), this);
    // Closed, it has no further use.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(500, 600);
    dialog->move(QCursor::pos());
    dialog->show();
    dialog->updateStyle();
    dialog->loadOutputs();
    connect(dialog, &CustomDisplay::AddDisplayFunc, this, &ScreenManagement::addOutput);
}

// Creates the display in the project, then its row, then selects it. The selection comes last
// because switchPanel looks for the row of the current display in order to highlight it.
void ScreenManagement::addOutput(int x, int y, int width, int height, const QString &name, const QString &deviceId)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    const auto display = scheme->addDisplay(x, y, width, height, name.toStdWString(), deviceId.toStdWString(), 1);
    appendRow(ui->listWidget_output, 0, display, rowText(name.toStdWString(), width, height));
    scheme->selectArea(display);
}

void ScreenManagement::on_pushButton_sceen_add_clicked()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    // If the project returns no screen, addScreenRow ignores the null pointer.
    addScreenRow(scheme->addScreen());
}

// Adds only the row and the selection. The screen must already belong to the project, since it is
// not registered here.
void ScreenManagement::addScreenRow(const std::shared_ptr<ZvScreenStencil> &screen)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!screen || !scheme) return;
    appendRow(ui->listWidget_screen, 1, screen, rowText(screen->getName(), screen->getWidth(), screen->getHeight()));
    scheme->selectArea(screen);
}

// The version for a whole split. All rows are made first and the selection changes once, to the
// last screen, instead of once per screen; null entries get no row.
void ScreenManagement::addScreenRows(const std::list<std::shared_ptr<ZvScreenStencil>> &screens)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (screens.empty() || !scheme) return;
    for (const auto &screen : screens)
        if (screen)
            appendRow(ui->listWidget_screen, 1, screen, rowText(screen->getName(), screen->getWidth(), screen->getHeight()));
    scheme->selectArea(screens.back());
}

// The mapping canvas reports removed displays and removed screens through the same signal, so
// screens are passed on to the other list's method.
void ScreenManagement::removeOutputRow(const std::shared_ptr<ZvAreaBase> &area)
{
    if (!area) return;
    if (area->getKind() == ZvAreaBase::kScreen) {
        removeScreenRow(area);
        return;
    }
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    // The project is touched only if a row was found, so a repeated notice for the same area has
    // no effect.
    if (takeRowOf(ui->listWidget_output, area) && scheme) scheme->removeTempArea(area);
}

// An area that is not a screen stencil makes the cast null and is ignored.
void ScreenManagement::removeScreenRow(const std::shared_ptr<ZvAreaBase> &area)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    const auto screen = std::dynamic_pointer_cast<ZvScreenStencil>(area);
    if (screen && takeRowOf(ui->listWidget_screen, area) && scheme) scheme->removeTempScreen(screen);
}

// ---- Commit ----

void ScreenManagement::sendScreenChange()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    // Built from the temporary screens, so the message carries what the dialog shows. Apply calls
    // this after the project has taken its copies.
    m_sink->sendCommand(buildScreenChangeMessage(scheme->getTempScreens()));
}

void ScreenManagement::on_pushButton_8_clicked()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme) return;
    // The project takes copies: what is edited after this stays out of it until the next
    // Apply, and the output windows never draw an area the dialog is changing.
    scheme->ApplyTempList();
    sendScreenChange();
}

// Apply followed by close, so the commit is complete before Destruct is emitted.
void ScreenManagement::on_pushButton_6_clicked()
{
    on_pushButton_8_clicked();
    close();
}

void ScreenManagement::on_pushButton_7_clicked()
{
    // Nothing is rolled back here: edits stay in the temporary lists, which the next
    // loadOutputList starts anew.
    close();
}

// ---- Display marks ----

void ScreenManagement::on_pushButton_mark_clicked()
{
    // marksHidden is 1 while no marks are shown. It is changed together with the button's text,
    // which translateUi and loadOutputList derive from it again.
    if (marksHidden) {
        marksHidden = 0;
        ui->pushButton_mark->setText(lanStr("Hide Display Marks"));
        showDisplayMarks();
    } else {
        marksHidden = 1;
        ui->pushButton_mark->setText(lanStr("Show Display Marks"));
        clearDisplayMarks();
    }
}

// Puts one numbered mark on each monitor, counted from 1 in the order in which they are
// enumerated. Marks of an earlier call are removed first, so they never pile up and a changed set
// of monitors is picked up.
void ScreenManagement::showDisplayMarks()
{
    clearDisplayMarks();
    int n = 1;
    for (const MonitorInfo &monitor : EnumerateMonitors()) {
        auto *mark = new displayMarkWidget(nullptr);
        mark->setNumber(n++);
        // Measured from the monitor's lower right corner in desktop coordinates. A 1920 by 1080
        // monitor at (1920, 0) gets its mark at x = 1920 + 1920 - 180 = 3660 and y = 0 + 1080 -
        // 220 = 860.
        mark->setGeometry(monitor.x + monitor.width - 180, monitor.y + monitor.height - 220, displayMarkWidget::kWidth,
                          displayMarkWidget::kHeight);
        mark->show();
        markWindows.push_back(mark);
    }
}

// The list owns the marks, as they have no parent. It is emptied after the deletion so that a
// second call, such as the destructor's, finds nothing to delete again.
void ScreenManagement::clearDisplayMarks()
{
    for (displayMarkWidget *mark : markWindows) {
        mark->hide();
        delete mark;
    }
    markWindows.clear();
}

// ---- Toggles ----

void ScreenManagement::on_pushButton_virtual_screenLinkage_clicked()
{
    // The three toggles write straight to the project and do not wait for Apply, so Cancel does
    // not take them back.
    if (const auto scheme = m_scheme.lock()) scheme->setScreenLinkage(!scheme->isScreenLinkage());
    refreshToggleIcons();
}

void ScreenManagement::on_pushButton_real_previewDisplay_clicked()
{
    if (const auto scheme = m_scheme.lock()) scheme->setPreviewDisplay(!scheme->isPreviewDisplay());
    refreshToggleIcons();
}

void ScreenManagement::on_pushButton_real_screenNameDisplay_clicked()
{
    if (const auto scheme = m_scheme.lock()) scheme->setScreenNameDisplay(!scheme->isScreenNameDisplay());
    refreshToggleIcons();
}

// ---- Scroll bars (pages of 64 canvas units) ----

void ScreenManagement::updateVirtualScrollBars()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme || !scheme->displayCanvas) return;
    const ZvCanvas &canvas = *scheme->displayCanvas;
    // The maximum goes before the value, because a scroll bar clamps its value. With an old
    // maximum of 10, a range of 20 and a position of 15, setting the value first would stop at 10,
    // and the valueChanged handler would write that 10 back to the canvas. A range of exactly 1
    // leaves the old maximum in place.
    if (canvas.getScrollRangeY() != 1) ui->verticalScrollBar_virtual->setMaximum(canvas.getScrollRangeY());
    if (canvas.getScrollRangeX() != 1) ui->horizontalScrollBar_virtual->setMaximum(canvas.getScrollRangeX());
    ui->horizontalScrollBar_virtual->setValue(canvas.getScrollPosX());
    ui->verticalScrollBar_virtual->setValue(canvas.getScrollPosY());
}

void ScreenManagement::updateRealScrollBars()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    if (!scheme || !scheme->screenCanvas) return;
    const ZvCanvas &canvas = *scheme->screenCanvas;
    // Same order as for the mapping canvas: both maxima first, then the positions.
    if (canvas.getScrollRangeY() != 1) ui->verticalScrollBar_real->setMaximum(canvas.getScrollRangeY());
    if (canvas.getScrollRangeX() != 1) ui->horizontalScrollBar_real->setMaximum(canvas.getScrollRangeX());
    ui->horizontalScrollBar_real->setValue(canvas.getScrollPosX());
    ui->verticalScrollBar_real->setValue(canvas.getScrollPosY());
}

namespace {

// Shared by the four wheel slots: scrolls the canvas, then copies the resulting range and position
// to the bar. The canvas decides how far a step goes, so the bar is set from what it reports and
// not from the step.
void wheel(D3DWidget *canvas, const std::shared_ptr<ZvCanvas> &bound, QScrollBar *bar, int step, bool vertical)
{
    // Needs both the project's canvas, which is read for the bar, and a canvas bound to the
    // widget, which does the scrolling.
    if (!bound || !canvas->canvas()) return;
    if (vertical)
        canvas->scrollVertical(step);
    else
        canvas->scrollHorizontal(step);
    // Here too the maximum precedes the value, so a position beyond the old maximum is not cut
    // off. Unlike in the update methods, a range of 1 is taken over as well.
    bar->setMaximum(vertical ? bound->getScrollRangeY() : bound->getScrollRangeX());
    bar->setValue(vertical ? bound->getScrollPosY() : bound->getScrollPosX());
}

} // namespace

void ScreenManagement::onVirtualWheelVertical(int step)
{
    if (const auto scheme = m_scheme.lock())
        wheel(virtualCanvas, scheme->displayCanvas, ui->verticalScrollBar_virtual, step, true);
}

void ScreenManagement::onVirtualWheelHorizontal(int step)
{
    if (const auto scheme = m_scheme.lock())
        wheel(virtualCanvas, scheme->displayCanvas, ui->horizontalScrollBar_virtual, step, false);
}

void ScreenManagement::onRealWheelVertical(int step)
{
    if (const auto scheme = m_scheme.lock()) wheel(realCanvas, scheme->screenCanvas, ui->verticalScrollBar_real, step, true);
}

void ScreenManagement::onRealWheelHorizontal(int step)
{
    if (const auto scheme = m_scheme.lock())
        wheel(realCanvas, scheme->screenCanvas, ui->horizontalScrollBar_real, step, false);
}
