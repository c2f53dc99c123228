#pragma once

#include <QButtonGroup>
#include <QWidget>

#include <memory>

class D3DMainWidget;
class QGroupBox;
class QPushButton;
class QScrollBar;
class QSlider;
class QStackedWidget;
class VUMeterWidget;
class ZoneCommandSink;
class ZvScheme;
class mediaLibraryWidget;

// The "Program editor" dock panel: the real-time canvas (what the outputs show) and the
// pre-compilation canvas on two pages, each with its transport, view and lock buttons;
// the real-time page also has the VU meter and the project volume. The two mode buttons
// switch the page and the process-wide canvas type together. Edits go to the open
// project first; what a peer must follow is also sent as a command. GUI thread only.
class programEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit programEditorWidget(QWidget *parent = nullptr);
    ~programEditorWidget() override;

    // The form's canvases; the main window hands them back with setCanvases.
    D3DMainWidget *realCanvas() const { return widget_real; }
    D3DMainWidget *preCanvas() const { return widget_pre; }
    void setCanvases(D3DMainWidget *real, D3DMainWidget *pre);
    void setMediaLibrary(mediaLibraryWidget *library);
    // Where commands go: the program's command client unless replaced (tests).
    void setCommandSink(ZoneCommandSink &sink);
    // The project the panel plays and edits (not owned); the opener hands each project
    // that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }

    void initData(bool styleOnly);
    void updateStyle();
    void translateUi();
    // 0 real-time, 1 pre-compilation: page, mode buttons and the current canvas type.
    void setMode(int mode);
    void applySceneVolume(int volume, bool mute, bool fromPeer);

    // Drawing of both canvases stops before the open project changes and starts again
    // once the new one is current. A canvas that was never shown starts on its first show.
    void stopCanvases();
    void startCanvases();

    VUMeterWidget *vuMeter() const { return vumeter; }
    QPushButton *button(const char *objectName) const;
    QSlider *volumeSlider() const { return horizontalSlider_sceneVolume; }
    QStackedWidget *pages() const { return stackedWidget; }

public slots:
    void on_prewindow_init_finished();

private:
    void buildForm();
    QWidget *buildRealPage();
    QWidget *buildPrePage();
    QPushButton *toolButton(QWidget *parent, const char *name, const char *icon);
    void connectCanvas(D3DMainWidget *canvas, QScrollBar *vertical, QScrollBar *horizontal);
    void reloadScrollBars(D3DMainWidget *canvas);
    void applyCanvasState();
    void sendScenceAction(const std::wstring &guid, int action, int type);
    void sendLockAll(int type, bool lock);
    void sendVolume(int volume, bool mute);
    void playScene(int type, int action);
    void toggleHide(D3DMainWidget *canvas, QPushButton *button);
    void toggleFit(D3DMainWidget *canvas, QPushButton *button);
    void collapseModeBar(bool collapse);
    // Shows the canvas of the page and starts its drawing the first time.
    void showPage(int index);

    bool m_modeBarCollapsed = false;
    D3DMainWidget *m_realCanvas = nullptr;
    D3DMainWidget *m_preCanvas = nullptr;
    mediaLibraryWidget *m_mediaLibrary = nullptr;
    QButtonGroup m_realPlayGroup;
    QButtonGroup m_prePlayGroup;
    ZoneCommandSink *m_sink;
    std::weak_ptr<ZvScheme> m_scheme;

    QGroupBox *groupBox = nullptr;
    QWidget *widget_RNP = nullptr;
    QPushButton *pushButton_real = nullptr;
    QPushButton *pushButton_pre = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    D3DMainWidget *widget_real = nullptr;
    D3DMainWidget *widget_pre = nullptr;
    QScrollBar *verticalScrollBar_real = nullptr;
    QScrollBar *horizontalScrollBar_real = nullptr;
    QScrollBar *verticalScrollBar_pre = nullptr;
    QScrollBar *horizontalScrollBar_pre = nullptr;
    QSlider *horizontalSlider_sceneVolume = nullptr;
    VUMeterWidget *vumeter = nullptr;
    QWidget *widget = nullptr; // the pre-compilation transport row
};
