#pragma once
// What kind of program a file is, and how this system starts it: a Windows executable on a system
// that is not Windows goes through Wine; everything else is started directly, and the system says
// why when it cannot.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class Program_Kind {
    Native,  // an ELF file, a script, or anything the system itself is to judge
    Windows, // starts with the "MZ" header of a Windows executable
};

// The kind of the file at path, from its first two bytes. A file that cannot be read, or is
// shorter, is Native: starting it then tells the system's own reason.
Program_Kind Kind_Of_Program(const QString& path);

#ifdef Q_OS_WIN
inline constexpr bool Windows_System = true;
#else
inline constexpr bool Windows_System = false;
#endif

// Where Debian's wine64 package puts Wine when the wine package (which adds "wine" to PATH) is not
// installed.
inline const QStringList Wine_Places{QStringLiteral("/usr/lib/wine/wine64")};

// The Wine that starts Windows programs: "wine" in a folder of path_variable (the PATH value,
// folders separated by ':'), else "wine64" there, else the first of places that exists; only
// executable files count. Empty when there is none.
QString Find_Wine(const QByteArray& path_variable, const QStringList& places = Wine_Places);

// How to start a program here.
struct Program_Launch {
    enum class Way {
        Directly,     // the program itself, in the configurator's working folder
        Through_Wine, // Wine with the program as its one parameter, in the program's folder
        Needs_Wine,   // a Windows program, and no Wine to start it
    };
    Way How = Way::Directly;
    QString Program;       // what is started
    QStringList Arguments; // its parameters
    QString Folder;        // its working folder; empty: the configurator's own
};

// The launch of program, of the given kind, on a system that is Windows or not, with wine the Wine
// found (empty: none).
Program_Launch Plan_Launch(const QString& program, Program_Kind kind, bool windows_system,
                           const QString& wine);
