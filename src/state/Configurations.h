#pragma once
// Configuration folders under PROJECTS: creating, listing, finding and duplicating them. What the
// active configuration follows (rename, trash, remove) is in Configuration_Actions.h.

#include "common/Fault.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The refusal of a name that is no configuration folder (No_Such_Configuration).
Fault Missing_Configuration(const QString& name);

// True when PROJECTS holds a configuration folder of that name: a plain file name
// (Is_Plain_File_Name) naming a folder that is not a symbolic link, which could lead out of
// PROJECTS. Configurations made elsewhere may have any such name and are still opened.
bool Is_Configuration_Folder(const QString& projects_folder, const QString& name);

// Nothing when name may be given to a new configuration; otherwise the refusal
// (Configuration_Text): an empty name, or a name that could not be carried to the folders of
// every desktop system: blanks only, a leading ".", a trailing blank or ".", one of
// < > : " / \ | ? *, a control character, or a device name (CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9, also followed by an extension), or a name holding bytes that were no UTF-8 (a
// replacement character or a lone surrogate, as such bytes are read: Name_Not_UTF8).
std::optional<Fault> Check_New_Configuration_Name(const QString& name);

// As Check_New_Configuration_Name, and the refusal of a name PROJECTS already holds an entry of,
// or one that differs from an entry of PROJECTS only in the case of its letters (Name_Case_Clash,
// naming the entry): on a file system that ignores case the two would be one folder. The entry
// renamed, when a configuration is renamed, may differ from its new name only in case.
std::optional<Fault> Check_New_Configuration(const QString& projects_folder, const QString& name,
                                             const QString& renamed = QString());

// Creates the folder of a new configuration and its "bin" folder. Nothing on success, or the
// refusal: those of Check_New_Configuration, or a folder that cannot be created.
std::optional<Fault> Create_Configuration(const QString& projects_folder, const QString& name);

// Names of the configuration folders, sorted by name ignoring the case of the letters (names
// that differ only in case follow each other, capitals first); hidden folders and symbolic links
// are left out.
QStringList List_Configurations(const QString& projects_folder);

// Removes what killed programs left in projects_folder: staging folders in it
// (Remove_Staging_Leftovers) and temporary files of saves (Remove_Save_Leftovers) in it, in each
// configuration folder and in its bin folder. Nothing else is touched.
void Remove_Configuration_Leftovers(const QString& projects_folder);

// Index of the entry equal to name; when there is none, of the first entry equal to it ignoring
// the case of A-Z; -1 when neither.
int Search_Open_Conf(const QStringList& names, const QString& name);

// The entry a list of configurations starts on: the one Search_Open_Conf finds for name, else the
// first; -1 for an empty list.
int Preselected_Configuration(const QStringList& names, const QString& name);

// The name a copy of source is offered: "<source> (2)", or the next number that PROJECTS takes
// (Check_New_Configuration); a source already ending in " (<n>)" is counted on from its stem
// ("Plant A (2)" offers "Plant A (3)"). source itself when no number up to 9999 is taken.
QString Free_Configuration_Name(const QString& projects_folder, const QString& source);

// What a copy's files are made into before the copy appears: adjust gets the copy's folder; its
// fault ends the copy.
using Copy_Adjustment = std::function<std::optional<Fault>(const QString& copy_folder)>;

// Copies the configuration source into a new configuration name: its parameter file, its rules
// file and the files of its bin folder, each keeping its access mode, then adjusts the copy when
// adjust is given. The new folder appears whole or not at all. Refusals as
// Check_New_Configuration; No_Such_Configuration when source is not a configuration folder;
// Not_Copied with the system's reason when the copy fails; the fault of adjust.
std::optional<Fault> Duplicate_Configuration(const QString& projects_folder, const QString& source,
                                             const QString& name,
                                             const Copy_Adjustment& adjust = {});
