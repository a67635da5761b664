/*
 * Keeps one count of busy objects shared by every Busy_State. Actions asked for while the count is
 * above zero wait in a list, and once the count falls to zero the event loop passes them back to
 * When_Idle.
 */
#include "common/Busy_State.h"

#include <QCoreApplication>
#include <QTimer>
#include <vector>

namespace {

int Busy_Count = 0;
std::vector<std::function<void()>> Kept_For_Idle;

} // namespace

Busy_State::~Busy_State()
{
    Set_Busy(false);
}

void Busy_State::Set_Busy(bool busy)
{
    if (busy == Busy)
        return;
    Busy = busy;
    if (busy) {
        ++Busy_Count;
        return;
    }
    if (--Busy_Count == 0 && !Kept_For_Idle.empty() && QCoreApplication::instance()) {
        // Not from here: the one whose work ends finishes it first.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            std::vector<std::function<void()>> kept;
            // The list is swapped out first, so an action kept again during this pass lands in a
            // fresh list and not in the one being walked.
            kept.swap(Kept_For_Idle);
            for (std::function<void()>& action : kept)
                When_Idle(std::move(action));
        });
    }
}

void Busy_State::When_Idle(std::function<void()> action)
{
    if (Busy_Count == 0)
        action();
    else
        Kept_For_Idle.push_back(std::move(action));
}
