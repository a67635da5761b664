#pragma once
// One configurator per program folder. Two on the same folder would overwrite each other's saves
// and hand the updater each other's job and images. The first takes the folder's lock and holds
// it while it runs; the system releases it when that program ends, however it ends.

#include <QLockFile>
#include <QString>

class Program_Lock {
public:
    explicit Program_Lock(const QString& program_folder);

    // Takes the folder's lock. False only when another program holds it; a folder where no lock
    // can be made at all (read-only, for one) guards nothing and lets the program run.
    bool Acquire();

private:
    QLockFile Lock;
};
