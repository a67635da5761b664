#pragma once
// A configuration carried as one file, "<name>.fabricor": a zip archive holding the
// configuration's parameter and rules files and its commissioning sheet (those it has) and
// Manifest.xml, which tells the
// converter model, the program version, the date of the export and whether the keys are in it.

#include "common/Fault.h"
#include "common/Staging_Folder.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

inline const QString Archive_Suffix = QStringLiteral(".fabricor");
inline const QString Manifest_File_Name = QStringLiteral("Manifest.xml");

struct Archive_Manifest {
    QString Software_Code;
    QString Software_Version;
    QString Date; // of the export, ISO 8601 in UTC
    bool Keys_Included = true;
};

struct Configuration_Archive {
    Archive_Manifest Manifest;
    QMap<QString, QByteArray> Files; // configuration file name -> its bytes, as exported
};

// Writes the archive of the configuration folder to archive_path, replacing that file whole.
// Without the keys, the three LoRaWAN keys and the device address of the parameter file are
// emptied (their elements stay), and the commissioning sheet, which holds none, goes in as it is;
// with them, the files go in byte for byte and the archive is
// readable by its owner alone. Refuses a configuration whose files cannot be read. The fault
// Archive_Text::Not_Exported with the reason on failure.
std::optional<Fault> Export_Configuration(const QString& folder, const QString& archive_path,
                                          bool with_keys);

// Reads an archive and checks it, creating nothing: a file the program may read (File_Access),
// a zip archive whose entries are only Manifest.xml and the configuration's files
// (Configuration_File_Names: ParGen.xml, LoRaWAN_SetAccess.xml, Commissioning.xml), each
// once, each a plain file (no folder, no link, no path) of at most Max_File_Size bytes, read
// whole with its checksum; a manifest of this converter model. Otherwise the fault
// Archive_Text::Not_An_Archive with what is wrong.
std::optional<Fault> Read_Configuration_Archive(const QString& archive_path,
                                                Configuration_Archive& archive);

// The name an imported configuration is offered: the archive's file name without its last
// suffix.
QString Archive_Configuration_Name(const QString& archive_path);

// An archive unpacked out of sight, in a hidden folder of PROJECTS, its files read back by the
// program's readers; it becomes a configuration only when it is published under a name, and
// leaves nothing behind otherwise.
class Archive_Import {
public:
    explicit Archive_Import(const QString& projects_folder);

    // Reads and checks the archive (Read_Configuration_Archive), writes its files into the hidden
    // folder with an empty bin folder and runs the readers on them. Archive_Text::Not_An_Archive
    // when the archive or a file in it fails, Archive_Text::Not_Imported when the files cannot be
    // written.
    std::optional<Fault> Unpack(const QString& archive_path);

    // Gives the unpacked configuration its name: refused as a new name is
    // (Check_New_Configuration); Archive_Text::Not_Imported when the folder cannot be renamed.
    std::optional<Fault> Publish(const QString& name);

private:
    QString Projects_Folder;
    Staging_Folder Staging;
};

// Creates the configuration name under projects_folder from the archive: the name is checked
// first, then the archive is unpacked and published (Archive_Import).
std::optional<Fault> Import_Configuration(const QString& archive_path,
                                          const QString& projects_folder, const QString& name);
