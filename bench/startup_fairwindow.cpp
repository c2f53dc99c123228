// The fair reference of the start-up benchmark (startup.py): what any program of this
// kind pays before its own work. Linked to the same libraries as the program (all of
// them loaded at start), with the shared OpenGL context made with the application, a
// frameless window over the screen's free area as the program's main window, holding
// one OpenGL widget; it prints one line once its first frame has been painted, where
// the program prints its own.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("fair window shown\n");
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Clears to black, as a canvas with nothing on it.
class Canvas : public QOpenGLWidget, protected QOpenGLFunctions
{
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    QMainWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setMinimumSize(1200, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.setCentralWidget(new Canvas);
    window.showMaximized();
    return app.exec();
}
