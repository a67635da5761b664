/*
 * Loads a language into the texts, activates a configuration, and moves the options and the active
 * configuration's name between AppState and Program_Settings.
 */
#include "state/AppState.h"

#include "state/Configurations.h"
#include "texts/Language_File.h"

QString Program_Texts::Use_Language(const QStringList& folders, const QString& name)
{
    QString locale;
    // Load_Language fills locale, and Qt's own texts follow it.
    QString loaded = Load_Language(Texts, folders, name, &locale);
    Qt_Texts.Use(locale);
    return loaded;
}

void Session_State::Activate_Configuration(const QString& projects_folder, const QString& name)
{
    Active_Conf_Name = name;
    // An empty name clears the folder, so Has_Active_Configuration becomes false.
    Active_Conf_Folder = name.isEmpty() ? QString() : projects_folder + u'/' + name;
    Files = Project_Files_Of(Active_Conf_Folder);
}

AppState::AppState(const QString& program_folder, const QString& shipped_languages)
    : Program_Folders(program_folder, shipped_languages)
{
    Texts.Fill_Default_Texts();
}

void AppState::Restore(const Program_Settings& settings)
{
    // The settings are the options and the configuration's name: the options are taken whole.
    const Program_Options& options = settings;
    // Only the Program_Options base is overwritten; the session, texts and folders stay as they
    // are.
    static_cast<Program_Options&>(*this) = options;
    const QString& name = settings.Conf_Name;
    // A name that is not a configuration folder activates none.
    Activate_Configuration(Is_Configuration_Folder(Projects_Folder, name) ? name : QString());
}

Program_Settings AppState::Settings() const
{
    const Program_Options& options = *this;
    return {options, Active_Conf_Name};
}
