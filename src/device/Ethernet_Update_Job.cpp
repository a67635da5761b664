/*
 * Builds and saves the XML job that tells the updater which device to reach and what to write
 * where. Build_Update_Job clears the document and writes the fixed header: version, title, the
 * device address, ports and protection. It then appends one operation per transfer that the option
 * index selects, always in the order firmware, parameter image, rules image. Add_Operation writes
 * the same ordered set of elements into every operation. Only the file, start address, bank type,
 * the CSS and internal-data flags and the return-to-application flag differ between operations.
 * Save_Update_Job builds into a fresh document and returns what Xml_Save reports.
 */
#include "device/Ethernet_Update_Job.h"

#include "common/Xml_Doc.h"
#include "device/Image_Layout.h"
#include "state/Project_Files.h"

#include <QDir>

namespace {

// The three transfers a job can hold; Build_Update_Job appends them in the order listed here.
enum class Operation_Kind { Firmware, Parameter_Image, Rules_Image };

// Turns the Latin-1 constant texts of Job_Value into QString.
QString Value(const char* text)
{
    return QString::fromLatin1(text);
}

QString Flag(bool on)
{
    return Value(on ? Job_Value::Yes : Job_Value::No);
}

// last is true only for the final operation of the job; it is the only element that depends on
// where the operation stands in the job.
void Add_Operation(pugi::xml_node operations, Operation_Kind kind, const Update_Job_Fields& f,
                   bool last)
{
    using namespace Job_Element;
    const bool firmware = kind == Operation_Kind::Firmware;
    // The images come from the bin folder of the active configuration, the firmware from the
    // master folder.
    const QString bin_folder = Project_Files_Of(f.Active_Conf_Folder).Bin_Folder;
    QString file;
    QString start;
    switch (kind) {
    case Operation_Kind::Firmware:
        // Paths are joined with "/" and only turned into the platform's separators when written,
        // in the file-name element below.
        file = f.Master_Folder + u'/' + Firmware_File_Name;
        start = Value(Job_Value::Firmware_Address);
        break;
    case Operation_Kind::Parameter_Image:
        file = bin_folder + u'/' + Bank1_File_Name;
        start = Device_Address_Text(Parameter_Image_Address);
        break;
    case Operation_Kind::Rules_Image:
        file = bin_folder + u'/' + Bank2_File_Name;
        start = Device_Address_Text(Rules_Image_Address);
        break;
    }
    pugi::xml_node op = operations.append_child(Operation);
    Xml_Add_Text_Element(op, Ope_Protection_Enabled, QString());
    Xml_Add_Text_Element(op, Ope_GoToBoot_Before, Flag(false));
    Xml_Add_Text_Element(op, Ope_GoToApp_Before, Flag(false));
    Xml_Add_Text_Element(op, Ope_IP_Address, QString());
    Xml_Add_Text_Element(op, Ope_Port, Value(Job_Value::Boot_Port));
    Xml_Add_Text_Element(op, Ope_Port_Sec, Value(Job_Value::Boot_Port_Sec));
    Xml_Add_Text_Element(op, Ope_Erase_Memory, Flag(false));
    Xml_Add_Text_Element(op, Ope_FileName, QDir::toNativeSeparators(file));
    Xml_Add_Text_Element(op, Ope_Start_Address, start);
    Xml_Add_Text_Element(op, Ope_Memory_Type, Flag(false));
    Xml_Add_Text_Element(op, Ope_Bank_Type,
                         Value(firmware ? Job_Value::Firmware_Bank : Job_Value::Image_Bank));
    Xml_Add_Text_Element(op, Ope_Read_Back, Flag(f.Read_Back));
    // The CSS write is requested for the firmware operation only.
    Xml_Add_Text_Element(op, Ope_Write_CSS, Flag(firmware));
    Xml_Add_Text_Element(op, Ope_Address_CSS, Value(Job_Value::Address_CSS));
    Xml_Add_Text_Element(op, Ope_Command_CSS, Value(Job_Value::Command_CSS));
    // Internal data is written only together with the parameter image.
    Xml_Add_Text_Element(op, Ope_Write_Internal_Data,
                         Flag(kind == Operation_Kind::Parameter_Image));
    Xml_Add_Text_Element(op, Ope_WID_Address, Value(Job_Value::WID_Address));
    Xml_Add_Text_Element(op, Ope_WID_Command, Value(Job_Value::WID_Command));
    Xml_Add_Text_Element(op, Ope_WID_Data, Value(Job_Value::WID_Data));
    // The device goes back to its application after the last transfer of the job.
    Xml_Add_Text_Element(op, Ope_GoToApp_After, Flag(last));
}

} // namespace

// reset discards anything the document held, so a reused document ends up holding only this job.
void Build_Update_Job(pugi::xml_document& doc, const Update_Job_Fields& f)
{
    using namespace Job_Element;
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    Xml_Add_Text_Element(root, Version, Value(Job_Value::Version));
    Xml_Add_Text_Element(root, Title, Value(Job_Value::Title));
    Xml_Add_Text_Element(root, IP_Address_Dev, f.Device_Address);
    Xml_Add_Text_Element(root, Application_Port, QString::number(Device_Application_Port));
    Xml_Add_Text_Element(root, Boot_Port, Value(Job_Value::Boot_Port));
    Xml_Add_Text_Element(root, Boot_Port_Sec, Value(Job_Value::Boot_Port_Sec));
    Xml_Add_Text_Element(root, Address_Protection, Value(Job_Value::Address_Protection));
    pugi::xml_node protections = root.append_child(Protections);
    Xml_Add_Text_Element(protections, Protection, Value(Job_Value::Protection));
    pugi::xml_node operations = root.append_child(Operations);

    // When both parts are sent, the firmware operation gets last = false and the rules image gets
    // last = true, so only the final operation sends the device back to its application; firmware
    // alone gets last = true.
    const bool firmware = Job_Sends_Firmware(f.Option_Index);
    const bool configuration = Job_Sends_Images(f.Option_Index);
    if (firmware)
        Add_Operation(operations, Operation_Kind::Firmware, f, !configuration);
    if (configuration) {
        Add_Operation(operations, Operation_Kind::Parameter_Image, f, false);
        Add_Operation(operations, Operation_Kind::Rules_Image, f, true);
    }
}

// Building cannot fail, so the result and any error text come from Xml_Save alone.
bool Save_Update_Job(const QString& path, const Update_Job_Fields& fields, QString* error)
{
    pugi::xml_document doc;
    Build_Update_Job(doc, fields);
    return Xml_Save(doc, path, error);
}
