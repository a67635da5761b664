#pragma once
// Time as the program's rules see it: a millisecond count that only goes forward, and single-shot
// timers on the event loop. The rules that wait (the reachability test, the wait for the updater)
// take a Clock, so that tests can move the time by hand instead of waiting for it.

#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

class QObject;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed moment; never goes back.
    virtual qint64 Now_Ms() const = 0;
    // Runs action once, in the event loop of context's thread, when ms milliseconds have passed;
    // never once context is gone.
    virtual void Single_Shot(int ms, QObject& context, std::function<void()> action) = 0;
};

// The system's monotonic clock and Qt's timers.
class Qt_Clock : public Clock {
public:
    Qt_Clock() { Started.start(); }
    qint64 Now_Ms() const override { return Started.elapsed(); }
    void Single_Shot(int ms, QObject& context, std::function<void()> action) override;

private:
    QElapsedTimer Started;
};
