#pragma once
// A file the program could not read is never written over without a copy: before its first save
// over it, the file is kept beside it as "<name>.unreadable-YYYYMMDD-HHMMSS", so what the user
// had (keys included) can still be mended by hand.

#include "common/Fault.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The name the copy of path takes when kept at the time now (local time):
// "<path>.unreadable-YYYYMMDD-HHMMSS".
QString Unreadable_Copy_Path(const QString& path, const QDateTime& now);

// Keeps the file at path under Unreadable_Copy_Path, or, when an earlier copy already has that
// name, under the same name followed by "-2", "-3", ...: an earlier copy is never replaced. The
// copy holds the file's bytes with the file's own mode (a file with keys stays private); it is
// the same file under a second name where the file system allows it, else a copy of its bytes.
// Nothing is kept, and kept is emptied, when no file of that name exists. On failure returns the
// fault File_Text::Not_Kept followed by "<path>: <the system's reason>"; the file is then as it
// was and must not be written over.
std::optional<Fault> Keep_Unreadable_Copy(const QString& path, QString& kept,
                                          const QDateTime& now = QDateTime::currentDateTime());

// What a window remembers of a file it showed but could not read, from its showing until it has
// written over the file: the copy is kept once, before the first write, and named once, after the
// write that replaced the file.
class Unreadable_File {
public:
    // A new showing: whether the file shown could not be read.
    void Shown(bool unreadable)
    {
        Unreadable = unreadable;
        Kept.clear();
    }

    // Before writing over path: keeps the copy when the file shown could not be read and no copy
    // was kept yet. The fault of Keep_Unreadable_Copy when it fails: path must not be written.
    std::optional<Fault> Before_Write(const QString& path,
                                      const QDateTime& now = QDateTime::currentDateTime());

    // After path was written: the note naming the copy (File_Text::Kept_As), once; nothing when
    // no copy was kept.
    std::optional<Fault> After_Write();

private:
    bool Unreadable = false;
    QString Kept;
};
