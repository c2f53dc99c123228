#pragma once

#include "app/programeditor/vumeterconfig.h"
#include "zvrender/foundation/workerthread.h"

#include <QFuture>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <mutex>
#include <optional>

class QMenu;
class VUMeterPainter;
struct QueuedMessage;

// A narrow stereo level meter fed by the sound that the real-time canvas plays: a loop
// of its own takes PCM blocks from the process's audio queue, measures them and asks
// the GUI thread to repaint.
//
// Threads: the level loop writes the channel states and displayed levels under
// m_levelsMutex; painting and resetting read or write them on the GUI thread under the
// same mutex. Lock order: the worker's own locks, then m_levelsMutex (never the other way).
class VUMeterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VUMeterWidget(QWidget *parent = nullptr);
    ~VUMeterWidget() override;

    QSize sizeHint() const override { return QSize(30, 400); }

    // Starts and stops the level loop; it also listens to the audio queue only meanwhile.
    void startProcessing();
    void stopProcessing();
    bool isProcessing() const { return m_loop.isRunning(); }

    // One block as the loop handles it, with the elapsed time since the previous block;
    // for the loop and for tests.
    void processFrame(const QueuedMessage &frame, double dtMs);
    void resetLevels();

    std::pair<VULevel, VULevel> levels() const;
    const VUMeterConfig &config() const { return m_config; }
    void setConfig(const VUMeterConfig &config);
    int barStyle() const { return m_config.barStyle; }
    VUMeterPainter *painter() const { return m_painter; }
    QMenu *contextMenu() const { return m_menu; }

signals:
    void levelsChanged(VULevel left, VULevel right);
    void peakDetected(double leftPeak, double rightPeak);
    void configChanged(VUMeterConfig config);
    void errorOccurred(QString message);
    void noticeUpdate();

public slots:
    void updateDisplay();
    void showConfigDialog();
    void updateView();
    void onAudioProcessingStarted();
    void onAudioProcessingStopped();
    void onAudioProcessingError(const QString &message);
    void onContextMenuAction();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The longest sleep of the level loop while the bars show silence; a block of sound
    // wakes it at once.
    static constexpr std::chrono::milliseconds kSilentWait{1000};

    bool showsSilence() const;
    void initializeComponents();
    void buildContextMenu();
    void setBarStyle(int style);

    VUMeterConfig m_config;
    VUMeterPainter *m_painter = nullptr;
    QTimer m_updateTimer;
    QMenu *m_menu = nullptr;
    bool m_audioActive = false;

    mutable std::mutex m_levelsMutex;
    std::array<VUChannelState, 2> m_channels;
    VULevel m_left;
    VULevel m_right;
    // The levels show silence already: another silent pass asks for no repaint, and the
    // loop sleeps until sound comes.
    bool m_silent = false;
    // The loop's clock: steady, so a wall-clock step cannot make the smoothing explode.
    std::optional<std::chrono::steady_clock::time_point> m_lastFrame;

    WorkerThread<> m_loop{"VU meter"};
};
