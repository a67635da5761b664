#pragma once
// The rules file of a configuration: the root LoRaWAN_Set_Access holding LoRaWAN_Uplink and
// LoRaWAN_Downlink, one row element per rule with one attribute per data column, every
// attribute written and holding the cell text exactly as it stands.

#include "common/File_Access.h"
#include "common/Xml_Doc.h"
#include "rules/Rules_Table.h"

// Writes the rule lists of both tables (the rows above each table's first blank Start Byte) to
// path through the atomic-save helper. False with the platform's error text on failure; nothing is
// written into a configuration folder that is a symbolic link (Check_Own_Folder).
bool Save_Rules_File(const QString& path, const Rules_Table& uplink, const Rules_Table& downlink,
                     QString* error = nullptr);

struct Rules_Load_Report {
    enum class Outcome { Missing, Loaded, Unreadable } Result = Outcome::Missing;
    // Rules of the file that did not fit the tables' row count and were left out.
    int Not_Loaded = 0;
    // Rules put into each table, from row 1 on.
    int Uplink_Rules = 0;
    int Downlink_Rules = 0;
    // Unreadable: what is wrong with the file.
    File_Problem Problem;
};

// Puts the file's rules into the tables, which the caller has reset: the k-th child element of
// each list goes to table row k + 1, an attribute that is missing gives that column's value for
// a missing attribute ("Y" for Enable, "N" for the three trigger boxes, empty otherwise). A file
// that cannot be taken as a project file (Xml_Load_Rooted) or whose root lacks LoRaWAN_Uplink
// loads nothing and is reported Unreadable; a missing file loads nothing.
Rules_Load_Report Load_Rules_File(const QString& path, Rules_Table& uplink, Rules_Table& downlink);

// The rules as the editor shows them and the device gets them: both tables reset to the rows the
// port mode gives (Rules_Table_Rows), then the file loaded; rules beyond them are Not_Loaded.
Rules_Load_Report Load_Editor_Rules(const QString& path, bool fport_fixed, Rules_Table& uplink,
                                    Rules_Table& downlink);
// The same from the root of the rules document of path, already loaded; a null root is a missing
// file.
Rules_Load_Report Load_Editor_Rules(const pugi::xml_node& root, const QString& path,
                                    bool fport_fixed, Rules_Table& uplink, Rules_Table& downlink);
