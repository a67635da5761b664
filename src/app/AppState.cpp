/*
 * Derives the data folders from the program folder, fills the default texts, and keeps Files in
 * step with the active configuration's folder.
 */
#include "app/AppState.h"

#include "app/Configurations.h"

AppState::AppState(const QString& program_folder)
    : Program_Folder(program_folder), Master_Folder(program_folder + QStringLiteral("/MASTER")),
      Projects_Folder(program_folder + QStringLiteral("/PROJECTS")),
      Language_Folder(program_folder + QStringLiteral("/LANGUAGE"))
{
    Texts.Fill_Default_Texts();
}

void AppState::Activate_Configuration(const QString& name)
{
    Active_Conf_Name = name;
    // An empty name leaves the folder empty, which Set_Files and Has_Active_Configuration treat as
    // no active configuration.
    Active_Conf_Folder = name.isEmpty() ? QString() : Projects_Folder + u'/' + name;
    Set_Files();
}

void AppState::Set_Files()
{
    // With no active folder every path is cleared, so none points into a previous configuration.
    if (Active_Conf_Folder.isEmpty()) {
        Files = {};
        return;
    }
    Files.Par_Gen = Active_Conf_Folder + u'/' + Par_Gen_File_Name;
    Files.Set_Access = Active_Conf_Folder + u'/' + Rules_File_Name;
    Files.Bin_Folder = Active_Conf_Folder + u'/' + Bin_Folder_Name;
}
