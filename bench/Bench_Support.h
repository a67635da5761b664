#pragma once
// What every benchmark program needs: the program's edges as main builds them, with message boxes
// that only count, and the summary of a series of timings (median and minimum).

#include "app/Version_Check.h"
#include "common/Clock.h"
#include "common/Identity.h"
#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "device/Icmp_Echo.h"
#include "device/Posix_Program_Runner.h"
#include "state/Edges.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// No box may open while measuring; any that would is counted and reported by the program.
class Counting_Boxes : public Message_Box {
public:
    void Error(const QString&) override { ++Shown; }
    void Warning(const QString&) override { ++Shown; }
    void Information(const QString&) override { ++Shown; }
    bool Ask_Yes_No(const QString&) override
    {
        ++Shown;
        return false;
    }
    int Shown = 0;
};

// The real edges of the program, but boxes that count; nothing measured reaches the network.
struct Bench_Edges {
    Counting_Boxes Boxes;
    System_Echo_Client Echo;
    Posix_Program_Runner Runner;
    Http_Version_Source Version{Maker_Host};
    Desktop_Url_Opener Urls;
    Qt_File_Chooser Chooser;
    Qt_Clock Time;
    Edges Edge{Boxes, Echo, Runner, Version, Urls, Chooser, Time};
};

struct Figures {
    double Median;
    double Min;
};

inline Figures Summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front()};
}

inline double Elapsed_Ms(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Runs run once to warm up, then repeats times, and prints median and minimum in microseconds.
inline void Report(const char* what, int repeats, const std::function<void()>& run)
{
    run();
    std::vector<double> us;
    us.reserve(static_cast<size_t>(repeats));
    QElapsedTimer clock;
    for (int i = 0; i < repeats; ++i) {
        clock.start();
        run();
        us.push_back(Elapsed_Ms(clock) * 1000.0);
    }
    const Figures f = Summarise(us);
    std::printf("%-52s median %10.2f us   min %10.2f us   (%d runs)\n", what, f.Median, f.Min,
                repeats);
}
