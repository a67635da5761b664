// Time from process start to the main window shown and idle, beside a bare Qt application that
// shows one empty window, measured in the same run. Each sample starts a fresh process and stops
// the clock when the child reports that its event loop is idle.
//
//   Bench_Startup            runs the comparison and prints the figures
//   Bench_Startup --child F  (internal) starts the configurator on program folder F

#include "app/UFabricoreFirmWare.h"
#include "common/Message_Box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Silent_Boxes : public Message_Box {
public:
    void Error(const QString&) override {}
    void Warning(const QString&) override {}
    bool Ask_Yes_No(const QString&) override { return false; }
};

int Run_Child(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    Silent_Boxes boxes;
    TFFabricoreFirmWare window(folder, &boxes);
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
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    p.waitForFinished();
    return ms;
}

struct Figures {
    double Median;
    double Min;
};

Figures Summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front()};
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
