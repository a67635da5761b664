#pragma once
// Starting the external updater and waiting for it. The program is started directly (no shell),
// without parameters, in the configurator's working directory; it may outlive the wait.

#include <QString>
#include <QTimer>
#include <functional>
#include <sys/types.h>
#include <vector>

// How a program ended.
struct Program_Exit {
    bool Signalled = false; // ended by a signal: Code is its number
    int Code = 0;           // the exit code, or the signal's number
};

class Program_Runner {
public:
    virtual ~Program_Runner() = default;
    // Starts program. False, with the system's reason in error, when it cannot be started.
    virtual bool Start(const QString& program, QString* error = nullptr) = 0;
    // True while the program started last is running, whether it is waited for or was let go.
    virtual bool Is_Running() = 0;
    // How the program started last ended, once Is_Running has said that it no longer runs.
    virtual Program_Exit Last_Exit() const = 0;
    // Stops waiting for the program started last: it goes on running on its own.
    virtual void Let_Go() = 0;
};

// posix_spawn and waitpid. A program let go is reaped as soon as it ends (the program's event
// loop looks for its end every 50 ms), so no process is left behind as a zombie.
class Posix_Program_Runner : public Program_Runner {
public:
    Posix_Program_Runner();
    ~Posix_Program_Runner() override;
    Posix_Program_Runner(const Posix_Program_Runner&) = delete;
    Posix_Program_Runner& operator=(const Posix_Program_Runner&) = delete;

    bool Start(const QString& program, QString* error = nullptr) override;
    bool Is_Running() override;
    Program_Exit Last_Exit() const override { return Exit; }
    void Let_Go() override;

    // Process id of the program started last, while it runs (else -1).
    pid_t Child() const { return Pid; }

private:
    void Reap();

    pid_t Pid = -1;
    Program_Exit Exit;
    std::vector<pid_t> Earlier; // programs started before the last one, still running
    QTimer Reaper;
};

// How a wait for the updater ended.
enum class Run_Outcome { Ended, Timed_Out, Not_Started };

inline constexpr int Updater_Timeout_Ms = 150000;
inline constexpr int Updater_Poll_Ms = 10;

// Starts program and polls it every 10 ms until it ends or more than timeout_ms - 1 ms have
// passed; after a time-out it is let go. between_polls, when given, runs before each pause with
// the milliseconds since the start (the window keeps itself painted there). A program that cannot
// be started gives Not_Started with the system's reason in error. Once it has Ended, the runner's
// Last_Exit tells how.
Run_Outcome Start_Program(Program_Runner& runner, const QString& program, int timeout_ms,
                          const std::function<void(qint64)>& between_polls = {},
                          QString* error = nullptr);
