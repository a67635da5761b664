#pragma once
// The folders of the program, all below the one where it keeps its data.

#include <QString>
#include <QStringList>

// Where the program keeps its files: its own folder, the firmware in MASTER, the configurations in
// PROJECTS and the languages.
struct Program_Folders {
    // program_folder: where the program keeps its data (the executable's folder, or the user's
    // data folder for an installed program), without trailing separator. shipped_languages: the
    // languages installed with the program, when they lie elsewhere.
    explicit Program_Folders(const QString& program_folder,
                             const QString& shipped_languages = QString());

    QString Program_Folder;
    QString Master_Folder;
    QString Projects_Folder;
    QString Language_Folder;
    QString Shipped_Language_Folder; // empty: the languages are all in Language_Folder

    // The folders to look for languages in, the user's first: its files win on the same name.
    QStringList Language_Folders() const;

    // Path of a file next to the executable ("/" separators).
    QString Program_File(const QString& name) const { return Program_Folder + u'/' + name; }
};
