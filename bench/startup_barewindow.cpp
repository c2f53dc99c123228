// The reference of the start-up benchmark (startup.py): a bare Qt Widgets window, shown
// maximised as the program's main window is, that prints one line once the event loop
// runs after the show, as the program does.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setMinimumSize(1200, 700);
    window.showMaximized();
    QTimer::singleShot(0, [] {
        std::printf("bare window shown\n");
        std::fflush(stdout);
    });
    return app.exec();
}
