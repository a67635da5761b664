#pragma once
// Work that must run to its end before the program may close, like the wait for the updater: while
// any of it is busy, a request to end the program (a stop signal) is kept and carried out once none
// is. The windows that do such work lock their own controls; the rest of the program goes on.

#include <functional>

class Busy_State {
public:
    Busy_State() = default;
    ~Busy_State();
    Busy_State(const Busy_State&) = delete;
    Busy_State& operator=(const Busy_State&) = delete;

    void Set_Busy(bool busy);
    bool Is_Busy() const { return Busy; }

    // Runs action now when nothing is busy; otherwise keeps it and runs it from the event loop
    // once nothing is (work that ends while other work starts at once keeps it waiting).
    static void When_Idle(std::function<void()> action);

private:
    bool Busy = false;
};
