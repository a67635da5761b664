// Time from process start to the main window shown and idle, beside a bare Qt application that
// shows one empty window, measured in the same run. Each sample starts a fresh process and stops
// the clock when the child reports that its event loop is idle.
//
//   Bench_Startup            runs the comparison and prints the figures
//   Bench_Startup --child F  (internal) starts the configurator on program folder F

#include "Bench_Support.h"
#include "app/UFabricoreFirmWare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Run_Child(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    Bench_Edges edges;
    TFFabricoreFirmWare window(folder, edges.Edge);
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::puts("idle");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

// Milliseconds from starting program to its "idle" line.
double Sample(const QString& program, const QStringList& args)
{
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    p.waitForStarted();
    while (!p.canReadLine() && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(5000);
    const double ms = Elapsed_Ms(clock);
    p.waitForFinished();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return Run_Child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication core(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + "/Bare_Window";
    QTemporaryDir folder;
    constexpr int Runs = 15;
    std::vector<double> main_ms;
    std::vector<double> bare_ms;
    Sample(self, {"--child", folder.path()}); // warm the file cache for both
    Sample(bare, {});
    for (int i = 0; i < Runs; ++i) {
        main_ms.push_back(Sample(self, {"--child", folder.path()}));
        bare_ms.push_back(Sample(bare, {}));
    }
    const Figures m = Summarise(main_ms);
    const Figures b = Summarise(bare_ms);
    std::printf("start-up to idle main window: median %.1f ms, min %.1f ms (%d runs)\n", m.Median,
                m.Min, Runs);
    std::printf("bare Qt window:                median %.1f ms, min %.1f ms\n", b.Median, b.Min);
    std::printf("ratio (median): %.2f\n", m.Median / b.Median);
    return 0;
}
