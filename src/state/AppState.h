#pragma once
// The process-wide state, in three parts that windows take apart: the options the settings file
// keeps (Program_Options), the session (the active configuration and its files, the update
// choices, the row clipboard: forgotten at the end of the run) and the texts in use
// (Program_Texts). AppState holds the three with the program's folders; it is owned by the main
// window, and a window takes only the parts it uses. A test builds its own on a temporary program
// folder. The edges to the outside world are not state: see Edges.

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
};

class AppState : public Program_Options, public Session_State, public Program_Texts {
public:
    // program_folder: where the program keeps its data (the executable's folder, or the user's
    // data folder for an installed program), without trailing separator. shipped_languages: the
    // languages installed with the program, when they lie elsewhere.
    explicit AppState(const QString& program_folder, const QString& shipped_languages = QString());

    QString Program_Folder;
    QString Master_Folder;
    QString Projects_Folder;
    QString Language_Folder;
    QString Shipped_Language_Folder; // empty: the languages are all in Language_Folder

    // Makes name the active configuration (an empty name: none is active) and derives the files.
    void Activate_Configuration(const QString& name);

    // Takes the options of settings and restores its configuration when PROJECTS still holds a
    // configuration folder of that name (Is_Configuration_Folder); otherwise none is active. A
    // name edited by hand to reach outside PROJECTS, or a folder that is a link, restores nothing.
    void Restore(const Program_Settings& settings);

    // What the settings file keeps of the state.
    Program_Settings Settings() const;

    // The folders to look for languages in, the user's first: its files win on the same name.
    QStringList Language_Folders() const;

    // Texts become the English defaults overlaid by the file of language name (Load_Language),
    // and Qt's own texts follow its locale. Returns the language loaded: name, or "English" when
    // name's file cannot be read.
    QString Use_Language(const QString& name);

    // Path of a file next to the executable ("/" separators).
    QString Program_File(const QString& name) const { return Program_Folder + u'/' + name; }
};
