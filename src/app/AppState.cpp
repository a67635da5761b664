#include "app/AppState.h"

AppState::AppState(const QString& program_folder, const QString& shipped_languages)
    : Program_Folder(program_folder), Master_Folder(program_folder + QStringLiteral("/MASTER")),
      Projects_Folder(program_folder + QStringLiteral("/PROJECTS")),
      Language_Folder(program_folder + QStringLiteral("/LANGUAGE")),
      Shipped_Language_Folder(shipped_languages)
{
    Texts.Fill_Default_Texts();
}

QStringList AppState::Language_Folders() const
{
    QStringList folders{Language_Folder};
    if (!Shipped_Language_Folder.isEmpty() && Shipped_Language_Folder != Language_Folder)
        folders.append(Shipped_Language_Folder);
    return folders;
}

void AppState::Activate_Configuration(const QString& name)
{
    Active_Conf_Name = name;
    Active_Conf_Folder = name.isEmpty() ? QString() : Projects_Folder + u'/' + name;
    Set_Files();
}

void AppState::Set_Files()
{
    if (Active_Conf_Folder.isEmpty()) {
        Files = {};
        return;
    }
    Files.Par_Gen = Active_Conf_Folder + QStringLiteral("/ParGen.xml");
    Files.Set_Access = Active_Conf_Folder + QStringLiteral("/LoRaWAN_SetAccess.xml");
    Files.Bin_Folder = Active_Conf_Folder + QStringLiteral("/bin");
}
