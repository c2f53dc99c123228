/*
 * Runs the browser window of one web element and keeps the window's size, the page point on show
 * and the element's stored values in step. An edited spin box or a newly chosen preset fills a
 * pending value and sets its flag; onApplyClicked then writes the pending values to the element,
 * resizes the page area and fits the window round it. Signals from the page drive the address
 * line, the buttons and the first navigation, and the first ready signal creates the grabber for
 * the element's capture. Closing the window parks it past the desktop's edge, and moveToCenter
 * brings it back.
 */
#include "app/webview/webview2window.h"

#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "app/webview/viewgrabber.h"
#include "app/webview/webview2widget.h"
#include "app/webview/webview2windowform.h"
#include "zvrender/elements/zvwebelement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// Made once, in ascending order of width; sorted widest first where a window fills its box.
const QVector<QSize> &resolutionPresets()
{
    // The largest preset equals kMaxWidth by kMaxHeight and the smallest lies above kMinWidth by
    // kMinHeight, so a preset passes the clamping in setTargetSize unchanged.
    static const QVector<QSize> presets = {
        {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1366, 768},  {1440, 900},
        {1600, 900},  {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1080}, {2560, 1440},
        {3440, 1440}, {3840, 2160}, {8192, 4096}, {16384, 8192}};
    return presets;
}

