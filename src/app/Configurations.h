#pragma once
// Configuration folders under PROJECTS: creating, listing and finding them, and managing them as
// whole folders: duplicate, rename, move to the trash or remove.

#include <QString>
#include <QStringList>

class AppState;

// What a configuration folder holds.
inline const QString Par_Gen_File_Name = QStringLiteral("ParGen.xml");
inline const QString Rules_File_Name = QStringLiteral("LoRaWAN_SetAccess.xml");
inline const QString Bin_Folder_Name = QStringLiteral("bin");

// Texts of the refusals and failures below.
namespace Configuration_Text {
inline constexpr int Name_Not_Valid = 105;
inline constexpr int Folder_Exists = 106;
inline constexpr int Name_Empty = 107;
inline constexpr int Not_Copied = 210;
inline constexpr int Not_Renamed = 211;
inline constexpr int Not_Trashed = 212;
inline constexpr int Not_Removed = 213;
inline constexpr int No_Such_Configuration = 214;
} // namespace Configuration_Text

// The outcome of an action on a configuration: Text 0 when it was done, otherwise the number of
// the text to show, followed by Detail when that is not empty (the system's reason, or a name).
struct Conf_Outcome {
    int Text = 0;
    QString Detail;

    bool Done() const { return Text == 0; }
    bool operator==(const Conf_Outcome&) const = default;
};

// True when name can only mean one folder directly under PROJECTS: not empty, no separator,
// not "." or "..". Configurations made elsewhere may have any such name and are still opened.
bool Is_Configuration_Name(const QString& name);

// 0 when name may be given to a new configuration; otherwise the number of the text that refuses
// it: 107 for an empty name, 105 for a name that could not be carried to the folders of every
// desktop system: blanks only, a leading ".", a trailing blank or ".", one of < > : " / \ | ? *,
// a control character, or a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also
// followed by an extension).
int Check_New_Configuration_Name(const QString& name);

// Creates the folder of a new configuration and its "bin" folder. Returns 0 on success, or the
// number of the text that explains the refusal: those of Check_New_Configuration_Name, 106 when
// the folder exists, 105 when it cannot be created.
int Create_Configuration(const QString& projects_folder, const QString& name);

// Names of the configuration folders, sorted by name ignoring the case of the letters (names
// that differ only in case follow each other, capitals first); hidden folders are left out.
QStringList List_Configurations(const QString& projects_folder);

// Index of the entry equal to name; when there is none, of the first entry equal to it ignoring
// the case of A-Z; -1 when neither.
int Search_Open_Conf(const QStringList& names, const QString& name);

// Copies the configuration source into a new configuration name: its parameter file, its rules
// file and the files of its bin folder, each keeping its access mode. The new folder appears
// whole or not at all. Refusals as Create_Configuration; 214 when source does not exist; 210 with
// the system's reason when the copy fails.
Conf_Outcome Duplicate_Configuration(const QString& projects_folder, const QString& source,
                                     const QString& name);

// Renames the configuration old_name to new_name (same refusals as a new name; renaming to the
// name it has does nothing). The active configuration follows its new name. 214 when old_name
// does not exist, 211 with the system's reason when the folder cannot be renamed.
Conf_Outcome Rename_Configuration(AppState& state, const QString& old_name,
                                  const QString& new_name);

// Moves the configuration's folder to the desktop's trash; when it was active, none is active
// afterwards. 214 when it does not exist; 212 with the reason when the system has no trash or
// the move fails: the folder is then untouched, and only Remove_Configuration deletes it.
Conf_Outcome Trash_Configuration(AppState& state, const QString& name);

// Deletes the configuration's folder for good; when it was active, none is active afterwards.
// 214 when it does not exist; 213 when it cannot be removed completely.
Conf_Outcome Remove_Configuration(AppState& state, const QString& name);
