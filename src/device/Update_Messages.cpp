#include "device/Update_Messages.h"

#include "device/Boot_Texts.h"

#include <QDir>

namespace {

QString With_Reason(const QString& text, const QString& reason)
{
    return text + u'\n' + reason;
}

QString Echo_Reason(const Text_Table& texts, const Echo_Result& error)
{
    using namespace Boot_Text;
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
    return texts.Format(Boot_Text::Updater_Running, static_cast<int>(elapsed_ms / 1000));
}

QString Updater_End_Caption(const Text_Table& texts, Run_Outcome outcome, const Program_Exit& exit)
{
    using namespace Boot_Text;
    switch (outcome) {
    case Run_Outcome::Ended:
        if (exit.Signalled)
            return texts.Format(Updater_Signal, exit.Code);
        return exit.Code == 0 ? texts.Text(Updater_Finished)
                              : texts.Format(Updater_Exit_Code, exit.Code);
    case Run_Outcome::Timed_Out:
        return texts.Text(Updater_Timed_Out);
    case Run_Outcome::Not_Started:
        break;
    }
    return {};
}
