#pragma once
// The calls on files and processes whose form differs between the systems the program runs on:
// POSIX systems (Os_File_Posix.cpp) and Windows (Os_File_Windows.cpp). Everything above them
// judges and reports alike on both: a call that fails returns false (or -1) and leaves its reason
// in errno as an errno value on every system, and Error_Text words it the same everywhere.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#ifdef _WIN32
#include <string>
#endif

namespace Os {

// A path in the form the system's calls take: bytes in the file-name encoding on POSIX systems,
// UTF-16 on Windows, so that every name the user can give reaches the file.
#ifdef _WIN32
using Name = std::wstring;
#else
using Name = QByteArray;
#endif
Name Native(const QString& path);
QString From_Native(const Name& name);
inline bool Empty(const Name& name)
{
    return name.size() == 0;
}
// The same name with suffix (ASCII) appended.
Name Append(const Name& name, const QByteArray& suffix);

enum class Kind { Regular, Folder, Link, Other };

struct Info {
    Kind Type = Kind::Other;
    qint64 Size = 0;
    unsigned Mode = 0;    // permission bits (on Windows 0666, or 0444 for a read-only file)
    quint64 Device = 0;   // with Identity, tells one file from another
    quint64 Identity = 0; // the file's number on its device
};

// What is at name, the final link itself rather than what it leads to.
bool Look(const Name& name, Info& info);
// What an open file is.
bool Look(int fd, Info& info);

// Opens name for reading without following a final link (where the system has links) and without
// waiting for a writer (a FIFO). A file descriptor, or -1.
int Open_Read(const Name& name);
// Creates name for writing, only when nothing of that name exists yet (errno EEXIST otherwise),
// with mode (on Windows, a mode without rights for group and others makes the file the user's
// alone). A file descriptor, or -1.
int Create_New(const Name& name, unsigned mode);
// Gives an open file exactly mode (on Windows: the user's alone when mode gives nothing to group
// and others; otherwise nothing changes).
bool Set_Mode(int fd, unsigned mode);
// Writes all of data, however the system splits it up.
bool Write_All(int fd, const QByteArray& data);
// Reads up to size bytes; the count read (0 at the end), or -1.
qint64 Read(int fd, char* into, qint64 size);
// The file's content on the disk.
bool Sync(int fd);
bool Close(int fd);

bool Remove(const Name& name);
// A second name for an existing file (a hard link).
bool Link(const Name& existing, const Name& second);
// Puts from in the place of to, replacing a file there, the new name on the disk.
bool Replace(const Name& from, const Name& to);
// Renames from to to, only when nothing is there yet (errno EEXIST otherwise).
bool Rename_No_Replace(const Name& from, const Name& to);
bool Make_Folder(const Name& name);
// The content of the file at name on the disk.
bool Sync_File(const Name& name);
// Everything written to the file system that holds folder on the disk, as far as the system has
// such a call (a faster first pass before the files are synced one by one).
void Sync_File_System(const Name& folder);
// The names in folder on the disk, where the system syncs folders; true where a folder cannot be
// synced or the system has no such call.
bool Sync_Folder(const Name& folder);

// The number of this process.
qint64 Process_Id();
// True when the process numbered process no longer runs on this machine; false for this process,
// for one that runs (also of another user) and for a number no process can have.
bool Process_Gone(qint64 process);

// The system's words for an errno value, the same on every system.
QString Error_Text(int code);

} // namespace Os
