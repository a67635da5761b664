#pragma once
// The updater runner on POSIX systems: posix_spawn and waitpid. (A runner for Windows would start
// the program with CreateProcess and keep its handle; QProcess does not serve, because it ends its
// program when it is destroyed, and the updater must outlive the configurator.)

#include "device/Program_Runner.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <sys/types.h>
#include <vector>

// A program let go is reaped as soon as it ends (the program's event loop looks for its end every
// 50 ms), so no process is left behind as a zombie.
class Posix_Program_Runner : public Program_Runner {
public:
    Posix_Program_Runner();
    ~Posix_Program_Runner() override;
    Posix_Program_Runner(const Posix_Program_Runner&) = delete;
    Posix_Program_Runner& operator=(const Posix_Program_Runner&) = delete;

    bool Start(const QString& program, Start_Failure* failure = nullptr) override;
    bool Is_Running() override;
    Program_Exit Last_Exit() const override { return Exit; }
    void Let_Go() override;

    // Starts Windows programs with wine (empty: there is none) rather than the Wine found on PATH
    // at each start.
    void Use_Wine(const QString& wine) { Wine = wine; }

    // Process id of the program started last, while it runs (else -1).
    pid_t Child() const { return Pid; }

private:
    void Reap();

    std::optional<QString> Wine;
    pid_t Pid = -1;
    Program_Exit Exit;
    std::vector<pid_t> Earlier; // programs started before the last one, still running
    QTimer Reaper;
};

// How a helper program run to its end went: whether it started (else the system's reason), whether
// it had to be ended at its time-out, how it ended and what it wrote.
struct Program_Output {
    bool Started = false;
    QString Error;
    bool Timed_Out = false;
    Program_Exit Exit;
    QByteArray Output; // its output and error output together, in the order written
};

// Runs program with arguments to its end, with the variables of environment ("NAME=value") set
// over the configurator's own, and collects what it writes; it is killed once timeout_ms have
// passed. Blocks. For helpers whose words are read (the system's ping program), started the same
// way as the updater; never for the updater, which is not waited for like this.
Program_Output Run_To_End(const QString& program, const QStringList& arguments,
                          const QStringList& environment, int timeout_ms);
