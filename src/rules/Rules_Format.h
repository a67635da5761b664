#pragma once
// The vocabulary of the rules file LoRaWAN_SetAccess.xml: its root, its two lists, the row
// element of a rule with one attribute per data column, and the small rules its readers share.
// Three readers take the file, each with its own fallbacks: the rules editor (Load_Rules_File),
// the payload check (Check_Config_LoraWAN) and the image builder (Load_Rules). The names and these
// rules are spelled here once.

#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "rules/Rules_Texts.h"

#include <QString>
#include <pugixml.hpp>

// The largest rules file read, in bytes. The largest the editor writes, 256 + 256 rules whose
// mnemonics are 255 characters of the kind that grows most when written, is about 690 KiB; a
// real one is tens of kilobytes.
inline constexpr int Max_Rules_File_Size = 2 * 1024 * 1024;

namespace Rules_Element {
inline constexpr char Root[] = "LoRaWAN_Set_Access";
inline constexpr char Uplink_List[] = "LoRaWAN_Uplink";
inline constexpr char Downlink_List[] = "LoRaWAN_Downlink";
inline constexpr char Row[] = "row";
} // namespace Rules_Element

// The attributes of a row, in file order.
namespace Rules_Attribute {
inline constexpr char Enable[] = "Enable";
inline constexpr char Start_Byte[] = "StartByte";
inline constexpr char Num_Byte[] = "NumByte";
inline constexpr char On_Change[] = "OnChange"; // uplink only
inline constexpr char On_CMD[] = "OnCMD";       // uplink only
inline constexpr char On_Timer[] = "OnTimer";   // uplink only
inline constexpr char Time[] = "Time";          // uplink only
inline constexpr char FPort[] = "FPort";
inline constexpr char Mnemonic[] = "Mnemonic";
} // namespace Rules_Attribute

// A check box of a rule (Enable and the three triggers) holds "Y" when ticked, "N" when not.
inline constexpr char Rules_Ticked[] = "Y";
inline constexpr char Rules_Not_Ticked[] = "N";

// The rules of a list are its child elements; comments and processing instructions between them
// are no rules.
inline bool Is_Rule_Node(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element;
}

// Whether the device images carry a rule of the file: its Enable, trimmed and in any case, is "Y",
// or it has no Enable at all. The image builder packs exactly these rules and the payload check
// checks exactly these, so no rule reaches the device unchecked. The editor reads a cell's Enable
// by its own rule (Rules_Table::Is_Enabled): it never writes a row without Enable.
inline bool Is_Packed_Rule(const pugi::xml_node& rule)
{
    const pugi::xml_attribute enable = rule.attribute(Rules_Attribute::Enable);
    return !enable ||
           Upper_Text(Trim_Text(Xml_String(enable.value()))) == QLatin1String(Rules_Ticked);
}

// Why a rules file without one of its lists (Rules_Element) is not taken: the number of the text
// "no <list> list".
inline int Missing_List_Text(const char* list)
{
    return QLatin1String(list) == QLatin1String(Rules_Element::Uplink_List)
               ? Rules_Text::No_Uplink_List
               : Rules_Text::No_Downlink_List;
}
