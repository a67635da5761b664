/*
 * Builds the update dialog's texts from the text table and the update sequence's results.
 * With_Reason puts a reason on its own line after a message. Echo_Reason picks the words for a
 * failed echo request. The failure messages add a file's path in the platform's separators.
 * Stop_Message maps each way a run ended early to a warning or an error, and gives nothing for
 * runs that reached the updater's wait.
 */
#include "device/Update_Messages.h"

#include "device/Boot_Texts.h"

#include <QDir>

namespace {

QString With_Reason(const QString& text, const QString& reason)
{
    // One newline joins the two, so an empty reason still leaves a trailing newline.
    return text + u'\n' + reason;
}

QString Echo_Reason(const Text_Table& texts, const Echo_Result& error)
{
    using namespace Boot_Text;
    // Causes with a text of their own use it, and some append the system's words after it. None
    // and System fall through to Problem alone, which may be empty.
    switch (error.Cause) {
    case Echo_Cause::Not_An_Address:
        return texts.Text(Not_An_Address) + error.Problem;
    case Echo_Cause::Not_Permitted:
        return texts.Text(No_Echo_Permission);
    case Echo_Cause::No_Ping_Program:
        return texts.Text(No_Ping_Program);
    case Echo_Cause::No_Route:
        return texts.Text(No_Route) + error.Problem;
    case Echo_Cause::None:
    case Echo_Cause::System:
        break;
    }
    return error.Problem;
}

} // namespace

QString Echo_Failure_Message(const Text_Table& texts, const Echo_Result& error)
{
    return With_Reason(texts.Text(Boot_Text::Check_Address), Echo_Reason(texts, error));
}

QString Updater_Failure_Message(const Text_Table& texts, const QString& updater,
                                const QString& reason)
{
    // The native separators show the path as the platform writes it, for example with backslashes
    // on Windows.
    return With_Reason(
        texts.Text(Boot_Text::Updater_Not_Started) + QDir::toNativeSeparators(updater), reason);
}

QString Job_Failure_Message(const Text_Table& texts, const QString& job, const QString& reason)
{
    return With_Reason(texts.Text(Boot_Text::Job_Not_Written) + QDir::toNativeSeparators(job),
                       reason);
}

QString Testing_Caption(const Text_Table& texts, int attempt, const QString& address)
{
    return texts.Format(Boot_Text::Testing, attempt) + address;
}

QString Updater_Running_Caption(const Text_Table& texts, qint64 elapsed_ms)
{
    // Integer division truncates, so 2999 ms shows as 2 seconds.
    return texts.Format(Boot_Text::Updater_Running, static_cast<int>(elapsed_ms / 1000));
}

QString Updater_End_Caption(const Text_Table& texts, const Update_Result& result)
{
    using namespace Boot_Text;
    using Kind = Update_Result::Kind;
    // A time-out is tested first. Any end other than Updater_Ended then yields an empty caption.
    if (result.End == Kind::Updater_Timed_Out)
        return texts.Text(Updater_Timed_Out);
    if (result.End != Kind::Updater_Ended)
        return {};
    // A program ended by a signal reports the code with the signal text. Otherwise code 0 counts
    // as finished and any other code is shown.
    if (result.Exit.Signalled)
        return texts.Format(Updater_Signal, result.Exit.Code);
    return result.Exit.Code == 0 ? texts.Text(Updater_Finished)
                                 : texts.Format(Updater_Exit_Code, result.Exit.Code);
}

Update_Stop_Message Stop_Message(const Text_Table& texts, const Update_Request& request,
                                 const Update_Result& result)
{
    using Kind = Update_Result::Kind;
    // Only Updater_Still_Running and Device_Not_Found are warnings. The two ends that reached the
    // wait break out to an empty, non-warning message.
    switch (result.End) {
    case Kind::Updater_Still_Running:
        return {true, texts.Text(Boot_Text::Updater_Still_Running)};
    case Kind::Device_Not_Found:
        return {true, texts.Text(Boot_Text::Device_Not_Found)};
    case Kind::Echo_Failed:
        return {false, Echo_Failure_Message(texts, result.Echo_Error)};
    case Kind::Images_Unsound:
        // Images_Unsound without a recorded fault gives an empty text.
        return {false, result.Images_Fault ? texts.Text(*result.Images_Fault) : QString()};
    case Kind::Job_Not_Written:
        return {false, Job_Failure_Message(texts, request.Job_Path, result.Reason)};
    case Kind::Updater_Not_Started:
        return {false, Updater_Failure_Message(texts, request.Updater_Path, result.Reason)};
    case Kind::Updater_Needs_Wine:
        // The Needs_Wine text stands in for result.Reason, which this case leaves unused.
        return {false, Updater_Failure_Message(texts, request.Updater_Path,
                                               texts.Text(Boot_Text::Needs_Wine))};
    case Kind::Updater_Ended:
    case Kind::Updater_Timed_Out:
        break;
    }
    return {};
}
