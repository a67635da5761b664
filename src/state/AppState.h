#pragma once
// The process-wide state, in four parts that windows take apart: the options the settings file
// keeps (Program_Options), the session (the active configuration and its files, the update
// choices, the row clipboard: forgotten at the end of the run), the texts in use (Program_Texts)
// and where the program keeps its files (Program_Folders). AppState holds the four; it is owned by
// the main window, and a window takes only the parts it uses. A test builds its own on a temporary
// program folder. The edges to the outside world are not state: see Edges.

#include "state/Program_Folders.h"
#include "state/Project_Files.h"
#include "state/Settings_File.h"
#include "texts/Qt_Translation.h"
#include "texts/Text_Table.h"

#include <QString>
#include <QStringList>

// The texts in use: the table, and Qt's own texts in the language of the table.
struct Program_Texts {
    Text_Table Texts;
    Qt_Translation Qt_Texts;

    QString Text(int n) const { return Texts.Text(n); }
    QString Text(const Fault& fault) const { return Texts.Text(fault); }

    // The texts become the English defaults overlaid by the file of language name, looked for in
    // folders in order (Load_Language), and Qt's own texts follow its locale. Returns the language
    // loaded: name, or "English" when name's file cannot be read.
    QString Use_Language(const QStringList& folders, const QString& name);
};

// What one run works on and does not keep: the active configuration, the update dialog's choices
// and the rows copied in the rules editor.
struct Session_State {
    QString Active_Conf_Name;
    QString Active_Conf_Folder; // empty: no configuration is active
    Project_Files Files;

    int Update_Option_Index = 0;
    bool Read_Back_Option = true;

    QStringList Row_Clipboard;

    bool Has_Active_Configuration() const { return !Active_Conf_Folder.isEmpty(); }

    // Makes name, a configuration of projects_folder, the active configuration (an empty name:
    // none is active) and derives its files.
    void Activate_Configuration(const QString& projects_folder, const QString& name);
};

class AppState : public Program_Options,
                 public Session_State,
                 public Program_Texts,
                 public Program_Folders {
public:
    explicit AppState(const QString& program_folder, const QString& shipped_languages = QString());

    // Makes name, a configuration of PROJECTS, the active configuration (an empty name: none is
    // active) and derives its files.
    void Activate_Configuration(const QString& name)
    {
        Session_State::Activate_Configuration(Projects_Folder, name);
    }

    // Takes the options of settings and restores its configuration when PROJECTS still holds a
    // configuration folder of that name (Is_Configuration_Folder); otherwise none is active. A
    // name edited by hand to reach outside PROJECTS, or a folder that is a link, restores nothing.
    void Restore(const Program_Settings& settings);

    // What the settings file keeps of the state.
    Program_Settings Settings() const;

    // The language name in the folders of the program (Program_Texts::Use_Language).
    QString Use_Language(const QString& name)
    {
        return Program_Texts::Use_Language(Language_Folders(), name);
    }
};
