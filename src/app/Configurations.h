#pragma once
// Configuration folders under PROJECTS: creating one, listing them, finding one by name.

#include <QString>
#include <QStringList>

// True when PROJECTS holds a configuration folder of that name: a plain file name
// (Is_Plain_File_Name) naming a folder that is not a symbolic link, which could lead out of
// PROJECTS.
bool Is_Configuration_Folder(const QString& projects_folder, const QString& name);

// Creates the folder of a new configuration and its "bin" folder. Returns 0 on success, or the
// number of the text that explains the refusal: 107 empty name, 106 folder exists, 105 folder
// cannot be created (including a name that would leave the projects folder).
int Create_Configuration(const QString& projects_folder, const QString& name);

// Names of the configuration folders, in the order the file system gives them; hidden folders
// and symbolic links are left out.
QStringList List_Configurations(const QString& projects_folder);

// Index of the first entry equal to name ignoring the case of A-Z, or -1.
int Search_Open_Conf(const QStringList& names, const QString& name);
