#include "common/Clock.h"

#include <QTimer>

void Qt_Clock::Single_Shot(int ms, QObject& context, std::function<void()> action)
{
    // Precise: the rules count milliseconds (a 10 ms pause, a 400 ms request).
    QTimer::singleShot(ms, Qt::PreciseTimer, &context, std::move(action));
}
