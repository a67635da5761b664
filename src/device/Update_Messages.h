#pragma once
// What the update dialog tells the user: its messages with the reason on a line of its own after
// the text, and the captions that show the progress of the echo test and of the updater.

#include "device/Icmp_Echo.h"
#include "device/Update_Sequence.h"
#include "texts/Text_Table.h"

#include <QString>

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
// still runs after the time-out. Empty when the run did not get as far as the wait.
QString Updater_End_Caption(const Text_Table& texts, const Update_Result& result);

// Why a run of the update sequence stopped before its wait for the updater, as the user is told:
// a warning when the device was not found or an earlier updater still runs, an error otherwise.
// Empty when the run got as far as the wait.
struct Update_Stop_Message {
    bool Warning = false;
    QString Text;
};
Update_Stop_Message Stop_Message(const Text_Table& texts, const Update_Request& request,
                                 const Update_Result& result);
