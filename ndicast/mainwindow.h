/*
 * Declares a main window that holds a ScreenSender and hands it out through a plain accessor. Two
 * slots take the same argument types as the sender's fpsUpdated and frameCountUpdated signals, so
 * measured rates can arrive here from the sending thread. The Qt widgets and project classes are
 * only forward-declared, which is enough for pointer members.
 */
#pragma once

#include <QMainWindow>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class ScreenSender;
class TitleBar;

// The sender's one frameless window: the screen to send, start and stop, and the frame
// rate the sender measures.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Null until m_sender is assigned. Callers need the header of ScreenSender to use the result.
    ScreenSender *sender() const { return m_sender; }
    static QString fpsLabelStyle(const QString &colour);
    // The colour of the frame-rate label for a measured rate.
    static QString fpsColour(double fps);

private slots:
    void onStartStopClicked();
    void onScreenChanged(int index);
    void onFpsUpdated(double fps);
    void onFrameCountUpdated(int frames);
    void updateUI();
    void onTitleBarCloseClicked();
    void onTitleBarMinimizeClicked();
    void onTitleBarMaximizeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createUi();
    void connectSignals();
    void populateScreens();
    void stopSending();
    void showStopped(const QString &status);
    void showFps(double fps);

    // These raw pointers free nothing themselves: each object needs a Qt parent or an explicit
    // delete.
    ScreenSender *m_sender = nullptr;
    TitleBar *m_titleBar = nullptr;
    QComboBox *m_screenCombo = nullptr;
    QPushButton *m_startStopButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_fpsLabel = nullptr;
    QLabel *m_screenCaption = nullptr;
    QLabel *m_fpsCaption = nullptr;
    QGroupBox *m_groupBox = nullptr;
    QWidget *m_contentWidget = nullptr;
    QTimer *m_timer = nullptr;
    bool m_changingScreen = false;
    bool m_showingSending = false;
};
