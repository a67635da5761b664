#include "device/Posix_Program_Runner.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int Reap_Interval_Ms = 50;

enum class Wait_State { Running, Ended, Gone };

// Looks once, without blocking, whether pid has ended; an ended process is reaped.
Wait_State Look(pid_t pid, Program_Exit* exit)
{
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR))
        return Wait_State::Running;
    if (r != pid)
        return Wait_State::Gone; // no longer ours to wait for
    if (exit)
        *exit = WIFSIGNALED(status) ? Program_Exit{true, WTERMSIG(status)}
                                    : Program_Exit{false, WEXITSTATUS(status)};
    return Wait_State::Ended;
}

} // namespace

Posix_Program_Runner::Posix_Program_Runner()
{
    Reaper.setInterval(Reap_Interval_Ms);
    QObject::connect(&Reaper, &QTimer::timeout, [this] { Reap(); });
}

Posix_Program_Runner::~Posix_Program_Runner()
{
    // Whatever still runs is left to the system once the configurator ends.
    Reap();
}

bool Posix_Program_Runner::Start(const QString& program, QString* error)
{
    if (Is_Running()) {
        Earlier.push_back(Pid);
        Reaper.start();
    }
    const QByteArray path = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(result));
        return false;
    }
    Pid = pid;
    Exit = {};
    return true;
}

bool Posix_Program_Runner::Is_Running()
{
    if (Pid < 0)
        return false;
    if (Look(Pid, &Exit) == Wait_State::Running)
        return true;
    Pid = -1;
    return false;
}

void Posix_Program_Runner::Let_Go()
{
    if (Pid >= 0)
        Reaper.start();
}

void Posix_Program_Runner::Reap()
{
    std::erase_if(Earlier, [](pid_t pid) { return Look(pid, nullptr) != Wait_State::Running; });
    if (!Is_Running() && Earlier.empty())
        Reaper.stop();
}
