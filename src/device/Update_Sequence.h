#pragma once
// The update after the user has chosen it: the reachability test of the device's address, the
// images checked and the updater's job written, the updater started and waited for. A state
// machine on the event loop, driven by the echo answers and by timers of a Clock; the update
// dialog shows its steps, fabricor-cli runs it without a window.
//
//   Idle --Start--> Echo_Request --answer--> Echo_Pause --10 ms--> Echo_Request (next attempt)
//                        |                        |
//                        | an error               | two answers, or more than 5000 ms since the
//                        v                        v start: found when the last one was answered
//                    Finished <-- not found -- (found) -- images, job, start --> Updater_Running
//                        ^                                                            |
//                        +--- ended (10 ms after it was seen), or 150 s passed: let go +
//
// Every way out of the sequence passes through Finished, which tells its Update_Result; the
// sequence is then Idle again and may be started anew.

#include "common/Clock.h"
#include "device/Device_Update_Step.h"
#include "device/Ethernet_Update_Job.h"
#include "device/Icmp_Echo.h"
#include "device/Program_Runner.h"
#include "state/Program_Folders.h"
#include "state/Project_Files.h"

#include <QObject>
#include <QString>
#include <optional>
#include <thread>

inline constexpr int Echo_Timeout_Ms = 400;        // the wait for the answer to one request
inline constexpr int Reachability_Limit_Ms = 5000; // no request starts after this time
inline constexpr int Replies_Needed = 2;
inline constexpr int Reachability_Poll_Ms = 10; // the pause after each answer
inline constexpr int Updater_Timeout_Ms = 150000;
inline constexpr int Updater_Poll_Ms = 10;

// The outcome of one echo request as the test counts it (ping_res): 1 for a reply that carried
// data, 2 for anything else.
int Ping_Res_Of(const Echo_Result& reply);

// What one run of the sequence is to do.
struct Update_Request {
    QString Address;       // the address to test, as typed; the job gets it in dotted decimals
    Update_Job_Fields Job; // the job to write once the device has answered
    QString Job_Path;      // where the job goes (next to the updater)
    QString Updater_Path;
    Project_Files Files; // the configuration whose images the job sends
    // What the update step read and built: the images on disk are compared with these images as
    // long as the configuration's files are still what was read (Check_Saved_Images). Without
    // it, the configuration is read and built anew for the comparison.
    std::optional<Update_Build> Build;
};

// What the user chose to update.
struct Update_Choices {
    QString Address;      // the device's address as typed
    int Option_Index = 0; // 0 firmware and configuration, 1 firmware, 2 configuration
    bool Read_Back = false;
};

// The request that updates the device with the images of the configuration in
// configuration_folder as chosen: the firmware of the program's MASTER folder, the job and the
// updater beside the program. The echo test uses the address as typed; the job names it in
// dotted decimals, the form every program reads alike ("010" is no octal 8 to anyone). build: what
// the update step read and built, when it is at hand.
Update_Request Make_Update_Request(const Program_Folders& folders,
                                   const QString& configuration_folder,
                                   const Update_Choices& choices,
                                   std::optional<Update_Build> build = std::nullopt);

// How a run of the sequence ended.
struct Update_Result {
    enum class Kind {
        Updater_Still_Running, // an updater started earlier still runs: nothing was done
        Device_Not_Found,      // the last request went unanswered (text 1036)
        Echo_Failed,           // a request could not be made (text 1037 and Echo_Error)
        Images_Unsound,        // Images_Fault: the images on disk are not this configuration's
        Job_Not_Written,       // Reason: the system's words
        Updater_Not_Started,   // Reason: the system's words
        Updater_Needs_Wine,    // a Windows program, and no Wine here to start it
        Updater_Ended,         // Exit tells how
        Updater_Timed_Out,     // still running after Updater_Timeout_Ms: let go
    };
    Kind End = Kind::Device_Not_Found;
    int Ping_Res = 0; // the last echo outcome (Ping_Res_Of); 0 when none came
    int Attempts = 0; // echo requests made
    Echo_Result Echo_Error;
    std::optional<Fault> Images_Fault;
    QString Reason;
    Program_Exit Exit;

    // The updater ran to its end with exit code 0.
    bool Updated() const { return End == Kind::Updater_Ended && !Exit.Signalled && Exit.Code == 0; }
};

class Update_Sequence : public QObject {
    Q_OBJECT
public:
    enum class Step { Idle, Echo_Request, Echo_Pause, Updater_Running };

    // echo, runner and clock outlive the sequence.
    Update_Sequence(Echo_Client& echo, Program_Runner& runner, Clock& clock,
                    QObject* parent = nullptr);
    // Waits for an echo request that is still out (at most its time-out).
    ~Update_Sequence() override;

    // Starts a run; ignored while one is under way.
    void Start(Update_Request request);
    Step Current() const { return Now; }
    bool Is_Busy() const { return Now != Step::Idle; }

signals:
    // Before each echo request, with its number from 1.
    void Attempt_Started(int attempt);
    // The device has answered: the job is written and the updater started next.
    void Device_Found();
    // At each look at the updater, with the milliseconds since its start.
    void Updater_Progress(qint64 elapsed_ms);
    // The run is over; the sequence is Idle again.
    void Finished(const Update_Result& result);

private:
    void Next_Attempt();
    void Echo_Answered(const Echo_Result& answer);
    void Pause_Ended();
    void Hand_Over();
    void Look_At_Updater();
    void Updater_Ended();
    void Finish(Update_Result::Kind end);
    // A timer of the clock that counts only while nothing else has been scheduled since.
    void After(int ms, void (Update_Sequence::*step)());

    Echo_Client& Echo;
    Program_Runner& Runner;
    Clock& Time;
    Step Now = Step::Idle;
    Update_Request Request;
    Update_Result Result;
    qint64 Test_Start = 0;
    qint64 Updater_Start = 0;
    int Replies = 0;
    quint64 Timer_Token = 0;
    std::thread Worker; // the echo request that blocks
};
