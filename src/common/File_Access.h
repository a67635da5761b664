#pragma once
// How the program touches its own files, whatever they hold.
//
// Reading takes only regular files of sane size: a symbolic link, a FIFO, a device or a folder is
// refused without opening it for reading (a FIFO would block), and so is a file larger than the
// limit, which lies far above anything the program writes.
//
// Writing replaces only regular files and never a symbolic link: a link, a FIFO, a device, a
// socket or a folder of that name is refused, never replaced. The folders on the way to the file
// are the user's choice and links among them are followed, whichever folder it is: a file written
// to desk/x.fabricor and desk/sub/x.fabricor lands where the link desk leads, as in any other
// program. The files of a configuration are kept in that configuration's own folder otherwise: a
// configuration folder that is a link is never offered (Is_Configuration_Folder; fabricor-cli
// resolves a folder it is given once, as the user's choice), and the writers of a configuration's
// files refuse to write into a folder that is a link (Check_Own_Folder), so that neither the
// configuration folder nor its bin folder leads out of it.

#include "common/Fault.h"

#include <QByteArray>
#include <QString>

// The largest file the program reads or writes, in bytes, of a kind that has no bound of its own.
// Each kind of file the program reads as a whole (a parameter file, a rules file, the settings)
// has its own, smaller bound: what that kind can really hold, with a wide margin, so that the
// largest file accepted is still read quickly and in little memory.
constexpr int Max_File_Size = 16 * 1024 * 1024;

// What is wrong with one file: its path and the reason, either the number of a short reason of
// the text table (File_Text) or, where the system or a parser gave it, their own words; or, for a
// reason that joins texts with values and words (a field's name, a parser's words and the place),
// those parts.
struct File_Problem {
    QString Path;
    int Reason = 0; // text number; 0: Detail is the reason
    QString Detail;
    Fault Reason_Parts{};      // when it has parts, the reason instead of Reason and Detail
    int Limit = Max_File_Size; // the bound File_Text::Too_Large names
};

// The problem as a message: "<path>: <reason>", the path with native separators.
Fault File_Fault(const File_Problem& problem);

// The problem of a file that is not there: its path and the system's "No such file or directory".
File_Problem Missing_File_Problem(const QString& path);

enum class File_Read { Read, Missing, Refused };

// A file opened for reading by these rules, before a byte of it is read: a regular file, reached
// without a symbolic link and opened without waiting for a writer. Its size is known at once, so
// a reader that takes only certain sizes refuses the others without reading them.
class Program_File {
public:
    Program_File() = default;
    ~Program_File();
    Program_File(const Program_File&) = delete;
    Program_File& operator=(const Program_File&) = delete;

    // Missing when no file or link of that name exists; Refused, with the reason in problem, for
    // a symbolic link, anything but a regular file or a file the system cannot open.
    File_Read Open(const QString& path, File_Problem* problem = nullptr);

    // The size of the file when it was opened.
    qint64 Size() const { return Opened_Size; }

    // Reads the whole opened file into bytes (emptied first). Refused, with the reason in
    // problem, for a file larger than limit bytes (its kind's bound), before a byte is read, for
    // one that grows beyond it meanwhile and for one the system cannot read.
    File_Read Read(QByteArray& bytes, File_Problem* problem = nullptr, int limit = Max_File_Size);

private:
    QString Path;
    int Fd = -1;
    qint64 Opened_Size = 0;
};

// Opens the file at path and reads it whole into bytes (emptied first), as Program_File does.
File_Read Read_Program_File(const QString& path, QByteArray& bytes, File_Problem* problem = nullptr,
                            int limit = Max_File_Size);

// True when a file may be written at path: nothing is there yet, or a regular file that is not a
// symbolic link. Otherwise false with the system's words in error ("Too many levels of symbolic
// links" for a link, "Is a directory", "Operation not supported" for a FIFO, device or socket);
// whoever reports the failure names path, as for any other reason a write fails.
bool Check_Write_Target(const QString& path, QString* error = nullptr);

// True when the folder holding path is not a symbolic link: a file of a configuration is written
// only into the configuration's own folders. Otherwise false with "<folder>: Too many levels of
// symbolic links" in error.
bool Check_Own_Folder(const QString& path, QString* error = nullptr);

// True when name names one entry directly inside a folder: not empty, no separator, not "." or
// "..", no NUL character.
bool Is_Plain_File_Name(const QString& name);
