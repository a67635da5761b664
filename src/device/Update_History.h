#pragma once
// The update history of a configuration: one line per run of the update sequence, appended to
// Updates.log beside the configuration's files by the update dialog and by fabricor-cli update.
//
// Updates.log holds UTF-8 text, one run a line, its fields separated by tabs:
//
//   <date>  <device address>  <option>  <bank1.bin checksum>  <bank2.bin checksum>  <outcome>
//
// date: ISO 8601 with the local offset (2024-05-02T14:03:07+02:00); option: one of
// Update_Option_Codes; a checksum: Image_Checksum_Text of the image on disk that the option sends,
// "-" for an image it does not send or that could not be read; outcome: Update_Outcome_Code.
// The words are the same in every language; the windows tell them in the user's. The file keeps
// the last Update_History_Lines lines: appending drops the oldest.

#include "common/Fault.h"
#include "state/Project_Files.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Text_Table;
struct Update_Request;
struct Update_Result;

inline const QString Update_History_File_Name = QStringLiteral("Updates.log");
inline constexpr int Update_History_Lines = 1000;
inline const QString No_Checksum = QStringLiteral("-");

struct Update_Entry {
    QString Date;
    QString Address;
    QString Option;
    QString Bank1_Checksum;
    QString Bank2_Checksum;
    QString Outcome;

    bool operator==(const Update_Entry&) const = default;
};

// The option codes, by the update dialog's list position (0 firmware and configuration, 1
// firmware, 2 configuration).
const QStringList& Update_Option_Codes();

// How a run ended, as the history keeps it: "updated" (exit code 0), "exit <code>",
// "signal <number>", "timed-out", "not-found", "echo-failed", "images-unsound",
// "job-not-written", "not-started", "needs-wine", "still-running".
QString Update_Outcome_Code(const Update_Result& result);

// The first 16 hexadecimal digits of the SHA-256 of an image, upper case.
QString Image_Checksum_Text(const QByteArray& image);

// The line of a finished run of request at when: the images are those on disk in the request's
// bin folder (what the updater was given).
Update_Entry Make_Update_Entry(const Update_Request& request, const Update_Result& result,
                               const QDateTime& when);

// The history's file of the configuration whose files are files.
QString Update_History_File_Of(const Project_Files& files);

// Appends entry to the history file at path and keeps its last keep lines, replacing the file
// atomically; a tab or line break inside a field becomes a blank. A history file the program may
// not read (a link, a FIFO, a folder, too large) is left alone, as is any file when the new one
// cannot be written: the fault "<path>: <reason>".
std::optional<Fault> Append_Update_History(const QString& path, const Update_Entry& entry,
                                           int keep = Update_History_Lines);

// Appends the line of a finished run of request at when to the history of its configuration: what
// the update dialog and fabricor-cli update do at the end of every run.
std::optional<Fault> Record_Update(const Update_Request& request, const Update_Result& result,
                                   const QDateTime& when);

// The last count entries of the history file at path, oldest first; all of them for a count
// below 0. A missing file is an empty history. A line of fewer fields keeps the ones it has, the
// others empty. The fault "<path>: <reason>" when the file is refused.
std::optional<Fault> Read_Update_History(const QString& path, QList<Update_Entry>& entries,
                                         int count = -1);

// The option and the outcome of an entry as the windows tell them; a code the program does not
// know is shown as it is.
QString Update_Option_Text(const Text_Table& texts, const QString& code);
QString Update_Outcome_Text(const Text_Table& texts, const QString& code);
