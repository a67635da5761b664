#pragma once
// A configuration carried as one file, "<name>.fabricor": a zip archive holding the
// configuration's parameter and rules files (those it has) and Manifest.xml, which tells the
// converter model, the program version, the date of the export and whether the keys are in it.

#include "app/Configurations.h"

#include <QByteArray>
#include <QMap>
#include <QString>

inline const QString Archive_Suffix = QStringLiteral(".fabricor");
inline const QString Manifest_File_Name = QStringLiteral("Manifest.xml");

// No archive and no file in one is larger than this: a configuration's files are a few kilobytes.
inline constexpr qint64 Archive_Size_Limit = 4 * 1024 * 1024;
inline constexpr qint64 Archive_Entry_Limit = 1024 * 1024;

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
// emptied (their elements stay); with them, the files go in byte for byte and the archive is
// readable by its owner alone. Refuses a configuration whose files cannot be read. Text 220
// with the reason on failure.
Conf_Outcome Export_Configuration(const QString& folder, const QString& archive_path,
                                  bool with_keys);

// Reads an archive and checks it, creating nothing: a regular file of at most Archive_Size_Limit
// bytes, a zip archive whose entries are only Manifest.xml, ParGen.xml and
// LoRaWAN_SetAccess.xml, each once, each a plain file (no folder, no link, no path) of at most
// Archive_Entry_Limit bytes, read whole with its checksum; a manifest of this converter model.
// False with the reason in problem.
bool Read_Configuration_Archive(const QString& archive_path, Configuration_Archive& archive,
                                QString* problem = nullptr);

// The name an imported configuration is offered: the archive's file name without its last
// suffix.
QString Archive_Configuration_Name(const QString& archive_path);

// Creates the configuration name under projects_folder from the archive: refused as a new name
// is (texts 105, 106, 107); text 221 with the reason when the archive fails
// Read_Configuration_Archive or a file in it fails its reader; text 222 with the reason when the
// files cannot be written. The files are written and read back in a hidden folder, which gets
// its name only when all is well; otherwise nothing is left behind.
Conf_Outcome Import_Configuration(const QString& archive_path, const QString& projects_folder,
                                  const QString& name);
