/*
 * Decides whether the uplink rules that the image builder will pack fit the payload size stored in
 * the parameter file. Check_Config_LoraWAN loads both files and passes the rules root to
 * Check_Rules_Payload, which a caller holding an already loaded document can call directly. Only
 * the NumByte of each packed uplink rule is checked, and the first rule out of bounds ends the
 * check.
 */
#include "rules/Payload_Check.h"

#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "params/Par_Gen_Limits.h"
#include "rules/Rules_Format.h"
#include "rules/Rules_Table.h"

Payload_Check Check_Config_LoraWAN(const QString& par_gen_path, const QString& rules_path,
                                   File_Problem* problem)
{
    Par_Gen_Limits limits;
    // Only a malformed parameter file stops the check here; a Missing result goes on to the rules
    // file.
    if (Read_Par_Gen_Limits(par_gen_path, limits, problem) == Xml_Load_Result::Malformed)
        return Payload_Check::Unreadable;

    pugi::xml_document doc;
    switch (Xml_Load_Rooted(rules_path, doc, problem, nullptr, Max_Rules_File_Size)) {
    case Xml_Load_Result::Missing:
        // A missing rules file counts as conforming, the same as the null root in
        // Check_Rules_Payload.
        return Payload_Check::Conforms;
    case Xml_Load_Result::Malformed:
        return Payload_Check::Unreadable;
    case Xml_Load_Result::Loaded:
        break;
    }
    return Check_Rules_Payload(Xml_First_Node(doc), rules_path, limits.Max_Payload_Size, problem);
}

Payload_Check Check_Rules_Payload(const pugi::xml_node& rules_root, const QString& rules_path,
                                  int max_payload_size, File_Problem* problem)
{
    if (!rules_root)
        return Payload_Check::Conforms;
    const pugi::xml_node uplink = rules_root.child(Rules_Element::Uplink_List);
    if (!uplink) {
        if (problem)
            *problem = {rules_path, Missing_List_Text(Rules_Element::Uplink_List), QString()};
        return Payload_Check::Unreadable;
    }

    // The same byte-count bound that Find_Rules_Fault applies to the table before saving.
    const qint64 max_bytes = Max_Num_Byte(max_payload_size);
    for (const pugi::xml_node& rule : uplink.children()) {
        if (!Is_Rule_Node(rule))
            continue;
        // Every rule the image builder packs is checked, however its Enable is written.
        if (!Is_Packed_Rule(rule))
            continue;
        const pugi::xml_attribute num_byte = rule.attribute(Rules_Attribute::Num_Byte);
        // A missing NumByte, or text that is not a whole number, becomes -1 and fails the n < 0
        // test.
        const int n = num_byte ? Text_To_Int(Xml_String(num_byte.value()), -1) : -1;
        if (n < 0 || n > max_bytes)
            return Payload_Check::Not_Conforming;
    }
    return Payload_Check::Conforms;
}
