#pragma once
// The process-wide state: folders, the active configuration, the device address, the language,
// the option flags, the texts, the row clipboard and the update choices. One object, owned by
// the main window and passed by reference to every window; a test builds its own on a temporary
// program folder.

#include "texts/Qt_Translation.h"
#include "texts/Text_Table.h"

#include <QString>
#include <QStringList>

class Message_Box;
class Echo_Client;
class Program_Runner;
class Version_Source;
class Url_Opener;

// Paths of the active configuration's files.
struct Project_Files {
    QString Par_Gen;    // parameter file
    QString Set_Access; // rules file
    QString Bin_Folder; // device images
};

class AppState {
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

    QString Active_Conf_Name;
    QString Active_Conf_Folder; // empty: no configuration is active
    Project_Files Files;

    QString Device_IP_Address = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Enable_Auto_Size = false;

    // Update dialog choices, not kept between runs.
    int Update_Option_Index = 0;
    bool Read_Back_Option = true;

    Text_Table Texts;
    Qt_Translation Qt_Texts; // Qt's own texts in the language of Texts
    QStringList Row_Clipboard;

    // Edges to the user and the outside world; the program installs the real ones, tests fakes.
    Message_Box* Messages = nullptr;
    Echo_Client* Echo = nullptr;
    Program_Runner* Runner = nullptr;
    Version_Source* Version = nullptr;
    Url_Opener* Urls = nullptr;

    bool Has_Active_Configuration() const { return !Active_Conf_Folder.isEmpty(); }

    // Makes name the active configuration (an empty name: none is active) and derives the files.
    void Activate_Configuration(const QString& name);

    // Recomputes Files from Active_Conf_Folder.
    void Set_Files();

    QString Text(int n) const { return Texts.Text(n); }

    // The folders to look for languages in, the user's first: its files win on the same name.
    QStringList Language_Folders() const;

    // Path of a file next to the executable, in the platform's separators for people and jobs.
    QString Program_File(const QString& name) const { return Program_Folder + u'/' + name; }
};
