/*
 * Shows the sender's window: the user picks a screen, starts or stops a ScreenSender and watches
 * its frame rate. Clicks go to the sender directly, while a timer polls it and brings the label,
 * colour and status into line, also when sending ended without a click. m_showingSending holds
 * what the widgets show, as opposed to what the sender does, and the difference between the two is
 * how such an end is noticed. The window has no system frame, so TitleBar supplies the buttons and
 * paintEvent the background and border.
 */
#include "mainwindow.h"

#include "ndiruntime.h"
#include "screensender.h"
#include "titlebar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *kGroupStyle =
    "QGroupBox { border: 1px solid #4A5A6A; border-radius: 10px; margin-top: 10px; padding-top: 10px;"
    " background: rgba(35, 45, 60, 200); }"
    "QGroupBox::title { subcontrol-origin: margin; left: 20px; padding: 0 10px; color: #B0C0D0;"
    " font-weight: bold; font-size: 14px; }";
const char *kCaptionStyle = "color: #E0E0E0; font-size: 14px; font-weight: 500;";
const char *kComboStyle =
    "QComboBox { border: 1px solid #4A5A6A; border-radius: 5px; padding: 5px; min-width: 200px;"
    " background: #2A3A4A; color: #E0E0E0; selection-background-color: #3A5F8F; selection-color: white; }"
    "QComboBox:hover { border-color: #5A6A7A; background: #3A4A5A; }"
    "QComboBox::drop-down { border: none; width: 20px; }"
    "QComboBox::down-arrow { width: 0; height: 0; border-left: 5px solid transparent;"
    " border-right: 5px solid transparent; border-top: 5px solid #B0C0D0; }"
    "QComboBox::down-arrow:on { border-top: none; border-bottom: 5px solid #B0C0D0; }"
    "QComboBox QAbstractItemView { border: 1px solid #4A5A6A; border-radius: 5px; background: #2A3A4A;"
    " color: #E0E0E0; outline: none; min-height: 60px; max-height: 300px; }"
    "QComboBox QAbstractItemView::item { min-height: 25px; padding: 5px; border-radius: 3px; }"
    "QComboBox QAbstractItemView::item:hover { background: #3A4A5A; }"
    "QComboBox QAbstractItemView::item:selected { background: #3A5F8F; color: white; }"
    "QComboBox:disabled { background: #1A2A3A; color: #6A7A8A; border-color: #3A4A5A; }";
const char *kStartStyle =
    "QPushButton { background: #3A5F8F; border: 1px solid #4A6F9F; color: white; font-weight: bold;"
    " font-size: 16px; padding: 12px 32px; text-align: center; border-radius: 8px; margin: 4px 2px; }"
    "QPushButton:hover { background: #4A6F9F; border-color: #5A7FAF; }"
    "QPushButton:pressed { background: #2A4F7F; border-color: #3A5F8F; }"
    "QPushButton:disabled { background: #2A3A4A; color: #6A7A8A; border-color: #3A4A5A; }";
const char *kStopStyle =
    "QPushButton { background: #8B3A3A; border: 1px solid #9B4A4A; color: white; font-weight: bold;"
    " font-size: 16px; padding: 12px 32px; text-align: center; border-radius: 8px; margin: 4px 2px; }"
    "QPushButton:hover { background: #9B4A4A; border-color: #AB5A5A; }"
    "QPushButton:pressed { background: #7B2A2A; border-color: #8B3A3A; }";
const char *kStatusStyle = "color: #B0C0D0; font-size: 12px; font-style: italic; padding: 5px;"
                           " background: rgba(58, 95, 143, 0.2); border-radius: 3px;";

} // namespace

// The order matters: createUi puts m_titleBar into its layout, connectSignals needs the widgets
// that createUi makes, and the timer's updateUI uses the sender and the labels. populateScreens
// comes last and already triggers onScreenChanged, which does nothing while the sender is idle.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent, Qt::FramelessWindowHint)
{
    m_sender = new ScreenSender(this);
    setWindowTitle(tr("Velamor NDI Sender"));
    resize(500, 400);
    setMinimumSize(400, 350);
    if (!NdiRuntime::initialize())
        QMessageBox::critical(this, tr("NDI Error"), NdiRuntime::lastError(), QMessageBox::Ok);
    m_titleBar = new TitleBar(this, this);
    m_titleBar->setVersionText("v1.0.0");
    createUi();
    connectSignals();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::updateUI);
    // Ten updates a second, so a stop or a capture failure shows up within about 100 ms.
    m_timer->start(100);
    populateScreens();
}

// The sender is a child object and is destroyed after this body has run, so it has to be stopped
// here, before the NDI runtime is shut down. The labels that stopSending changes still exist at
// this point.
MainWindow::~MainWindow()
{
    stopSending();
    NdiRuntime::cleanup();
}

