// The yardstick of the start-up figure: a bare Qt application showing one empty window. Prints
// "idle" once the window is shown and the event loop has nothing left to do, then quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 396);
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::puts("idle");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
