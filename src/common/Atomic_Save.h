#pragma once
// Every file the program writes goes through here: the new content replaces the old file only
// once it is completely on disk, so a crash or a full disk never leaves half a file. Files that
// belong together are replaced together: either all of them get their new content or none does.

#include <QByteArray>
#include <QString>
#include <span>

// Who may read a file that the save creates. A file that already exists keeps its own mode.
enum class File_Mode {
    Default,    // as the user's umask allows
    Owner_Only, // read and write for the owner alone: the file holds keys
};

struct Save_File {
    QString Path;
    QByteArray Data;
    File_Mode Mode = File_Mode::Default;
};

// Writes every file of files, each into a temporary file beside it, checks every step (write,
// sync to disk, close), then puts them in place in order; when one cannot be put in place, those
// already replaced get their previous content back. On failure returns false with the path of the
// file that failed in failed_path and the system's reason (for instance "No space left on
// device") in error; no temporary file is left and every file is as it was before. Nothing is
// written when any file of files, or the folder holding it, is a symbolic link
// (Check_Write_Target), or when a file's data is larger than Max_File_Size: the program never
// writes what it would refuse to read.
bool Atomic_Save(std::span<const Save_File> files, QString* error = nullptr,
                 QString* failed_path = nullptr);

// One file.
inline bool Atomic_Save(const QString& path, const QByteArray& data, QString* error = nullptr,
                        File_Mode mode = File_Mode::Default)
{
    const Save_File file{path, data, mode};
    return Atomic_Save(std::span(&file, 1), error);
}
