/*
 * Starts a program with posix_spawn, with no parameters and in the configurator's working folder,
 * and follows it by its pid. A program let go moves to Released, which is reaped only when the
 * next Start runs or the runner is destroyed. Start_Program drives any runner through start,
 * polling with a callback between polls, and time-out.
 */
#include "device/Program_Runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

Posix_Program_Runner::~Posix_Program_Runner()
{
    // Released programs that have ended are reaped; the rest are not waited for.
    Let_Go();
    Reap_Released();
}

bool Posix_Program_Runner::Start(const QString& program, QString* error)
{
    Let_Go();
    Reap_Released();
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
    return true;
}

bool Posix_Program_Runner::Is_Running()
{
    if (Pid < 0)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(Pid, &status, WNOHANG);
    if (r == 0)
        return true;
    if (r < 0 && errno == EINTR)
        return true;
    Pid = -1; // ended (or no longer ours to wait for)
    return false;
}

void Posix_Program_Runner::Let_Go()
{
    if (Pid >= 0)
        Released.push_back(Pid);
    // From here Is_Running reports false, even though the program may still run.
    Pid = -1;
}

void Posix_Program_Runner::Reap_Released()
{
    std::erase_if(Released, [](pid_t pid) {
        int status = 0;
        // Nonzero means reaped or no longer waitable; either way the pid leaves Released.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

Run_Outcome Start_Program(Program_Runner& runner, const QString& program, int timeout_ms,
                          const std::function<void(qint64)>& between_polls, QString* error)
{
    if (!runner.Start(program, error))
        return Run_Outcome::Not_Started;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool running = runner.Is_Running();
        const qint64 elapsed = clock.elapsed();
        // The same as elapsed >= timeout_ms: with 5000, 4999 ms still waits and 5000 ms times out;
        // a program found ended is reported Ended even past the deadline.
        if (running && elapsed > timeout_ms - 1) {
            runner.Let_Go();
            return Run_Outcome::Timed_Out;
        }
        if (between_polls)
            between_polls(elapsed);
        QThread::msleep(Updater_Poll_Ms);
        // between_polls and one sleep still run on the pass that saw the program end, before Ended
        // is returned.
        if (!running)
            return Run_Outcome::Ended;
    }
}
