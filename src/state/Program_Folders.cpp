/*
 * Derives the MASTER, PROJECTS and LANGUAGE folders from one program folder and lists the folders
 * to search for languages.
 */
#include "state/Program_Folders.h"

Program_Folders::Program_Folders(const QString& program_folder, const QString& shipped_languages)
    : Program_Folder(program_folder), Master_Folder(program_folder + QStringLiteral("/MASTER")),
      Projects_Folder(program_folder + QStringLiteral("/PROJECTS")),
      Language_Folder(program_folder + QStringLiteral("/LANGUAGE")),
      Shipped_Language_Folder(shipped_languages)
{
}

QStringList Program_Folders::Language_Folders() const
{
    QStringList folders{Language_Folder};
    // The shipped folder is added only when it is given and differs, so the same path is never
    // searched twice.
    if (!Shipped_Language_Folder.isEmpty() && Shipped_Language_Folder != Language_Folder)
        folders.append(Shipped_Language_Folder);
    return folders;
}
