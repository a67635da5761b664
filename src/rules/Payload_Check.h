#pragma once
// The payload conformity check that the update step runs before it builds the device images.

#include "common/File_Access.h"
#include "common/Xml_Doc.h"

#include <QString>

// Result of the payload conformity check of the update step.
enum class Payload_Check { Conforms, Not_Conforming, Unreadable };

// Checks every uplink rule of the rules file that the image builder packs (Is_Packed_Rule)
// against the maximum payload size stored in the parameter file. Unreadable when either file exists
// but cannot be taken as a project file (Xml_Load_Rooted), or the rules file lacks its uplink list;
// problem then says which file and why.
Payload_Check Check_Config_LoraWAN(const QString& par_gen_path, const QString& rules_path,
                                   File_Problem* problem = nullptr);

// The same check of the rules document of rules_path, already loaded (a null root is a missing
// file), against max_payload_size, the payload size stored in the parameter file.
Payload_Check Check_Rules_Payload(const pugi::xml_node& rules_root, const QString& rules_path,
                                  int max_payload_size, File_Problem* problem = nullptr);
