#pragma once
// Where the program keeps its data. A program in a folder it may write to is portable: settings,
// configurations, languages, MASTER, the updater and its job all lie next to the executable. An
// installed program (its languages in the system's data folder) or one in a folder it may not
// write to keeps them in the user's data folder instead, and reads the languages shipped with it
// from where they were installed as well.

#include <QString>

struct Data_Folder {
    // Settings, PROJECTS, MASTER, LANGUAGE, Ethernet_Update.exe and its job; no trailing
    // separator.
    QString Program_Folder;
    // The languages installed with the program, read besides Program_Folder/LANGUAGE (whose
    // files win on the same name); empty for a portable program.
    QString Shipped_Language_Folder;
    bool Portable = true;
    // Not portable, and the user's data folder does not exist yet: the first start in this mode.
    bool First_Start = false;
};

// The portable program in program_folder.
Data_Folder Portable_Data_Folder(const QString& program_folder);

// The decision for the executable in executable_folder. installed_languages: the languages'
// folder relative to the executable's in an installed program ("LANGUAGE", the program folder's own
// layout, as on Windows: then only the right to write decides); user_data_folder: the user's data
// folder for this program. Looks only; creates nothing.
Data_Folder Locate_Data_Folder(const QString& executable_folder, const QString& installed_languages,
                               const QString& user_data_folder);

// The same for this program, with the installed layout it was built for and the user's data
// folder of the desktop (~/.local/share/Fabricor, %APPDATA%\Fabricor on Windows).
Data_Folder Locate_Data_Folder(const QString& executable_folder);

// True when a file can be created in folder (a real attempt, so that read-only mounts and
// permissions count alike).
bool Is_Writable_Folder(const QString& folder);

// The name under which both programs find the user's data folder; set before anything asks for
// it.
void Name_Application();
