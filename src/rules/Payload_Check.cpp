#include "rules/Payload_Check.h"

#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "rules/Par_Gen_Limits.h"

Payload_Check Check_Config_LoraWAN(const QString& par_gen_path, const QString& rules_path,
                                   File_Problem* problem)
{
    Par_Gen_Limits limits;
    if (Read_Par_Gen_Limits(par_gen_path, limits, problem) == Xml_Load_Result::Malformed)
        return Payload_Check::Unreadable;

    pugi::xml_document doc;
    const Xml_Load_Result loaded = Xml_Load_Rooted(rules_path, doc, problem);
    if (loaded == Xml_Load_Result::Missing)
        return Payload_Check::Conforms;
    if (loaded == Xml_Load_Result::Malformed)
        return Payload_Check::Unreadable;
    const pugi::xml_node uplink = Xml_First_Node(doc).child("LoRaWAN_Uplink");
    if (!uplink) {
        if (problem)
            *problem = {rules_path, 0, QStringLiteral("no LoRaWAN_Uplink list")};
        return Payload_Check::Unreadable;
    }

    // 64-bit bound: a payload size near the bottom of the integer range must not wrap.
    const qint64 max_bytes = qint64(limits.Max_Payload_Size) - 2;
    for (const pugi::xml_node& rule : uplink.children()) {
        if (rule.type() != pugi::node_element)
            continue; // comments and processing instructions are not rules
        if (Xml_String(rule.attribute("Enable").value()) != QLatin1String("Y"))
            continue;
        const pugi::xml_attribute num_byte = rule.attribute("NumByte");
        const int n = num_byte ? Text_To_Int(Xml_String(num_byte.value()), -1) : -1;
        if (n < 0 || n > max_bytes)
            return Payload_Check::Not_Conforming;
    }
    return Payload_Check::Conforms;
}
