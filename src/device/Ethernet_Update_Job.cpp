#include "device/Ethernet_Update_Job.h"

#include "common/Xml_Doc.h"

#include <QDir>

namespace {

enum class Operation_Kind { Firmware, Parameter_Image, Rules_Image };

void Add_Operation(pugi::xml_node operations, Operation_Kind kind, const Update_Job_Fields& f,
                   bool last)
{
    const bool firmware = kind == Operation_Kind::Firmware;
    QString file;
    QString start;
    switch (kind) {
    case Operation_Kind::Firmware:
        file = f.Master_Folder + u'/' + Firmware_File_Name;
        start = QStringLiteral("0x8000");
        break;
    case Operation_Kind::Parameter_Image:
        file = f.Active_Conf_Folder + QStringLiteral("/bin/bank1.bin");
        start = QStringLiteral("0x07000");
        break;
    case Operation_Kind::Rules_Image:
        file = f.Active_Conf_Folder + QStringLiteral("/bin/bank2.bin");
        start = QStringLiteral("0x80000");
        break;
    }
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    pugi::xml_node op = operations.append_child("Operation");
    Xml_Add_Text_Element(op, "Ope_Protection_Enabled", QString());
    Xml_Add_Text_Element(op, "Ope_GoToBoot_Before", zero);
    Xml_Add_Text_Element(op, "Ope_GoToApp_Before", zero);
    Xml_Add_Text_Element(op, "Ope_IP_Address", QString());
    Xml_Add_Text_Element(op, "Ope_Port", QStringLiteral("2008"));
    Xml_Add_Text_Element(op, "Ope_Port_Sec", QStringLiteral("2007"));
    Xml_Add_Text_Element(op, "Ope_Erase_Memory", zero);
    Xml_Add_Text_Element(op, "Ope_FileName", QDir::toNativeSeparators(file));
    Xml_Add_Text_Element(op, "Ope_Start_Address", start);
    Xml_Add_Text_Element(op, "Ope_Memory_Type", zero);
    Xml_Add_Text_Element(op, "Ope_Bank_Type", firmware ? one : QStringLiteral("2"));
    Xml_Add_Text_Element(op, "Ope_Read_Back", f.Read_Back ? one : zero);
    Xml_Add_Text_Element(op, "Ope_Write_CSS", firmware ? one : zero);
    Xml_Add_Text_Element(op, "Ope_Address_CSS", QStringLiteral("0x07A00"));
    Xml_Add_Text_Element(op, "Ope_Command_CSS", QStringLiteral("0x02"));
    Xml_Add_Text_Element(op, "Ope_Write_Internal_Data",
                         kind == Operation_Kind::Parameter_Image ? one : zero);
    Xml_Add_Text_Element(op, "Ope_WID_Address", QStringLiteral("0x07810"));
    Xml_Add_Text_Element(op, "Ope_WID_Command", QStringLiteral("0x02"));
    Xml_Add_Text_Element(op, "Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01"));
    // The device goes back to its application after the last transfer of the job.
    Xml_Add_Text_Element(op, "Ope_GoToApp_After", last ? one : zero);
}

} // namespace

bool Job_Sends_Images(int option_index)
{
    return option_index == 0 || option_index == 2;
}

void Build_Update_Job(pugi::xml_document& doc, const Update_Job_Fields& f)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    Xml_Add_Text_Element(root, "Version", QStringLiteral("1000"));
    Xml_Add_Text_Element(root, "Title", QStringLiteral("Tarnwell - CFX4410 Ethernet Update"));
    Xml_Add_Text_Element(root, "IP_Address_Dev", f.Device_Address);
    Xml_Add_Text_Element(root, "Application_Port", QStringLiteral("10000"));
    Xml_Add_Text_Element(root, "Boot_Port", QStringLiteral("2008"));
    Xml_Add_Text_Element(root, "Boot_Port_Sec", QStringLiteral("2007"));
    Xml_Add_Text_Element(root, "Address_Protection", QStringLiteral("0x07800"));
    pugi::xml_node protections = root.append_child("Protections");
    Xml_Add_Text_Element(protections, "Protection", QStringLiteral("0x2C8"));
    pugi::xml_node operations = root.append_child("Operations");

    const bool firmware = f.Option_Index == 0 || f.Option_Index == 1;
    const bool configuration = Job_Sends_Images(f.Option_Index);
    if (firmware)
        Add_Operation(operations, Operation_Kind::Firmware, f, !configuration);
    if (configuration) {
        Add_Operation(operations, Operation_Kind::Parameter_Image, f, false);
        Add_Operation(operations, Operation_Kind::Rules_Image, f, true);
    }
}

bool Save_Update_Job(const QString& path, const Update_Job_Fields& fields, QString* error)
{
    pugi::xml_document doc;
    Build_Update_Job(doc, fields);
    return Xml_Save(doc, path, error);
}
