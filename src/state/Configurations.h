#pragma once
// Configuration folders under PROJECTS: creating one, listing them, finding one by name.

#include "common/Fault.h"

#include <QString>
#include <QStringList>
#include <optional>

// True when PROJECTS holds a configuration folder of that name: a plain file name
// (Is_Plain_File_Name) naming a folder that is not a symbolic link, which could lead out of
// PROJECTS.
bool Is_Configuration_Folder(const QString& projects_folder, const QString& name);

// Creates the folder of a new configuration and its "bin" folder. Nothing on success, or the
// refusal (Configuration_Text): an empty name, a folder that exists, a folder that cannot be
// created (including a name that would leave the projects folder).
std::optional<Fault> Create_Configuration(const QString& projects_folder, const QString& name);

// Names of the configuration folders, in the order the file system gives them; hidden folders
// and symbolic links are left out.
QStringList List_Configurations(const QString& projects_folder);

// Index of the first entry equal to name ignoring the case of A-Z, or -1.
int Search_Open_Conf(const QStringList& names, const QString& name);
