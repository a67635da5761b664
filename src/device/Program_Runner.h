#pragma once
// Starting the external updater and waiting for it. The program is started directly (no shell),
// without parameters, in the configurator's working directory; it may outlive the wait.

#include <QString>
#include <functional>
#include <sys/types.h>
#include <vector>

class Program_Runner {
public:
    virtual ~Program_Runner() = default;
    // Starts program. False, with the reason in error, when it cannot be started.
    virtual bool Start(const QString& program, QString* error = nullptr) = 0;
    // True while the program started last is still running.
    virtual bool Is_Running() = 0;
    // Stops waiting for the program started last; it goes on running on its own.
    virtual void Let_Go() = 0;
};

// posix_spawn and waitpid. A program let go is reaped later without blocking, so no process is
// left behind as a zombie.
class Posix_Program_Runner : public Program_Runner {
public:
    Posix_Program_Runner() = default;
    ~Posix_Program_Runner() override;
    Posix_Program_Runner(const Posix_Program_Runner&) = delete;
    Posix_Program_Runner& operator=(const Posix_Program_Runner&) = delete;

    bool Start(const QString& program, QString* error = nullptr) override;
    bool Is_Running() override;
    void Let_Go() override;

    // Process id of the program started last, while it is being waited for (else -1).
    pid_t Child() const { return Pid; }

private:
    void Reap_Released();

    pid_t Pid = -1;
    std::vector<pid_t> Released;
};

// How a wait for the updater ended.
enum class Run_Outcome { Ended, Timed_Out, Not_Started };

inline constexpr int Updater_Timeout_Ms = 150000;
inline constexpr int Updater_Poll_Ms = 10;

// Starts program and polls it every 10 ms until it ends or more than timeout_ms - 1 ms have
// passed; after a time-out it is left running. between_polls, when given, runs before each pause
// with the milliseconds since the start (the window keeps itself painted there). A program that
// cannot be started gives Not_Started with the reason in error.
Run_Outcome Start_Program(Program_Runner& runner, const QString& program, int timeout_ms,
                          const std::function<void(qint64)>& between_polls = {},
                          QString* error = nullptr);
