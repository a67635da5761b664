/*
 * Starts the updater with posix_spawn, directly or through Wine as Plan_Launch decides, and
 * follows it by its pid with non-blocking waitpid calls. A program that is let go, or replaced by
 * a newer start, is reaped by a 50 ms timer once it ends, so none stays a zombie. Run_To_End
 * instead runs a helper to its end with its output on a pipe, reading until the pipe closes or a
 * deadline passes, then kills it if needed and waits for it.
 */
#include "device/Posix_Program_Runner.h"

#include "device/Program_Kind.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How often the Reaper timer runs Reap while a let-go or replaced program remains.
constexpr int Reap_Interval_Ms = 50;

enum class Wait_State { Running, Ended, Gone };

// Looks once, without blocking, whether pid has ended; an ended process is reaped.
Wait_State Look(pid_t pid, Program_Exit* exit)
{
    int status = 0;
    // An EINTR counts as still running, so a later look tries again; any other result that is not
    // pid, such as the error for a process already reaped, is Gone and leaves exit untouched.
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
    // The timer is started only by Start and Let_Go, and Reap stops it once nothing is left to
    // wait for.
    QObject::connect(&Reaper, &QTimer::timeout, [this] { Reap(); });
}

Posix_Program_Runner::~Posix_Program_Runner()
{
    // Whatever still runs is left to the system once the configurator ends.
    Reap();
}

bool Posix_Program_Runner::Start(const QString& program, Start_Failure* failure)
{
    // A program still running when another starts is no longer waited for: its pid moves to
    // Earlier so the timer reaps it when it ends, and Pid is taken by the new one.
    if (Is_Running()) {
        Earlier.push_back(Pid);
        Reaper.start();
    }
    const Program_Kind kind = Kind_Of_Program(program);
    // Wine is looked for only for a Windows program; a wine set by Use_Wine, even an empty one, is
    // used instead of searching PATH.
    const QString wine = kind != Program_Kind::Windows ? QString()
                         : Wine                        ? *Wine
                                                       : Find_Wine(qgetenv("PATH"));
    const Program_Launch launch = Plan_Launch(program, kind, Windows_System, wine);
    if (launch.How == Program_Launch::Way::Needs_Wine) {
        if (failure)
            *failure = {{}, true};
        return false;
    }
    // These QByteArrays own the bytes that argv points into, so they must outlive the posix_spawn
    // call; argv ends with the null that posix_spawn expects.
    std::vector<QByteArray> argument_bytes{QFile::encodeName(launch.Program)};
    for (const QString& argument : launch.Arguments)
        argument_bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    argv.reserve(argument_bytes.size() + 1);
    for (QByteArray& argument : argument_bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(launch.Folder);
    // Only a launch through Wine names a folder; otherwise the child keeps the configurator's
    // working folder.
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        // posix_spawn returns its error number instead of setting errno.
        if (failure)
            *failure = {QString::fromLocal8Bit(strerror(result)), false};
        return false;
    }
    Pid = pid;
    // Cleared so that Last_Exit does not report how the previous program ended.
    Exit = {};
    return true;
}

bool Posix_Program_Runner::Is_Running()
{
    if (Pid < 0)
        return false;
    // Look reaps an ended program and records its exit in Exit; a Gone program leaves Exit as
    // Start cleared it.
    if (Look(Pid, &Exit) == Wait_State::Running)
        return true;
    Pid = -1;
    return false;
}

void Posix_Program_Runner::Let_Go()
{
    // Pid is kept, so Is_Running still reports the program; the timer's Reap calls Is_Running,
    // which reaps the program once it ends.
    if (Pid >= 0)
        Reaper.start();
}

void Posix_Program_Runner::Reap()
{
    // Drops each earlier program that has ended, and so was reaped by Look, or that can no longer
    // be waited for.
    std::erase_if(Earlier, [](pid_t pid) { return Look(pid, nullptr) != Wait_State::Running; });
    if (!Is_Running() && Earlier.empty())
        Reaper.stop();
}

Program_Output Run_To_End(const QString& program, const QStringList& arguments,
                          const QStringList& environment, int timeout_ms)
{
    Program_Output out;
    // The command line and the environment as the system takes them.
    std::vector<QByteArray> argument_bytes{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argument_bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(argument_bytes.size() + 1);
    for (QByteArray& argument : argument_bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variable_bytes;
    for (const QString& variable : environment)
        variable_bytes.push_back(variable.toLocal8Bit());
    std::vector<char*> envp;
    envp.reserve(variable_bytes.size() + 1);
    for (QByteArray& variable : variable_bytes)
        envp.push_back(variable.data());
    // Inherited variables are added after the given ones unless one of those sets the same name:
    // with environment {"LC_ALL=C"}, the inherited "LC_ALL=en_US.UTF-8" has the name "LC_ALL=",
    // which "LC_ALL=C" starts with, so it is dropped.
    for (char** inherited = environ; *inherited; ++inherited) {
        const char* equals = std::strchr(*inherited, '=');
        // An inherited entry without '=' gets an empty name and is always kept.
        const QByteArray name(*inherited, equals ? equals - *inherited + 1 : 0);
        if (std::none_of(variable_bytes.begin(), variable_bytes.end(), [&](const QByteArray& set) {
                return !name.isEmpty() && set.startsWith(name);
            }))
            envp.push_back(*inherited);
    }
    envp.push_back(nullptr);

    int pipe_fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 copies on stdout and stderr are
    // not close-on-exec, so the child holds the write end only as those two.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        out.Error = QString::fromLocal8Bit(strerror(errno));
        return out;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        ::close(pipe_fds[0]);
        out.Error = QString::fromLocal8Bit(strerror(spawned));
        return out;
    }
    out.Started = true;

    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
        // duration_cast truncates, so less than a millisecond left counts as the deadline reached.
        if (left.count() <= 0) {
            out.Timed_Out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd readable{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll that timed out, or failed other than by EINTR, goes back to the deadline check.
        if (ready <= 0)
            continue; // the time is looked at again
        char buffer[4096];
        const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // every writer has closed: the program has ended, or closed its output
        out.Output.append(buffer, got);
    }
    ::close(pipe_fds[0]);
    int status = 0;
    // Blocks until the child is reaped, after a SIGKILL too, which then reports Signalled with
    // SIGKILL's number.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.Exit = WIFSIGNALED(status) ? Program_Exit{true, WTERMSIG(status)}
                                   : Program_Exit{false, WEXITSTATUS(status)};
    return out;
}
