#pragma once
// Runs an update sequence to its end on a fake clock: while an echo request is out its answer is
// awaited (it comes from the sequence's worker thread, at once with the stand-in echo client);
// otherwise the clock jumps to the next timer. False when the sequence has not ended after
// limit_ms of real time.

#include "Fake_Clock.h"
#include "device/Update_Sequence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

inline bool Run_Sequence(const Update_Sequence& sequence, Fake_Clock& clock, int limit_ms = 20000)
{
    QElapsedTimer real;
    real.start();
    while (sequence.Is_Busy() && real.elapsed() < limit_ms) {
        if (sequence.Current() != Update_Sequence::Step::Echo_Request && clock.Advance_To_Next())
            continue;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (sequence.Is_Busy() && sequence.Current() == Update_Sequence::Step::Echo_Request)
            QThread::msleep(1);
    }
    return !sequence.Is_Busy();
}
