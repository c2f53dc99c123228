/*
 * Runs the meter from audio queue to screen. The loop started by startProcessing() calls
 * updateDisplay(), which takes a block and its elapsed time to processFrame(); that stores new
 * levels and requests a repaint, and paintEvent() draws a copy of them on the GUI thread. m_silent
 * links the passes: it suppresses repeated silent repaints and lets the loop sleep. Menu actions
 * and left clicks change the style through setBarStyle(), which keeps the config and the painter
 * in step.
 */
#include "app/programeditor/vumeterwidget.h"

#include "app/programeditor/vulevelcalculator.h"
#include "app/programeditor/vumeterpainter.h"
#include "zvrender/foundation/messagequeue.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

#include <algorithm>

VUMeterWidget::VUMeterWidget(QWidget *parent) : QWidget(parent)
{
    // levelsChanged carries VULevel out of the loop's thread, and a queued connection can only
    // deliver argument types that the meta-type system knows.
    qRegisterMetaType<VULevel>("VULevel");
    qRegisterMetaType<VUMeterConfig>("VUMeterConfig");
    // Qt need not clear the widget before painting, because the painter fills the whole rectangle
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    initializeComponents();
    buildContextMenu();
    // The loop runs elsewhere; the repaint request is queued to the GUI thread.
    connect(this, &VUMeterWidget::noticeUpdate, this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

VUMeterWidget::~VUMeterWidget()
{
    m_audioActive = false;
    // The loop's body works on this object, so it is stopped while the members still exist.
    stopProcessing();
    resetLevels();
}

void VUMeterWidget::initializeComponents()
{
    qDebug() << "Initializing VU Meter components...";
    m_painter = new VUMeterPainter(this);
    m_painter->setColors(m_config.lowColor, m_config.midColor, m_config.highColor, m_config.backgroundColor,
                         m_config.borderColor, m_config.peakHoldColor, m_config.labelColor);
    m_painter->setBarStyle(m_config.barStyle);
    // A rate below 1 is skipped, which also avoids dividing by 0; 30 per second gives 33 ms.
    if (m_config.updateRate >= 1) m_updateTimer.setInterval(1000 / m_config.updateRate);
    m_channels[0].name = QStringLiteral("Left");
    m_channels[1].name = QStringLiteral("Right");
    qDebug() << "VU Meter components initialized successfully";
}

void VUMeterWidget::buildContextMenu()
{
    m_menu = new QMenu(this);
    QMenu *styles = m_menu->addMenu(QStringLiteral("Bar Style"));
    const std::pair<const char *, int> entries[] = {{"Solid", 0}, {"Gradient", 2}, {"Segmented", 1}};
    for (const auto &[text, style] : entries) {
        QAction *action = styles->addAction(QString::fromLatin1(text));
        connect(action, &QAction::triggered, this, [this, style = style] { setBarStyle(style); });
    }
    m_menu->addSeparator();
    QAction *hold = m_menu->addAction(QStringLiteral("Show Peak Hold"));
    hold->setCheckable(true);
    // The initial state is set before connecting, so building the menu does not fire the handler.
    hold->setChecked(m_config.showPeakHold);
    connect(hold, &QAction::toggled, this, [this](bool on) {
        m_config.showPeakHold = on;
        update();
    });
    QAction *labels = m_menu->addAction(QStringLiteral("Show Labels"));
    labels->setCheckable(true);
    labels->setChecked(m_config.showLabels);
    connect(labels, &QAction::toggled, this, [this](bool on) {
        m_config.showLabels = on;
        update();
    });
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("Configuration...")), &QAction::triggered, this,
            &VUMeterWidget::onContextMenuAction);
    connect(m_menu->addAction(QStringLiteral("Reset")), &QAction::triggered, this, &VUMeterWidget::onContextMenuAction);
}

void VUMeterWidget::setBarStyle(int style)
{
    m_config.barStyle = style;
    // The painter draws from its own copy of the style, so changing only the config would have no
    // effect on the bars.
    m_painter->setBarStyle(style);
    update();
}

void VUMeterWidget::setConfig(const VUMeterConfig &config)
{
    m_config = config;
    m_painter->setColors(config.lowColor, config.midColor, config.highColor, config.backgroundColor,
                         config.borderColor, config.peakHoldColor, config.labelColor);
    m_painter->setBarStyle(config.barStyle);
    update();
}

void VUMeterWidget::startProcessing()
{
    // A second call while the loop runs changes nothing.
    if (m_loop.isRunning()) return;
    {
        std::lock_guard<std::mutex> lock(m_levelsMutex);
        // Forgets the block time of an earlier run; otherwise the first step would count the whole
        // pause as elapsed time.
        m_lastFrame.reset();
    }
    MessageQueue::instance().setListening(true);
    m_loop.start([this](WorkerState &state) {
        for (;;) {
            {
                // The lock covers just the stop check and is released before the pass, which may
                // wait on the queue or take m_levelsMutex.
                std::lock_guard<std::mutex> lock(state.mutex);
                if (state.stopping()) return;
            }
            // Bars that already show silence stay as they are until sound comes: the loop
            // sleeps until then rather than pass every 16 ms in an idle program. A stop
            // stops the listening first, which ends the sleep.
            if (showsSilence()) MessageQueue::instance().waitWhileEmpty(kSilentWait);
            updateDisplay();
        }
    });
    onAudioProcessingStarted();
}

void VUMeterWidget::stopProcessing()
{
    if (!m_loop.isRunning()) return;
    MessageQueue::instance().setListening(false);
    m_loop.stop();
    onAudioProcessingStopped();
}

bool VUMeterWidget::showsSilence() const
{
    std::lock_guard<std::mutex> lock(m_levelsMutex);
    return m_silent;
}

