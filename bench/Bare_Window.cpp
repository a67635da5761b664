// The yardstick of the start-up figure: a bare Qt application showing one empty window. Prints
// "idle" and its peak resident memory in KiB once the window is shown and the event loop has
// nothing left to do, then quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 396);
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("idle %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
