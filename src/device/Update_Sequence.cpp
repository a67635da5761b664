#include "device/Update_Sequence.h"

#include "common/Text_Utils.h"
#include "device/Update_Job_Format.h"

#include <QMetaObject>

int Ping_Res_Of(const Echo_Result& reply)
{
    return reply.Outcome == Echo_Result::Kind::Reply && reply.Data_Bytes > 0 ? 1 : 2;
}

Update_Request Make_Update_Request(const Program_Folders& folders,
                                   const QString& configuration_folder,
                                   const Update_Choices& choices, std::optional<Update_Build> build)
{
    return {choices.Address,
            {Dotted_Decimal_IPv4(choices.Address), choices.Option_Index, choices.Read_Back,
             folders.Master_Folder, configuration_folder},
            folders.Program_File(Update_Job_File_Name),
            folders.Program_File(Updater_File_Name),
            Project_Files_Of(configuration_folder),
            std::move(build)};
}

Update_Sequence::Update_Sequence(Echo_Client& echo, Program_Runner& runner, Clock& clock,
                                 QObject* parent)
    : QObject(parent), Echo(echo), Runner(runner), Time(clock)
{
}

Update_Sequence::~Update_Sequence()
{
    if (Worker.joinable())
        Worker.join();
}

void Update_Sequence::Start(Update_Request request)
{
    if (Now != Step::Idle)
        return;
    Request = std::move(request);
    Result = {};
    // One updater at a time: the job it may still read is not rewritten under it.
    if (Runner.Is_Running()) {
        Finish(Update_Result::Kind::Updater_Still_Running);
        return;
    }
    Test_Start = Time.Now_Ms();
    Replies = 0;
    Next_Attempt();
}

void Update_Sequence::After(int ms, void (Update_Sequence::*step)())
{
    const quint64 token = ++Timer_Token;
    Time.Single_Shot(ms, *this, [this, token, step] {
        if (token == Timer_Token)
            (this->*step)();
    });
}

void Update_Sequence::Next_Attempt()
{
    Now = Step::Echo_Request;
    ++Result.Attempts;
    emit Attempt_Started(Result.Attempts);
    if (Worker.joinable())
        Worker.join(); // the request before has answered already
    // The request blocks for up to its time-out: it waits on a thread of its own, and its answer
    // comes back to the sequence's thread as an event.
    Worker = std::thread([this, address = Request.Address] {
        const Echo_Result answer = Echo.Echo(address, address.toUtf8(), Echo_Timeout_Ms);
        QMetaObject::invokeMethod(
            this, [this, answer] { Echo_Answered(answer); }, Qt::QueuedConnection);
    });
}

void Update_Sequence::Echo_Answered(const Echo_Result& answer)
{
    if (Now != Step::Echo_Request)
        return;
    if (answer.Outcome == Echo_Result::Kind::Error) {
        // The test ends at once; the outcome of the request before is kept.
        Result.Echo_Error = answer;
        Finish(Result.Ping_Res == 2 ? Update_Result::Kind::Device_Not_Found
                                    : Update_Result::Kind::Echo_Failed);
        return;
    }
    Result.Ping_Res = Ping_Res_Of(answer);
    Now = Step::Echo_Pause;
    After(Reachability_Poll_Ms, &Update_Sequence::Pause_Ended);
}

void Update_Sequence::Pause_Ended()
{
    if (Result.Ping_Res == 1)
        ++Replies;
    if (Replies < Replies_Needed && Time.Now_Ms() - Test_Start <= Reachability_Limit_Ms) {
        Next_Attempt();
        return;
    }
    // Only the last request decides.
    if (Result.Ping_Res != 1) {
        Finish(Update_Result::Kind::Device_Not_Found);
        return;
    }
    emit Device_Found();
    Hand_Over();
}

void Update_Sequence::Hand_Over()
{
    // The images may have changed on disk since the update step wrote them: no job names
    // images that are not this configuration's.
    if (Job_Sends_Images(Request.Job.Option_Index)) {
        Result.Images_Fault = Request.Build ? Check_Saved_Images(Request.Files, Request.Build->Read,
                                                                 Request.Build->Images)
                                            : Check_Saved_Images(Request.Files);
        if (Result.Images_Fault) {
            Finish(Update_Result::Kind::Images_Unsound);
            return;
        }
    }
    // Without its job the updater would work from an old one: it is not started.
    if (!Save_Update_Job(Request.Job_Path, Request.Job, &Result.Reason)) {
        Finish(Update_Result::Kind::Job_Not_Written);
        return;
    }
    if (Start_Failure failure; !Runner.Start(Request.Updater_Path, &failure)) {
        Result.Reason = failure.Reason;
        Finish(failure.Needs_Wine ? Update_Result::Kind::Updater_Needs_Wine
                                  : Update_Result::Kind::Updater_Not_Started);
        return;
    }
    Now = Step::Updater_Running;
    Updater_Start = Time.Now_Ms();
    Look_At_Updater();
}

void Update_Sequence::Look_At_Updater()
{
    const bool running = Runner.Is_Running();
    const qint64 elapsed = Time.Now_Ms() - Updater_Start;
    if (running && elapsed > Updater_Timeout_Ms - 1) {
        // It goes on running on its own; nobody waits for it any longer.
        Runner.Let_Go();
        Finish(Update_Result::Kind::Updater_Timed_Out);
        return;
    }
    emit Updater_Progress(elapsed);
    if (running) {
        After(Updater_Poll_Ms, &Update_Sequence::Look_At_Updater);
        return;
    }
    Result.Exit = Runner.Last_Exit();
    // One pause after the end was seen, then the run is over.
    After(Updater_Poll_Ms, &Update_Sequence::Updater_Ended);
}

void Update_Sequence::Updater_Ended()
{
    Finish(Update_Result::Kind::Updater_Ended);
}

void Update_Sequence::Finish(Update_Result::Kind end)
{
    Result.End = end;
    Now = Step::Idle;
    ++Timer_Token; // nothing scheduled counts any longer
    emit Finished(Result);
}