// A point outside every screen, such as the corner of a parked window, falls back to the primary
// screen. The result is null when there is no screen at all, so callers test it.
QScreen *screenAt(const QPoint &pos)
{
    if (QScreen *screen = QGuiApplication::screenAt(pos)) return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

// The form comes first, since the later steps use its widgets. The controls are filled before any
// signal is connected, so filling them does not run the slots that write to the element.
Webview2Window::Webview2Window(const std::shared_ptr<ZvElement> &element, QWidget *parent)
    : QWidget(parent), m_form(new Webview2WindowForm), m_visibilityTimer(new QTimer(this)), m_element(element)
{
    m_form->setupUi(this);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window decides when the program ends, never a browser window left on screen.
    setAttribute(Qt::WA_QuitOnClose, false);
    initControls();
    Webview2Widget *page = m_form->widget;
    connect(page, &Webview2Widget::navigationRequested, this, &Webview2Window::onNavigationRequested);
    connect(page, &Webview2Widget::urlChanged, this, &Webview2Window::onUrlChanged);
    connect(page, &Webview2Widget::titleChanged, this, &Webview2Window::onTitleChanged);
    connect(page, &Webview2Widget::loadingStarted, this, &Webview2Window::onLoadingStarted);
    connect(page, &Webview2Widget::loadingFinished, this, &Webview2Window::onLoadingFinished);
    connect(page, &Webview2Widget::windowReadyForCapture, this, &Webview2Window::handOverCapture);
    connect(m_form->spinBox_x, &QSpinBox::editingFinished, this, &Webview2Window::onXChanged);
    connect(m_form->spinBox_y, &QSpinBox::editingFinished, this, &Webview2Window::onYChanged);
    connect(m_form->spinBox_w, &QSpinBox::editingFinished, this, &Webview2Window::onWidthChanged);
    connect(m_form->spinBox_h, &QSpinBox::editingFinished, this, &Webview2Window::onHeightChanged);
    // Links the on_<object>_<signal> slots through the object names that setupUi gives the
    // widgets. Renaming a widget or a slot on one side alone still compiles but loses the link.
    QMetaObject::connectSlotsByName(this);
    m_visibilityTimer->setInterval(1000);
    connect(m_visibilityTimer, &QTimer::timeout, this, &Webview2Window::checkWindowVisibility);
    m_visibilityTimer->start();
    // The element's size and offset are applied from the event loop, after construction is over
    // and ahead of the widget's own 100 ms browser start.
    QTimer::singleShot(50, this, &Webview2Window::loadInitialGeometry);
}

// The element's threads let go of this window's pictures before the page goes.
Webview2Window::~Webview2Window()
{
    m_visibilityTimer->stop();
    // Both capture slots are cleared while the grabber still exists, so the element does not keep
    // a capture window whose grabber has been deleted.
    if (const auto page = web()) {
        page->setCaptureWindow(0, nullptr);
        page->setCaptureWindow(1, nullptr);
    }
    // The grabber was made on the page area, a descendant of this window that QWidget's destructor
    // deletes later, so the grabber has to go first.
    delete m_grabber;
    m_grabber = nullptr;
    delete m_form;
    m_element.reset();
}

Webview2Widget *Webview2Window::webWidget() const { return m_form->widget; }
std::shared_ptr<ZvElement> Webview2Window::element() const { return m_element; }
// Null when the window has no element or the element is not a web element; callers test the result
// before using it.
std::shared_ptr<ZvWebElement> Webview2Window::web() const { return std::dynamic_pointer_cast<ZvWebElement>(m_element); }

// kDefaultPreset is an index into this sorted list: 16384, 8192, 3840 and 3440 come first, then
// 2560*1080 at 4 and 2560*1440 at 5. Adding a wider preset therefore changes the default, and an
// unstable sort could swap the two 2560 entries.
QVector<QSize> Webview2Window::sortedResolutionPresets()
{
    QVector<QSize> sorted = resolutionPresets();
    std::stable_sort(sorted.begin(), sorted.end(), [](const QSize &a, const QSize &b) { return a.width() > b.width(); });
    return sorted;
}

// Selects the preset that matches the element's maximum size exactly. When none does, the default
// preset is selected and written to the element, so that the list and the element agree from the
// start.
void Webview2Window::initControls()
{
    Webview2WindowForm &ui = *m_form;
    int chosen = -1;
    {
        const QSignalBlocker blocker(ui.comboBox_reslotion);
        ui.comboBox_reslotion->clear();
        const QVector<QSize> presets = sortedResolutionPresets();
        // Without a web element these stay 0, which matches no preset and so leads to the default.
        int maxW = 0, maxH = 0;
        if (const auto page = web()) page->getMaxSize(maxW, maxH);
        for (int i = 0; i < presets.size(); ++i) {
            const QSize p = presets[i];
            // The size travels as a QPoint, width in x and height in y; the preset slot reads it
            // back with toPoint.
            ui.comboBox_reslotion->addItem(QStringLiteral("%1*%2").arg(p.width()).arg(p.height()),
                                           QPoint(p.width(), p.height()));
            if (chosen < 0 && p.width() == maxW && p.height() == maxH) chosen = i;
        }
        if (chosen < 0) {
            chosen = kDefaultPreset;
            if (const auto page = web()) page->setMaxSize(presets[chosen].width(), presets[chosen].height());
        }
        ui.comboBox_reslotion->setCurrentIndex(chosen);
    }
    ui.label_title->setText(QStringLiteral("  ") + lanStr("Webpage"));
    ui.label_w->setText(lanStr("W"));
    ui.label_h->setText(lanStr("H"));
    ui.label_resolution->setText(lanStr("Resolution"));
    const QPoint preset = ui.comboBox_reslotion->itemData(chosen).toPoint();
    for (QSpinBox *box : {ui.spinBox_x, ui.spinBox_y, ui.spinBox_w, ui.spinBox_h})
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ui.spinBox_x->setRange(0, preset.x());
    ui.spinBox_y->setRange(0, preset.y());
    ui.spinBox_w->setRange(kMinWidth, preset.x());
    ui.spinBox_h->setRange(kMinHeight, preset.y());
}

// Copies the element's stored geometry into the pending values, the spin boxes and the page area.
// The offset is set directly because its flags are still false here and applyGeometry would skip
// it; setTargetSize raises the size flags. Setting a spin box from code does not emit
// editingFinished, so nothing is written back.
void Webview2Window::loadInitialGeometry()
{
    const auto page = web();
    if (!page) return;
    m_pendingW = page->getWidth();
    m_pendingH = page->getHeight();
    m_pendingX = page->getStartX();
    m_pendingY = page->getStartY();
    webWidget()->setViewportOffset(m_pendingX, m_pendingY);
    m_form->spinBox_x->setValue(m_pendingX);
    m_form->spinBox_y->setValue(m_pendingY);
    setTargetSize(m_pendingW, m_pendingH);
    applyGeometry();
    fitWindowToWebView();
}

// Clamps to the window's limits before storing, so 200 by 5000 becomes 400 by 5000. The size is
// only pending here: applyGeometry gives it to the page area.
void Webview2Window::setTargetSize(int w, int h)
{
    if (!webWidget()) return;
    w = std::clamp(w, kMinWidth, kMaxWidth);
    h = std::clamp(h, kMinHeight, kMaxHeight);
    m_form->spinBox_w->setValue(w);
    m_form->spinBox_h->setValue(h);
    m_pendingW = w;
    m_pendingH = h;
    m_hasW = m_hasH = true;
    qDebug() << "Webview2Window target size" << w << h << "page area" << webWidget()->size();
}

// A dimension without a pending change keeps the page area's current value, so changing W alone
// leaves H as it is.
QSize Webview2Window::targetSize() const
{
    const QSize current = webWidget()->size();
    return QSize(std::clamp(m_hasW ? m_pendingW : current.width(), kMinWidth, kMaxWidth),
                 std::clamp(m_hasH ? m_pendingH : current.height(), kMinHeight, kMaxHeight));
}

// Applies the flagged values and leaves the flags set; onApplyClicked clears them afterwards. With
// only X pending, Y is taken from the page's present offset, and the size is left untouched.
void Webview2Window::applyGeometry()
{
    Webview2Widget *page = webWidget();
    if (!page) return;
    if (m_hasX || m_hasY) {
        const QPoint current = page->viewportOffset();
        const QPoint offset(m_hasX ? m_pendingX : current.x(), m_hasY ? m_pendingY : current.y());
        page->setViewportOffset(offset.x(), offset.y());
        m_form->spinBox_x->setValue(offset.x());
        m_form->spinBox_y->setValue(offset.y());
    }
    if (!m_hasW && !m_hasH) return;
    const QSize size = targetSize();
    if (m_hasW) m_form->spinBox_w->setValue(size.width());
    if (m_hasH) m_form->spinBox_h->setValue(size.height());
    // Fixed, so that the window's layout keeps the page area at exactly this size.
    page->setFixedSize(size);
    qDebug() << "Webview2Window offset" << page->viewportOffset() << "size" << size;
}

// Sizes the window from the page area outwards: 2 pixels of side margin, 1 at the bottom, plus the
// title row and the control bar. A 1024 by 768 page with a 30-pixel title and a 60-pixel bar asks
// for 1026 by 859.
void Webview2Window::fitWindowToWebView()
{
    const QSize target = targetSize();
    m_form->horizontalWidget->ensurePolished();
    m_form->horizontalWidget_2->ensurePolished();
    m_form->horizontalWidget->updateGeometry();
    m_form->horizontalWidget1->updateGeometry();
    int titleHeight = m_form->horizontalWidget->sizeHint().height();
    int barHeight = m_form->scrollArea->height();
    // Fallback heights for rows that report no height.
    if (titleHeight < 1) titleHeight = 30;
    if (barHeight < 1) barHeight = 50;
    const QSize wanted(target.width() + 2, target.height() + barHeight + titleHeight + 1);
    const QPoint position = pos();
    // Lifts the minimum width set by the form, which could otherwise hold the window wider than
    // asked.
    setMinimumSize(0, 0);
    resize(wanted);
    // If the layout still keeps the window larger than wanted, it is put back at the position it
    // had before.
    if (width() > wanted.width() || height() > wanted.height()) move(position);
    qDebug() << "Webview2Window fit" << target << titleHeight << barHeight << size();
}

// All four pending values are written, flagged or not. They outlive their flags, so an edit of X
// writes the last known Y, W and H again instead of losing them. Without a web element nothing is
// written and the flags stay set.
void Webview2Window::onApplyClicked()
{
    const auto page = web();
    if (!page || !webWidget()) return;
    qDebug() << "Webview2Window apply" << (m_hasX ? m_pendingX : -1) << (m_hasY ? m_pendingY : -1)
             << (m_hasW ? m_pendingW : -1) << (m_hasH ? m_pendingH : -1);
    page->setWidth(m_pendingW);
    page->setHeight(m_pendingH);
    emit webViewChanged(m_element);
    page->setStartX(m_pendingX);
    page->setStartY(m_pendingY);
    applyGeometry();
    fitWindowToWebView();
    // Cleared last, because applyGeometry and targetSize read the flags to tell which values are
    // new.
    m_hasX = m_hasY = m_hasW = m_hasH = false;
}

// editingFinished comes on Enter and on loss of focus, so this also runs when the value has not
// changed; applying the same value again is harmless to the stored geometry.
void Webview2Window::onXChanged()
{
    m_pendingX = m_form->spinBox_x->value();
    m_hasX = true;
    onApplyClicked();
}

void Webview2Window::onYChanged()
{
    m_pendingY = m_form->spinBox_y->value();
    m_hasY = true;
    onApplyClicked();
}

// A width outside the limits is dropped and the box goes back to the last pending width, without
// touching the element.
void Webview2Window::onWidthChanged()
{
    const int value = m_form->spinBox_w->value();
    if (value < kMinWidth || value > kMaxWidth) {
        m_form->spinBox_w->setValue(m_pendingW);
        return;
    }
    m_pendingW = value;
    m_hasW = true;
    onApplyClicked();
}

void Webview2Window::onHeightChanged()
{
    const int value = m_form->spinBox_h->value();
    if (value < kMinHeight || value > kMaxHeight) {
        m_form->spinBox_h->setValue(m_pendingH);
        return;
    }
    m_pendingH = value;
    m_hasH = true;
    onApplyClicked();
}

// Index -1 means an empty selection. The maxima are changed before setTargetSize fills the boxes:
// going from 1280*720 to 1920*1080, the old maximum would cut the shown width to 1280. The page
// area then takes the preset's full size, while the offset stays.
void Webview2Window::on_comboBox_reslotion_currentIndexChanged(int index)
{
    if (index < 0) return;
    const QPoint preset = m_form->comboBox_reslotion->itemData(index).toPoint();
    if (const auto page = web()) page->setMaxSize(preset.x(), preset.y());
    m_form->spinBox_w->setMaximum(preset.x());
    m_form->spinBox_h->setMaximum(preset.y());
    setTargetSize(preset.x(), preset.y());
    onApplyClicked();
}

// ---- Navigation ----

bool Webview2Window::navigateTo(const QString &text)
{
    Webview2Widget *page = webWidget();
    if (!page) return false;
    QString address = text.trimmed();
    // Empty text stands for the element's own path; the call after the first load relies on this.
    if (address.isEmpty() && m_element) address = QString::fromStdWString(m_element->getPath());
    if (m_form->lineEdit_url->text() != address) m_form->lineEdit_url->setText(address);
    return page->navigate(address);
}

// Stores the address in the element before navigating. Empty input is ignored here, so it does not
// reach navigateTo's fallback to the element's path.
void Webview2Window::on_pushButton_go_clicked()
{
    const QString address = m_form->lineEdit_url->text().trimmed();
    if (address.isEmpty()) return;
    if (const auto page = web()) page->setUrl(address.toStdWString());
    navigateTo(address);
}

void Webview2Window::on_lineEdit_url_returnPressed() { on_pushButton_go_clicked(); }
void Webview2Window::on_pushButton_back_clicked() { webWidget()->goBack(); }
void Webview2Window::on_pushButton_front_clicked() { webWidget()->goForward(); }
void Webview2Window::on_pushButton_refresh_clicked() { webWidget()->reload(); }
void Webview2Window::on_pushButton_close_clicked() { moveToEdge(); }

// Every navigation a page may make at all is allowed here (the page refuses the rest).
void Webview2Window::onNavigationRequested(const QUrl &, bool *) {}

// Keeps the address line on the page's current address when the page itself moves on, for instance
// through a link. The address stored in the element is left alone.
void Webview2Window::onUrlChanged(const QUrl &url)
{
    m_form->lineEdit_url->setText(url.toString());
    updateNavigationButtons();
}

void Webview2Window::onTitleChanged(const QString &title)
{
    setWindowTitle(QStringLiteral("%1 - WebView2 Browser").arg(title));
}

void Webview2Window::onLoadingStarted() { m_form->pushButton_refresh->setEnabled(false); }

// Refresh is enabled again after a failed load too. The flag is set on the first successful load
// only, so a failure leaves the element's page to the next success.
void Webview2Window::onLoadingFinished(bool success)
{
    m_form->pushButton_refresh->setEnabled(true);
    updateNavigationButtons();
    // The browser opens about:blank by itself; the element's page follows the first load.
    if (success && !m_firstLoadDone) {
        m_firstLoadDone = true;
        // Deferred to the event loop so that the navigation does not start inside the page's own
        // signal; with this as context it is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { navigateTo(QString()); });
    }
}

void Webview2Window::updateNavigationButtons()
{
    Webview2Widget *page = webWidget();
    if (!page) return;
    const QSignalBlocker front(m_form->pushButton_front);
    const QSignalBlocker back(m_form->pushButton_back);
    m_form->pushButton_front->setEnabled(page->canGoForward());
    m_form->pushButton_back->setEnabled(page->canGoBack());
}

// A repeated ready signal finds the grabber in place and is ignored. Both capture slots of the
// element get the same capture window.
void Webview2Window::handOverCapture(QWidget *area)
{
    if (m_grabber || !area) return;
    m_grabber = new ViewGrabber(area, m_element);
    if (const auto page = web()) {
        page->setCaptureWindow(0, m_grabber->captureWindow());
        page->setCaptureWindow(1, m_grabber->captureWindow());
    }
}

// ---- Placement ----

QRect Webview2Window::taskbarRect(const QPoint &pos)
{
    QScreen *screen = screenAt(pos);
    if (!screen) return QRect();
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    const int w = full.width(), h = full.height();
    // The missing height is tested before the missing width. On a 1920 by 1080 screen with an
    // available area of 1920 by 1040 at y 0, lower is 40 and the bar is (0, 1040, 1920, 40); an
    // available area starting at y 40 puts it at the top.
    const int lower = h - available.height();
    if (lower >= 1) return available.y() <= 0 ? QRect(0, h - lower, w, lower) : QRect(0, 0, w, lower);
    const int narrower = w - available.width();
    if (narrower >= 1) return available.x() <= 0 ? QRect(w - narrower, 0, narrower, h) : QRect(0, 0, narrower, h);
    return QRect(0, h - 40, w, 40);
}

// Ten pixels inside the work area, as a parked window once stood, left a strip of its
// title row on the screen: it goes wholly past the desktop's edge instead, where the
// window is still shown to the system and its page keeps drawing for the capture.
QPoint Webview2Window::edgePosition(const QRect &t, const QRect &a, const QRect &d, const QSize &size)
{
    // For a 1026 by 859 window on a 1920 by 1080 desktop, a 40-pixel bar at the bottom gives (903,
    // 1080), since QRect's right() is 1919, and a bar at the right gives (1920, 230). A null bar
    // rectangle has right() -1 and so takes the left edge.
    const int w = size.width(), h = size.height();
    if (t.top() > a.height() / 2) return QPoint(a.right() + 10 - w, d.bottom() + 1);
    if (t.left() > a.width() / 2) return QPoint(d.right() + 1, a.bottom() + 10 - h);
    if (t.right() < a.width() / 2) return QPoint(d.left() - w, a.bottom() + 10 - h);
    if (t.bottom() < a.height() / 2) return QPoint(a.right() + 10 - w, d.top() - h);
    return QPoint(a.right() + 10 - w, d.bottom() + 1);
}

// A window manager moves a window past the screen's edge back onto it (openbox does), so
// a parked window is never mapped at all: Qt still counts it shown, its page keeps
// drawing and is grabbed, and nothing of it reaches any screen.
void Webview2Window::moveToEdge()
{
    QScreen *screen = screenAt(pos());
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QRect desktop = screen ? screen->virtualGeometry() : available;
    const QPoint corner = edgePosition(taskbarRect(pos()), available, desktop, frameGeometry().size());
    // The attribute takes effect when a window is shown, so a visible window is hidden, marked,
    // moved and shown again. A hidden one is marked and moved but stays hidden, and one already
    // marked is just moved.
    if (!testAttribute(Qt::WA_DontShowOnScreen)) {
        const bool shown = isVisible();
        if (shown) hide();
        setAttribute(Qt::WA_DontShowOnScreen, true);
        move(corner);
        if (shown) show();
    } else {
        move(corner);
    }
    lower();
    m_parked = true;
    qDebug() << "Webview2Window parked at" << corner;
}

void Webview2Window::moveToCenter()
{
    const QRect main = mainWindowInstance ? mainWindowInstance->geometry()
                                          : (QGuiApplication::primaryScreen()
                                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                                 : QRect(0, 0, 1920, 1080));
    const QPoint c = main.center();
    // Kept at 0 or above so the title row stays reachable. Centred on (959, 539), a 1026 by 859
    // window goes to (446, 110), while one 2562 wide would start at -322 and is moved to 0.
    const QPoint corner(std::max(0, c.x() - width() / 2), std::max(0, c.y() - height() / 2));
    // Back on the screen: a window shown only to Qt is mapped by showing it anew.
    if (testAttribute(Qt::WA_DontShowOnScreen)) {
        hide();
        setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    move(corner);
    show();
    raise();
    m_parked = false;
    qDebug() << "Webview2Window centred at" << corner;
}

// A parked window sinks back behind whatever came over it.
void Webview2Window::checkWindowVisibility()
{
    if (m_parked && isVisible()) lower();
}

// ---- Dragging and closing ----

void Webview2Window::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The label's rectangle is widened to the whole window, and the click is mapped into the
        // coordinates of the label's parent before the test, as geometry() is relative to that
        // parent.
        QRect title = m_form->label_title->geometry();
        title.setLeft(0);
        title.setWidth(width());
        if (title.contains(m_form->label_title->parentWidget()->mapFrom(this, event->pos()))) {
            m_dragging = true;
            // The grip point stays under the cursor: pressed at (500, 210) on a window at (400,
            // 200), the offset is (100, 10), and a cursor at (620, 250) moves the window to (520,
            // 240).
            m_dragOffset = event->globalPos() - frameGeometry().topLeft();
            event->accept();
        }
    }
    QWidget::mousePressEvent(event);
}

void Webview2Window::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is checked as well, so a release that did not arrive here does not leave
    // the window following the cursor.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
    QWidget::mouseMoveEvent(event);
}

void Webview2Window::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
    }
    QWidget::mouseReleaseEvent(event);
}

// Ignoring the event makes close() fail, so WA_DeleteOnClose does not delete the window; it stays
// alive until its owner deletes it.
void Webview2Window::closeEvent(QCloseEvent *event)
{
    event->ignore();
    moveToEdge();
}

void Webview2Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
