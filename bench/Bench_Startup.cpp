// Time from process start to the main window shown and idle, and the peak resident memory then,
// beside a bare Qt application that shows one empty window, measured in the same run. Each
// sample starts a fresh process and stops the clock when the child reports that its event loop
// is idle; the child reports its own peak memory on the same line. The comparison runs offscreen
// and, when a display is there (DISPLAY), again under X11: `xvfb-run -a Bench_Startup` gives it
// one on a machine without.
//
//   Bench_Startup            runs the comparison and prints the figures
//   Bench_Startup --child F  (internal) starts the configurator on program folder F

#include "Bench_Support.h"
#include "app/UFabricoreFirmWare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

int Run_Child(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    Bench_Edges edges;
    TFFabricoreFirmWare window(folder, edges.Edge);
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

struct Sample_Figures {
    double Ms = 0;      // from starting the program to its "idle" line
    double Peak_Mb = 0; // its peak resident memory then
};

Sample_Figures Sample(const QString& program, const QStringList& args, const QString& platform)
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    p.waitForStarted();
    while (!p.canReadLine() && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(5000);
    Sample_Figures f;
    f.Ms = Elapsed_Ms(clock);
    const QList<QByteArray> line = p.readLine().trimmed().split(' ');
    if (line.size() == 2 && line[0] == "idle")
        f.Peak_Mb = line[1].toDouble() / 1024.0;
    else
        std::fprintf(stderr, "%s did not report its idle state\n", qPrintable(program));
    p.waitForFinished();
    return f;
}

void Compare(const QString& platform, const QString& self, const QString& bare,
             const QString& folder)
{
    constexpr int Runs = 15;
    std::vector<double> main_ms;
    std::vector<double> bare_ms;
    std::vector<double> main_mb;
    std::vector<double> bare_mb;
    Sample(self, {"--child", folder}, platform); // warm the file cache for both
    Sample(bare, {}, platform);
    for (int i = 0; i < Runs; ++i) {
        const Sample_Figures m = Sample(self, {"--child", folder}, platform);
        const Sample_Figures b = Sample(bare, {}, platform);
        main_ms.push_back(m.Ms);
        main_mb.push_back(m.Peak_Mb);
        bare_ms.push_back(b.Ms);
        bare_mb.push_back(b.Peak_Mb);
    }
    const Figures m = Summarise(main_ms);
    const Figures b = Summarise(bare_ms);
    const Figures m_mb = Summarise(main_mb);
    const Figures b_mb = Summarise(bare_mb);
    std::printf("-- %s (%d runs)\n", qPrintable(platform), Runs);
    std::printf(
        "start-up to idle main window: median %6.1f ms, min %6.1f ms, peak memory %5.1f MB\n",
        m.Median, m.Min, m_mb.Median);
    std::printf(
        "bare Qt window:               median %6.1f ms, min %6.1f ms, peak memory %5.1f MB\n",
        b.Median, b.Min, b_mb.Median);
    std::printf("ratio (median): time %.2f, peak memory %.2f\n", m.Median / b.Median,
                m_mb.Median / b_mb.Median);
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
    Compare(QStringLiteral("offscreen"), self, bare, folder.path());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::printf("-- xcb: no display (DISPLAY is not set; xvfb-run -a gives one)\n");
    else
        Compare(QStringLiteral("xcb"), self, bare, folder.path());
    return 0;
}
