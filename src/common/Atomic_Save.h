#pragma once
// Every file the program writes goes through here: the new content replaces the old file only
// once it is completely on disk, so a crash or a full disk never leaves half a file. Files that
// belong together are replaced together: either all of them get their new content or none does.

#include <QByteArray>
#include <QString>
#include <span>

// Who may read the saved file.
enum class File_Mode {
    Default,    // a new file as the user's umask allows; a file that exists keeps its own mode
    Owner_Only, // read and write for the owner alone, whatever file it replaces: it holds keys
};

struct Save_File {
    QString Path;
    QByteArray Data;
    File_Mode Mode = File_Mode::Default;
};

// Writes every file of files, each into a temporary file beside it, checks every step (write,
// sync to disk, close), then puts them in place in order and syncs the folders holding them, so
// that after a power loss each name holds its old or its new content, never neither; when one
// cannot be put in place, those already replaced get their previous content back. On failure
// returns false with the path of the file that failed in failed_path and the system's reason (for
// instance "No space left on device") in error; no temporary file is left and every file is as it
// was before; should a file's previous content not come back, that file and its reason are the
// ones reported. A folder that cannot be synced is reported as a failure too, with every file
// holding its new content. Nothing is written when a file of files is refused by Check_Write_Target
// (a symbolic link, something that is not a regular file), or when a file's data is larger than
// Max_File_Size: the program never writes what it would refuse to read. Before writing, the
// temporary files that a killed program left in the folders written into are removed
// (Remove_Save_Leftovers).
bool Atomic_Save(std::span<const Save_File> files, QString* error = nullptr,
                 QString* failed_path = nullptr);

// One file.
inline bool Atomic_Save(const QString& path, const QByteArray& data, QString* error = nullptr,
                        File_Mode mode = File_Mode::Default)
{
    const Save_File file{path, data, mode};
    return Atomic_Save(std::span(&file, 1), error);
}

// Syncs folder itself, so that the names it holds survive a power loss as they are now. True also
// where there is nothing to do: a file system that cannot sync a folder (EINVAL), a folder that
// may not be opened for reading. False, with errno set, when the sync fails.
bool Sync_Folder(const QString& folder);

// Removes from folder the temporary files of saves that can no longer end, those of processes that
// no longer run (a program killed while saving; Os::Process_Gone). Only regular files named as this
// save names its temporary files ("<file>.fabricor-<process>-<16 hex digits>.tmp") are touched.
void Remove_Save_Leftovers(const QString& folder);
