#pragma once
// A folder that is filled out of sight and then appears under its real name in one step, or not
// at all: a hidden folder beside its destination, renamed when complete, removed otherwise.

#include <QString>

// Renames the file or folder from to to, which must not exist (an empty folder there is not
// replaced either), then syncs the folders involved as far as the system can (Sync_Folder), unless
// sync_folders is false (many renames between the same folders, synced once after the last). False
// with the system's reason in error when the rename fails.
bool Rename_No_Replace(const QString& from, const QString& to, QString* error = nullptr,
                       bool sync_folders = true);

// Removes from parent the staging folders of processes that no longer run (a program killed while
// it filled one; Os::Process_Gone), with everything in them. Only folders (not links) named as this
// class names them are touched.
void Remove_Staging_Leftovers(const QString& parent);

class Staging_Folder {
public:
    // Creates a hidden folder (".fabricor-staging-<process>-<random uuid>") inside parent, with the
    // mode any new folder gets, after removing the staging folders left there
    // (Remove_Staging_Leftovers). Valid() tells whether it exists; Error() why not.
    explicit Staging_Folder(const QString& parent);
    // Removes the folder with everything in it, unless it was published.
    ~Staging_Folder();
    Staging_Folder(const Staging_Folder&) = delete;
    Staging_Folder& operator=(const Staging_Folder&) = delete;

    bool Valid() const { return !Folder.isEmpty(); }
    const QString& Error() const { return Problem; }
    const QString& Path() const { return Folder; }

    // Gives the folder its real name, parent/name, which must not exist yet. False with the
    // system's reason in error; the folder is then still staged and removed at the end.
    bool Publish(const QString& name, QString* error = nullptr);

private:
    QString Parent;
    QString Folder;
    QString Problem;
    bool Published = false;
};
