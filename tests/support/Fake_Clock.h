#pragma once
// A clock that moves only when the test moves it. Timers fire in the order they fall due, each
// with the clock set to its own due time, on the thread that moves the clock. Pass moves the time
// from any thread without firing anything: a stand-in edge that "takes" some time (an echo request
// that waits for its time-out) passes it on its worker thread.

#include "common/Clock.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <vector>

class Fake_Clock : public Clock {
public:
    qint64 Now_Ms() const override { return Now.load(); }
    void Single_Shot(int ms, QObject& context, std::function<void()> action) override
    {
        Pending.push_back(
            {Now.load() + ms, Sequence++, QPointer<QObject>(&context), std::move(action)});
    }

    // Moves the time by ms, firing every timer that falls due on the way.
    void Advance(qint64 ms)
    {
        const qint64 until = Now.load() + ms;
        while (Fire_Next(until)) {
        }
        Now = std::max(Now.load(), until);
    }
    // Moves the time to the next timer and fires it; false when none waits.
    bool Advance_To_Next()
    {
        Drop_Gone();
        if (Pending.empty())
            return false;
        return Fire_Next(Earliest()->Due);
    }
    void Pass(qint64 ms) { Now += ms; }
    // Timers that wait and whose context is still there.
    int Waiting()
    {
        Drop_Gone();
        return static_cast<int>(Pending.size());
    }

private:
    struct Timer {
        qint64 Due;
        quint64 Order;
        QPointer<QObject> Context;
        std::function<void()> Action;
    };

    void Drop_Gone()
    {
        std::erase_if(Pending, [](const Timer& t) { return t.Context.isNull(); });
    }
    std::vector<Timer>::iterator Earliest()
    {
        return std::min_element(Pending.begin(), Pending.end(), [](const Timer& a, const Timer& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
    }
    // Fires the earliest timer due by until; false when there is none.
    bool Fire_Next(qint64 until)
    {
        Drop_Gone();
        if (Pending.empty())
            return false;
        const auto next = Earliest();
        if (next->Due > until)
            return false;
        Timer timer = std::move(*next);
        Pending.erase(next);
        Now = std::max(Now.load(), timer.Due);
        if (timer.Context)
            timer.Action();
        return true;
    }

    std::atomic<qint64> Now{1000};
    quint64 Sequence = 0;
    std::vector<Timer> Pending;
};
