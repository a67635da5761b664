#pragma once
// One program per program folder. Two configurators on the same folder, or a configurator and a
// fabricor-cli command that writes into its configurations, would overwrite each other's saves
// and hand the updater each other's job and images. The first takes the folder's lock
// (Fabricor.lock, a QLockFile) and holds it while it runs; the system releases it when that
// program ends, however it ends.

#include "common/Fault.h"

#include <QLockFile>
#include <QString>
#include <optional>

class Program_Lock {
public:
    explicit Program_Lock(const QString& program_folder);

    // Takes the folder's lock. Nothing when this program holds it now; otherwise why it may not
    // run (Program_Lock_Text): another program holds the lock (the message names the lock file
    // and the process, host and program it names), or no lock can be made in the folder (a
    // read-only folder, a full disk: the lock file and the system's reason).
    // A lock left by a program that has ended is taken over: one that names a process of this
    // host that no longer runs (as QLockFile decides), and one that is empty, unreadable or names
    // another host, once no process holds it (the lock's file lock, which every holder keeps
    // while it runs, is free).
    std::optional<Fault> Acquire();

    QString Lock_Path() const { return Path; }

private:
    std::optional<Fault> Held_Fault();
    std::optional<Fault> Not_Created_Fault();

    QString Folder;
    QString Path;
    QLockFile Lock;
};

// The program folder whose lock guards a configuration folder of fabricor-cli: the folder holding
// the PROJECTS folder that holds it, as the configurator keeps its configurations; empty when the
// folder does not lie in a folder named PROJECTS, which no configurator writes into.
QString Program_Folder_Of_Configuration(const QString& configuration_folder);

// The same for a folder of configurations: the folder holding it when it is named PROJECTS.
QString Program_Folder_Of_Projects(const QString& projects_folder);
