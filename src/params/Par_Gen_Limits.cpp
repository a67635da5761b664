/*
 * Reads the few values the rules need from the parameter file. The path overload resets the
 * result, loads the document with the file-size bound and, only on success, hands its first node
 * to the node overload. The node overload resets again and reads each element on its own, so a
 * missing one keeps its default.
 */
#include "params/Par_Gen_Limits.h"

#include "common/Text_Utils.h"
#include "params/Par_Gen_Format.h"

Xml_Load_Result Read_Par_Gen_Limits(const QString& path, Par_Gen_Limits& limits,
                                    File_Problem* problem)
{
    // The reset comes before loading, so a failed load leaves defaults and not the caller's
    // earlier values.
    limits = {};
    pugi::xml_document doc;
    const Xml_Load_Result loaded =
        Xml_Load_Rooted(path, doc, problem, nullptr, Max_Par_Gen_File_Size);
    if (loaded != Xml_Load_Result::Loaded)
        return loaded;
    Read_Par_Gen_Limits(Xml_First_Node(doc), limits);
    return loaded;
}

void Read_Par_Gen_Limits(const pugi::xml_node& root, Par_Gen_Limits& limits)
{
    using namespace Par_Gen_Element;
    // The node overload resets too, so it also starts from defaults when called on its own.
    limits = {};
    QString text;
    if (Xml_Child_Text(root, LoRa_Payload_Size, text))
        limits.Max_Payload_Size = Text_To_Int(text, 0);
    if (Xml_Child_Text(root, LoRa_FPort, text))
        limits.FPort_Fixed = !Is_Variable_Port_Mode(text);
    limits.RF_Band = Xml_Child_Text_Or(root, LoRa_RF_Band, QString());
    limits.Data_Rate = Xml_Child_Text_Or(root, LoRa_DataRate, QString());
    limits.Transmission_Type = Xml_Child_Text_Or(root, LoRa_Transmission_Type, QString());
    limits.Network_Type = Xml_Child_Text_Or(root, LoRa_Network_Type, QString());
    if (Xml_Child_Text(root, LoRa_Adaptive_DataRate, text))
        limits.Adaptive_Data_Rate = Text_To_Int(text, 0) != 0;
}