// Derives background and border from the text colour: "#2196F3" gives rgba(33, 150, 243, ...) with
// 0.15 for the fill and 0.4 for the edge. A single arg call fills both places of the same number.
QString MainWindow::fpsLabelStyle(const QString &colour)
{
    const QColor c(colour);
    return QString("color: %1; font-size: 16px; font-weight: bold; padding: 5px;"
                   " background: rgba(%2, %3, %4, 0.15); border: 1px solid rgba(%2, %3, %4, 0.4);"
                   " border-radius: 5px;")
        .arg(colour)
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

// The limits belong to the upper band: 15 is already orange and 25 already green. The unrounded
// rate is compared, so 24.6 is shown as "25" but still in orange.
QString MainWindow::fpsColour(double fps)
{
    if (fps < 15) return "#FF6B6B";
    if (fps < 25) return "#FFA726";
    return "#66BB6A";
}

void MainWindow::createUi()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    // No margins here, so the title bar reaches the window's edges; the content below brings its
    // own margin of 20.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_titleBar);

    m_contentWidget = new QWidget(central);
    m_contentWidget->setObjectName("contentWidget");
    // The selector names this one widget, so the rule does not pass to the controls inside it.
    // Being transparent, it lets the gradient from paintEvent show through.
    m_contentWidget->setStyleSheet("#contentWidget {    background-color: transparent;    border: none;}");
    auto *content = new QVBoxLayout(m_contentWidget);
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(20);
    outer->addWidget(m_contentWidget);

    m_groupBox = new QGroupBox(tr("Screen Capture Settings"), m_contentWidget);
    m_groupBox->setStyleSheet(kGroupStyle);
    auto *group = new QVBoxLayout(m_groupBox);

    auto *screenRow = new QHBoxLayout;
    m_screenCaption = new QLabel(tr("Select Screen:"), m_groupBox);
    m_screenCaption->setMinimumWidth(80);
    m_screenCaption->setStyleSheet(kCaptionStyle);
    m_screenCombo = new QComboBox(m_groupBox);
    m_screenCombo->setStyleSheet(kComboStyle);
    screenRow->addWidget(m_screenCaption);
    screenRow->addWidget(m_screenCombo);
    screenRow->addStretch();
    group->addLayout(screenRow);
    group->addSpacing(10);

    auto *fpsRow = new QHBoxLayout;
    m_fpsCaption = new QLabel(tr("Current FPS:"), m_groupBox);
    m_fpsCaption->setMinimumWidth(80);
    m_fpsCaption->setStyleSheet(kCaptionStyle);
    m_fpsLabel = new QLabel("0 " + tr("FPS"), m_groupBox);
    m_fpsLabel->setAlignment(Qt::AlignCenter);
    m_fpsLabel->setMinimumWidth(100);
    m_fpsLabel->setStyleSheet(fpsLabelStyle("#2196F3"));
    fpsRow->addWidget(m_fpsCaption);
    fpsRow->addWidget(m_fpsLabel);
    fpsRow->addStretch();
    group->addLayout(fpsRow);
    group->addSpacing(20);

    m_startStopButton = new QPushButton(tr("Start Sending"), m_groupBox);
    m_startStopButton->setObjectName("startStopButton");
    m_startStopButton->setMinimumHeight(40);
    m_startStopButton->setStyleSheet(kStartStyle);
    group->addWidget(m_startStopButton);
    group->addSpacing(10);

    m_statusLabel = new QLabel(tr("Status: Ready"), m_groupBox);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setStyleSheet(kStatusStyle);
    group->addWidget(m_statusLabel);

    content->addWidget(m_groupBox);
    content->addStretch();
    setCentralWidget(central);
}

void MainWindow::connectSignals()
{
    connect(m_startStopButton, &QPushButton::clicked, this, &MainWindow::onStartStopClicked);
    // QOverload picks the int version, since in Qt 5 the signal also exists with a QString.
    connect(m_screenCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::onScreenChanged);
    connect(m_sender, &ScreenSender::fpsUpdated, this, &MainWindow::onFpsUpdated);
    connect(m_sender, &ScreenSender::frameCountUpdated, this, &MainWindow::onFrameCountUpdated);
    connect(m_titleBar, &TitleBar::closeClicked, this, &MainWindow::onTitleBarCloseClicked);
    connect(m_titleBar, &TitleBar::minimizeClicked, this, &MainWindow::onTitleBarMinimizeClicked);
    connect(m_titleBar, &TitleBar::maximizeClicked, this, &MainWindow::onTitleBarMaximizeClicked);
}

void MainWindow::populateScreens()
{
    m_screenCombo->clear();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect geometry = screens.at(i)->geometry();
        // The text counts from 1 and the item data from 0: "Screen 1 - 1920x1080" carries 0. The
        // data is what goes to the sender.
        m_screenCombo->addItem(tr("Screen %1 - %2x%3").arg(i + 1).arg(geometry.width()).arg(geometry.height()), i);
    }
    if (m_screenCombo->count() > 0) m_screenCombo->setCurrentIndex(0);
}

