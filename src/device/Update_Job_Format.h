#pragma once
// The vocabulary of the updater's job Ethernet_Update.xml: the files around it, its root, the
// elements of the job and of each operation in the order the updater reads them, and the values
// the job fixes. The device addresses of the two images come from Image_Layout.h.

#include <QString>

inline const QString Update_Job_File_Name = QStringLiteral("Ethernet_Update.xml");
inline const QString Updater_File_Name = QStringLiteral("Ethernet_Update.exe");
inline const QString Firmware_File_Name = QStringLiteral("SimX4410.sim");

namespace Job_Element {
inline constexpr char Root[] = "Ethernet_Update";
inline constexpr char Version[] = "Version";
inline constexpr char Title[] = "Title";
inline constexpr char IP_Address_Dev[] = "IP_Address_Dev";
inline constexpr char Application_Port[] = "Application_Port";
inline constexpr char Boot_Port[] = "Boot_Port";
inline constexpr char Boot_Port_Sec[] = "Boot_Port_Sec";
inline constexpr char Address_Protection[] = "Address_Protection";
inline constexpr char Protections[] = "Protections";
inline constexpr char Protection[] = "Protection";
inline constexpr char Operations[] = "Operations";
inline constexpr char Operation[] = "Operation";
// The elements of an operation.
inline constexpr char Ope_Protection_Enabled[] = "Ope_Protection_Enabled";
inline constexpr char Ope_GoToBoot_Before[] = "Ope_GoToBoot_Before";
inline constexpr char Ope_GoToApp_Before[] = "Ope_GoToApp_Before";
inline constexpr char Ope_IP_Address[] = "Ope_IP_Address";
inline constexpr char Ope_Port[] = "Ope_Port";
inline constexpr char Ope_Port_Sec[] = "Ope_Port_Sec";
inline constexpr char Ope_Erase_Memory[] = "Ope_Erase_Memory";
inline constexpr char Ope_FileName[] = "Ope_FileName";
inline constexpr char Ope_Start_Address[] = "Ope_Start_Address";
inline constexpr char Ope_Memory_Type[] = "Ope_Memory_Type";
inline constexpr char Ope_Bank_Type[] = "Ope_Bank_Type";
inline constexpr char Ope_Read_Back[] = "Ope_Read_Back";
inline constexpr char Ope_Write_CSS[] = "Ope_Write_CSS";
inline constexpr char Ope_Address_CSS[] = "Ope_Address_CSS";
inline constexpr char Ope_Command_CSS[] = "Ope_Command_CSS";
inline constexpr char Ope_Write_Internal_Data[] = "Ope_Write_Internal_Data";
inline constexpr char Ope_WID_Address[] = "Ope_WID_Address";
inline constexpr char Ope_WID_Command[] = "Ope_WID_Command";
inline constexpr char Ope_WID_Data[] = "Ope_WID_Data";
inline constexpr char Ope_GoToApp_After[] = "Ope_GoToApp_After";
} // namespace Job_Element

// The values the job fixes.
namespace Job_Value {
inline constexpr char Version[] = "1000";
inline constexpr char Title[] = "Tarnwell - CFX4410 Ethernet Update";
inline constexpr char Boot_Port[] = "2008";
inline constexpr char Boot_Port_Sec[] = "2007";
inline constexpr char Address_Protection[] = "0x07800";
inline constexpr char Protection[] = "0x2C8";
inline constexpr char Firmware_Address[] = "0x8000";
inline constexpr char Address_CSS[] = "0x07A00";
inline constexpr char Command_CSS[] = "0x02";
inline constexpr char WID_Address[] = "0x07810";
inline constexpr char WID_Command[] = "0x02";
inline constexpr char WID_Data[] = "0x00, 0x00, 0x00, 0x01";
inline constexpr char Yes[] = "1";
inline constexpr char No[] = "0";
inline constexpr char Firmware_Bank[] = "1";
inline constexpr char Image_Bank[] = "2";
} // namespace Job_Value

// The update options of the dialog, by list position: 0 firmware and configuration, 1 firmware,
// 2 configuration. True when the job of option_index sends the firmware image, and when it sends
// the configuration's two images.
inline bool Job_Sends_Firmware(int option_index)
{
    return option_index == 0 || option_index == 1;
}
inline bool Job_Sends_Images(int option_index)
{
    return option_index == 0 || option_index == 2;
}
