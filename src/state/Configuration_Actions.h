#pragma once
// The actions on a configuration folder that the active configuration follows: rename, move to the
// trash, remove, and the delete the user asks for. Each works on the configurations of
// projects_folder, and the session's active configuration follows it.

#include "common/Fault.h"

#include <QString>
#include <optional>

class Message_Box;
class Text_Table;
struct Session_State;

// Renames the configuration old_name to new_name (same refusals as a new name; renaming to the
// name it has does nothing). The active configuration follows its new name. No_Such_Configuration
// when old_name is not a configuration folder, Not_Renamed with the system's reason when the
// folder cannot be renamed.
std::optional<Fault> Rename_Configuration(const QString& projects_folder, Session_State& session,
                                          const QString& old_name, const QString& new_name);

// Moves the configuration's folder to the desktop's trash; when it was active, none is active
// afterwards. No_Such_Configuration when it does not exist; Not_Trashed with the reason when the
// system has no trash or the move fails: the folder is then untouched, and only
// Remove_Configuration deletes it.
std::optional<Fault> Trash_Configuration(const QString& projects_folder, Session_State& session,
                                         const QString& name);

// Deletes the configuration's folder for good; when it was active, none is active afterwards.
// No_Such_Configuration when it does not exist; Not_Removed when it cannot be removed completely.
std::optional<Fault> Remove_Configuration(const QString& projects_folder, Session_State& session,
                                          const QString& name);

// Deletes the configuration as the user asks it: after a first question, to the desktop's trash;
// where that fails, the reason is shown with a second question, and only a Yes to it removes the
// folder for good. The questions are in texts. Nothing when it is deleted or the user answers No;
// otherwise the fault to show.
std::optional<Fault> Delete_Configuration(const QString& projects_folder, Session_State& session,
                                          const QString& name, const Text_Table& texts,
                                          Message_Box& ask);
