#include "params/Par_Gen_Limits.h"

#include "common/Text_Utils.h"
#include "params/Par_Gen_Format.h"

Xml_Load_Result Read_Par_Gen_Limits(const QString& path, Par_Gen_Limits& limits,
                                    File_Problem* problem)
{
    limits = {};
    pugi::xml_document doc;
    const Xml_Load_Result loaded = Xml_Load_Rooted(path, doc, problem);
    if (loaded != Xml_Load_Result::Loaded)
        return loaded;
    const pugi::xml_node root = Xml_First_Node(doc);
    QString text;
    if (Xml_Child_Text(root, Par_Gen_Element::LoRa_Payload_Size, text))
        limits.Max_Payload_Size = Text_To_Int(text, 0);
    if (Xml_Child_Text(root, Par_Gen_Element::LoRa_FPort, text))
        limits.FPort_Fixed = !Is_Variable_Port_Mode(text);
    return loaded;
}
