#pragma once
// The one seam through which a window asks the user for a file: one to write (the desktop's save
// dialog) or one to read (its open dialog). The program installs the real dialogs; tests answer
// with scripted paths, so no dialog ever blocks a test.

#include <QString>

class File_Chooser {
public:
    virtual ~File_Chooser() = default;
    // The path of the file to write, proposed is offered first; empty when the user cancels.
    virtual QString Save_File(const QString& title, const QString& proposed,
                              const QString& filter) = 0;
    // The path of a file to read, looked for in folder first; empty when the user cancels.
    virtual QString Open_File(const QString& title, const QString& folder,
                              const QString& filter) = 0;
};
