#pragma once
// What the update dialog tells the user: its messages with the reason on a line of its own after
// the text, and the captions that show the progress of the echo test and of the updater.

#include "device/Icmp_Echo.h"
#include "device/Program_Runner.h"
#include "texts/Text_Table.h"

#include <QString>

namespace Boot_Text {
inline constexpr int Update = 1020;
inline constexpr int Device_Not_Found = 1036;
inline constexpr int Check_Address = 1037;
inline constexpr int Updater_Not_Started = 1038;
inline constexpr int Updater_Still_Running = 1039;
inline constexpr int Job_Not_Written = 1040;
inline constexpr int Testing = 1041;
inline constexpr int Updater_Running = 1042;
inline constexpr int Updater_Finished = 1043;
inline constexpr int Updater_Exit_Code = 1044;
inline constexpr int Updater_Signal = 1045;
inline constexpr int Updater_Timed_Out = 1046;
inline constexpr int Not_An_Address = 1047;
inline constexpr int No_Echo_Permission = 1048;
inline constexpr int No_Ping_Program = 1049;
inline constexpr int No_Route = 1050;
} // namespace Boot_Text

// "Error!!! Check the Ip Address" and, on the next line, why the echo request could not be made.
QString Echo_Failure_Message(const Text_Table& texts, const Echo_Result& error);

// The updater text with the updater's path and, on the next line, the system's reason.
QString Updater_Failure_Message(const Text_Table& texts, const QString& updater,
                                const QString& reason);

// The job text with the job file's path and, on the next line, the system's reason.
QString Job_Failure_Message(const Text_Table& texts, const QString& job, const QString& reason);

// The update button's caption while the echo test runs: the attempt and the address tested.
QString Testing_Caption(const Text_Table& texts, int attempt, const QString& address);

// The update button's caption while the updater runs: the whole seconds since its start.
QString Updater_Running_Caption(const Text_Table& texts, qint64 elapsed_ms);

// The update button's caption for a moment after the wait: how the updater ended, or that it
// still runs after the time-out. Empty when it did not start.
QString Updater_End_Caption(const Text_Table& texts, Run_Outcome outcome, const Program_Exit& exit);
