#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <QWidget>

#include <memory>

class QCloseEvent;
class QMouseEvent;
class ViewGrabber;
class Webview2Widget;
class ZvElement;
class ZvWebElement;
struct Webview2WindowForm;

// The frameless window that shows the live page of one web element: the operator
// navigates there and sets the page area's size (W, H, within a resolution preset) and
// the page point shown at its top-left corner (X, Y); every change is written back to the
// element. Once the browser is ready its page area is handed to the element's capture
// threads through a ViewGrabber. The window cannot be closed by the operator: a close
// parks it beyond a screen edge, shown to Qt only (so its page keeps drawing and is
// captured) and never mapped, so that no window manager shows it or moves it back onto a
// screen. The web-view manager makes and ends it.
// It never keeps the program running once the main window has gone. GUI thread only.
class Webview2Window : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 400;
    static constexpr int kMaxWidth = 16384;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxHeight = 8192;
    static constexpr int kDefaultPreset = 5;

    explicit Webview2Window(const std::shared_ptr<ZvElement> &element, QWidget *parent = nullptr);
    ~Webview2Window() override;

    void moveToEdge();
    void moveToCenter();
    bool navigateTo(const QString &text);
    bool isParked() const { return m_parked; }

    // The resolution presets, widest first (equal widths keep their order).
    static QVector<QSize> sortedResolutionPresets();
    // Where the system's task bar lies on the screen under pos: the difference between the
    // screen and its available area, else a 40-pixel strip at the bottom.
    static QRect taskbarRect(const QPoint &pos);
    // The top-left corner of a parked window of that size, for task bar T, available area A
    // and the desktop of all screens D: just past the edge of D where the task bar lies,
    // along the corner of A next to it, so that nothing of the window is on any screen.
    static QPoint edgePosition(const QRect &taskbar, const QRect &available, const QRect &desktop,
                               const QSize &size);

    Webview2Widget *webWidget() const;
    ViewGrabber *grabber() const { return m_grabber; }
    std::shared_ptr<ZvElement> element() const;
    Webview2WindowForm &form() const { return *m_form; }

signals:
    void webViewChanged(std::shared_ptr<ZvElement> element);

public slots:
    void on_pushButton_back_clicked();
    void on_pushButton_front_clicked();
    void on_pushButton_refresh_clicked();
    void on_pushButton_go_clicked();
    void on_pushButton_close_clicked();
    void on_lineEdit_url_returnPressed();
    void on_comboBox_reslotion_currentIndexChanged(int index);
    void onNavigationRequested(const QUrl &url, bool *allow);
    void onUrlChanged(const QUrl &url);
    void onTitleChanged(const QString &title);
    void onLoadingStarted();
    void onLoadingFinished(bool success);
    void onXChanged();
    void onYChanged();
    void onWidthChanged();
    void onHeightChanged();
    void onApplyClicked();
    void checkWindowVisibility();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initControls();
    void loadInitialGeometry();
    void setTargetSize(int w, int h);
    void applyGeometry();
    void fitWindowToWebView();
    QSize targetSize() const;
    void updateNavigationButtons();
    void handOverCapture(QWidget *area);
    std::shared_ptr<ZvWebElement> web() const;

    Webview2WindowForm *m_form;
    bool m_parked = false;
    QTimer *m_visibilityTimer;
    int m_pendingX = 0, m_pendingY = 0, m_pendingW = 0, m_pendingH = 0;
    bool m_hasX = false, m_hasY = false, m_hasW = false, m_hasH = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    bool m_firstLoadDone = false;
    std::shared_ptr<ZvElement> m_element;
    ViewGrabber *m_grabber = nullptr;
};
