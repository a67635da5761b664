#pragma once
// The communication parameters of one configuration and their file, ParGen.xml, read and written
// by the rows of its table (Par_Gen_Table.h, which holds the record Par_Gen_Fields). The fixed
// item lists live here too, so the window and the file agree on them.

#include "common/File_Access.h"
#include "params/Par_Gen_Table.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

// Fixed item lists of the window (never translated: several are stored as they are).
const QStringList& Network_Type_Items();
const QStringList& Transmission_Type_Items();
const QStringList& Activation_Method_Items(); // position 0: ABP, position 1: OTAA
const QStringList& FPort_Items();

// Whether the stored transmission type asks for confirmed uplinks: exactly as the list writes it
// ("confirmed" is no confirmed transmission). The image codes it this way.
bool Is_Confirmed_Transmission(const QString& transmission_type);
// Whether the stored network type is the public one: trimmed and in any case, as the image codes
// it ("Private", anything else and nothing at all are not).
bool Is_Public_Network(const QString& network_type);
const QStringList& Frequency_SubBand_Items();
const QStringList& Serial_Items();
const QStringList& Baudrate_Items();
const QStringList& Parity_Items();
const QStringList& StopBits_Items();

// The fields of a new configuration (no parameter file yet).
Par_Gen_Fields Default_Par_Gen_Fields();

enum class Par_Gen_Source {
    File,      // read from the file, with fallbacks for what was missing
    Missing,   // no file: the defaults
    Unreadable // the file exists but cannot be taken as a parameter file: the defaults
};

struct Par_Gen_Read {
    Par_Gen_Fields Fields;
    Par_Gen_Source Source = Par_Gen_Source::Missing;
    File_Problem Problem; // Unreadable: why
};

// Reads the parameter file into the fields the window shows after loading it. The payload size is
// the stored text; the window replaces it with the value computed from band and data rate. A file
// that is refused, not well-formed or does not begin with its root element is Unreadable: taking
// every fallback from it would replace the user's values at the next OK without a word.
Par_Gen_Read Read_Par_Gen(const QString& path);
// The fields read from the root of a parameter document already loaded, as Read_Par_Gen reads
// them from a file.
Par_Gen_Fields Read_Par_Gen_Fields(const pugi::xml_node& root);

// The file's content for the fields: root Par_Gen with its 38 elements, then the version comment.
QByteArray Par_Gen_Bytes(const Par_Gen_Fields& fields);

// Replaces the file at path with the fields. On failure returns false with the platform's error
// text in error; the previous file is then left as it was. The file holds the LoRaWAN keys: it is
// readable by its owner alone, whatever file it replaces. Nothing is written into a configuration
// folder that is a symbolic link (Check_Own_Folder).
bool Write_Par_Gen(const QString& path, const Par_Gen_Fields& fields, QString* error = nullptr);
