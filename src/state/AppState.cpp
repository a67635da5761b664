#include "state/AppState.h"

#include "state/Configurations.h"
#include "texts/Language_File.h"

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

QString AppState::Use_Language(const QString& name)
{
    QString locale;
    const QString loaded = Load_Language(Texts, Language_Folders(), name, &locale);
    Qt_Texts.Use(locale);
    return loaded;
}

void AppState::Activate_Configuration(const QString& name)
{
    Active_Conf_Name = name;
    Active_Conf_Folder = name.isEmpty() ? QString() : Projects_Folder + u'/' + name;
    Files = Project_Files_Of(Active_Conf_Folder);
}

void AppState::Restore(const Program_Settings& settings)
{
    static_cast<Program_Options&>(*this) = settings;
    const QString& name = settings.Conf_Name;
    Activate_Configuration(Is_Configuration_Folder(Projects_Folder, name) ? name : QString());
}

Program_Settings AppState::Settings() const
{
    Program_Settings settings;
    static_cast<Program_Options&>(settings) = *this;
    settings.Conf_Name = Active_Conf_Name;
    return settings;
}
