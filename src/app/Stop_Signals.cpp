#include "app/Stop_Signals.h"

#ifdef _WIN32

// Windows asks a program with windows to end through its windows, which close as their close box
// does; there are no signals to catch.
void Catch_Stop_Signals() {}

void On_Stop_Signals(QObject&, std::function<void()>) {}

#else

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int Stop_Pipe[2] = {-1, -1};

void On_Stop_Signal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(Stop_Pipe[1], &byte, 1);
}

} // namespace

void Catch_Stop_Signals()
{
    if (Stop_Pipe[0] < 0 && ::pipe2(Stop_Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = On_Stop_Signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void On_Stop_Signals(QObject& context, std::function<void()> stop)
{
    if (Stop_Pipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(Stop_Pipe[0], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context, [stop = std::move(stop)] {
        char byte = 0;
        while (::read(Stop_Pipe[0], &byte, 1) > 0) {
        }
        stop();
    });
}

#endif