// One pass of the level loop: a block, or silence after the queue's wait.
void VUMeterWidget::updateDisplay()
{
    const QueuedMessage frame = MessageQueue::instance().pop();
    const auto now = std::chrono::steady_clock::now();
    // The step assumed for the first block, about one frame at 60 Hz, when there is no earlier
    // block to measure from.
    double dt = 16.67;
    {
        std::lock_guard<std::mutex> lock(m_levelsMutex);
        if (m_lastFrame) dt = std::chrono::duration<double, std::milli>(now - *m_lastFrame).count();
        // Only real blocks move the clock, so the first block after a silence sees the whole gap.
        if (!frame.data.empty()) m_lastFrame = now;
    }
    // The gap is capped at one second: sound returning after 5 s is smoothed with 1000 ms.
    processFrame(frame, std::clamp(dt, 0.0, 1000.0));
}

void VUMeterWidget::processFrame(const QueuedMessage &frame, double dtMs)
{
    if (frame.data.empty()) {
        {
            std::lock_guard<std::mutex> lock(m_levelsMutex);
            // Only the first empty pass after sound gets past this point; it resets the bars and
            // asks for one repaint.
            if (m_silent) return;
            m_silent = true;
            // The displayed levels drop to the floor at once, while m_channels keeps its smoothing
            // state for the next block to continue from.
            m_left = VULevel();
            m_right = VULevel();
        }
        // Silence after silence draws the same bars: a repaint at the queue's pace would
        // only hold the GUI thread, and the commands it relays, back.
        emit noticeUpdate();
        return;
    }
    VULevelCalculator::Bytes left;
    VULevelCalculator::Bytes right;
    VULevelCalculator::splitChannels(frame.data, frame.channels, frame.bitsPerSample, frame.interleaved, left, right);
    double rms[2];
    double peak[2];
    VULevelCalculator::measure(left, frame.bitsPerSample, rms[0], peak[0]);
    VULevelCalculator::measure(right, frame.bitsPerSample, rms[1], peak[1]);
    VULevel l;
    VULevel r;
    {
        // Smoothing reads and rewrites m_channels, which resetLevels() may change from the GUI
        // thread, so both steps and the copies for the signals are made under one lock.
        std::lock_guard<std::mutex> lock(m_levelsMutex);
        m_silent = false;
        l = m_left = VULevelCalculator::step(rms[0], peak[0], m_channels[0], dtMs, m_config);
        r = m_right = VULevelCalculator::step(rms[1], peak[1], m_channels[1], dtMs, m_config);
    }
    // The signals go out after the lock is released: a directly connected slot that calls levels()
    // would otherwise block on a mutex its own thread holds.
    emit levelsChanged(l, r);
    // The smoothed peaks are compared, not the raw ones, and the signal repeats for each block in
    // which either side is above the limit.
    if (l.peak > m_config.dangerLevel || r.peak > m_config.dangerLevel) emit peakDetected(l.peak, r.peak);
    emit noticeUpdate();
}

std::pair<VULevel, VULevel> VUMeterWidget::levels() const
{
    std::lock_guard<std::mutex> lock(m_levelsMutex);
    // Both sides are copied under one lock, so a caller cannot get left and right from different
    // blocks.
    return {m_left, m_right};
}

void VUMeterWidget::resetLevels()
{
    {
        std::lock_guard<std::mutex> lock(m_levelsMutex);
        // The smoothing state has to go along with the displayed levels, or the next block would
        // carry on from the old values. The channel names stay.
        for (VUChannelState &s : m_channels) {
            s.rms = -60.0;
            s.peak = -60.0;
            s.peakHold = -60.0;
            s.holdCountdown = 0.0;
        }
        m_left = VULevel();
        m_right = VULevel();
    }
    update();
}

void VUMeterWidget::showConfigDialog()
{
    qDebug() << "Configuration dialog would open here";
}

void VUMeterWidget::updateView()
{
    update();
}

void VUMeterWidget::onAudioProcessingStarted()
{
    m_audioActive = true;
    qDebug() << "Audio processing started";
    update();
}

void VUMeterWidget::onAudioProcessingStopped()
{
    m_audioActive = false;
    qDebug() << "Audio processing stopped";
    update();
}

void VUMeterWidget::onAudioProcessingError(const QString &message)
{
    const QString text = QStringLiteral("Error in %1: %2").arg(QStringLiteral("AudioProcessor"), message);
    qWarning().noquote() << text;
    emit errorOccurred(text);
}

void VUMeterWidget::onContextMenuAction()
{
    // sender() is null when this is called directly rather than through a signal, and then nothing
    // happens.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) return;
    qDebug() << "Context menu action:" << action->text();
    // The action is recognised by its text, so the words here must match the labels given in
    // buildContextMenu().
    if (action->text().contains(QStringLiteral("Reset")))
        resetLevels();
    else if (action->text().contains(QStringLiteral("Configuration")))
        showConfigDialog();
}

void VUMeterWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Cycles solid, gradient, segmented and back to solid (0, 2, 1, 0); any other value also
        // returns to 0.
        const int next = m_config.barStyle == 0 ? 2 : m_config.barStyle == 2 ? 1 : 0;
        setBarStyle(next);
        qDebug() << "Bar style changed to:" << next;
    }
    QWidget::mousePressEvent(event);
}

void VUMeterWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painting works on a copy, so the level loop is not held up by the mutex while the bars are
    // drawn.
    const auto [left, right] = levels();
    m_painter->paint(painter, rect(), left, right, m_config);
}

void VUMeterWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

// The empty override opens no menu and leaves the event accepted, so it does not travel on to the
// parent widget; the menu itself is available through contextMenu().
void VUMeterWidget::contextMenuEvent(QContextMenuEvent *) {}