// The sender's state decides between start and stop, not the button's text. The tool's main() also
// calls this slot by its name as a string, so a rename would still compile and then fail at run
// time.
void MainWindow::onStartStopClicked()
{
    if (m_sender->isSending()) {
        stopSending();
        return;
    }
    // With an empty list currentData() is invalid and toInt() makes it 0.
    m_sender->setScreenIndex(m_screenCombo->currentData().toInt());
    m_sender->startSending();
    // A start that failed is shown as such, not as sending.
    if (!m_sender->isSending()) {
        showStopped(tr("Status: Stopped"));
        return;
    }
    // Set after the start is confirmed; from here on updateUI takes an idle sender as one that
    // stopped on its own.
    m_showingSending = true;
    m_startStopButton->setText(tr("Stop Sending"));
    m_statusLabel->setText(tr("Status: Sending screen..."));
    m_startStopButton->setStyleSheet(kStopStyle);
}

// Shared by a stop on request, a failed start and a sender that ended by itself, so the button,
// status and flag change together.
void MainWindow::showStopped(const QString &status)
{
    m_showingSending = false;
    m_startStopButton->setText(tr("Start Sending"));
    m_statusLabel->setText(status);
    m_startStopButton->setStyleSheet(kStartStyle);
}

void MainWindow::stopSending()
{
    // Lets closeEvent and the destructor both call this: the second call finds the sender idle and
    // returns.
    if (!m_sender->isSending()) return;
    m_sender->stopSending();
    showStopped(tr("Status: Stopped"));
}

// An idle sender needs nothing here, as onStartStopClicked reads the selection when it starts. A
// running one is stopped and started again on the new screen; the button is left as it is, and if
// the restart fails, the next updateUI shows the stop. The flag keeps a nested change from
// restarting the sender twice.
void MainWindow::onScreenChanged(int)
{
    if (m_changingScreen) return;
    m_changingScreen = true;
    if (m_sender->isSending()) {
        m_sender->stopSending();
        // This blocks the GUI thread, so updateUI cannot run between stop and start and briefly
        // show the window as stopped.
        QThread::msleep(50);
        m_sender->setScreenIndex(m_screenCombo->currentData().toInt());
        m_sender->startSending();
    }
    m_changingScreen = false;
}

void MainWindow::showFps(double fps)
{
    m_fpsLabel->setText(QString::number(fps, 'f', 0) + " " + tr("FPS"));
}

void MainWindow::onFpsUpdated(double fps)
{
    // Changes the number alone; the colour follows with the next updateUI.
    showFps(fps);
}

void MainWindow::onFrameCountUpdated(int) {}

void MainWindow::updateUI()
{
    if (m_sender->isSending()) {
        const double fps = m_sender->currentFps();
        showFps(fps);
        m_fpsLabel->setStyleSheet(fpsLabelStyle(fpsColour(fps)));
        // Written anew on each tick, so the message returns to normal by itself once capturing
        // works again.
        m_statusLabel->setText(m_sender->isCaptureFailing() ? tr("Status: Screen capture failed")
                                                            : tr("Status: Sending screen..."));
    } else if (m_showingSending) {
        // The sender stopped on its own (its NDI source could not be made).
        showStopped(tr("Status: Stopped"));
    }
}

void MainWindow::onTitleBarCloseClicked()
{
    // Goes through closeEvent, which stops the sending.
    close();
}

void MainWindow::onTitleBarMinimizeClicked()
{
    showMinimized();
}

void MainWindow::onTitleBarMaximizeClicked()
{
    isMaximized() ? showNormal() : showMaximized();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(30, 40, 55));
    gradient.setColorAt(0.5, QColor(25, 35, 50));
    gradient.setColorAt(1, QColor(20, 30, 45));
    painter.fillRect(rect(), gradient);
    painter.setPen(QPen(QColor(50, 70, 90), 2));
    // The pen is 2 wide and centred on the line, so the rectangle is drawn 1 further in; otherwise
    // the outer half would be cut off.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 10, 10);
    painter.setPen(QPen(QColor(40, 60, 80, 30), 1));
    // Faint circles near the bottom right corner, placed from the current size: in a window of 500
    // x 400 the first starts at (450, 350) and is 30 wide, the last at (410, 310) and is 50 wide.
    const int sides[] = {30, 40, 50};
    const int offsets[] = {50, 70, 90};
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(width() - offsets[i], height() - offsets[i], sides[i], sides[i]);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing hides the window, which main() deletes after the event loop has ended, so sending is
    // stopped here and not left to the destructor.
    stopSending();
    event->accept();
}
