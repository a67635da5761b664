#pragma once
// Starting the external updater. A runner only starts a program, tells whether it still runs and
// how it ended, and lets it go; the wait and its time-out belong to the update sequence. The
// program is started without a shell and without parameters, and outlives both a wait that timed
// out and the configurator itself: directly, in the configurator's working directory, or, when it
// is a Windows program on another system, through Wine in the program's own folder
// (Program_Kind.h).

#include <QString>

// How a program ended.
struct Program_Exit {
    bool Signalled = false; // ended by a signal: Code is its number
    int Code = 0;           // the exit code, or the signal's number
};

// Why a program could not be started.
struct Start_Failure {
    QString Reason;          // the system's words
    bool Needs_Wine = false; // a Windows program, and no Wine here to start it
};

class Program_Runner {
public:
    virtual ~Program_Runner() = default;
    // Starts program. False, with why in failure, when it cannot be started.
    virtual bool Start(const QString& program, Start_Failure* failure = nullptr) = 0;
    // True while the program started last is running, whether it is waited for or was let go.
    virtual bool Is_Running() = 0;
    // How the program started last ended, once Is_Running has said that it no longer runs.
    virtual Program_Exit Last_Exit() const = 0;
    // Stops waiting for the program started last: it goes on running on its own, and whatever
    // the system keeps of it once it ends is cleared without anyone asking.
    virtual void Let_Go() = 0;
};
