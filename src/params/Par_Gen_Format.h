#pragma once
// The vocabulary of the parameter file ParGen.xml: its root, the names of its elements in the
// order the file gives them, and the small rules its readers share. Three readers take the file,
// each with its own fallbacks: the parameter window (Read_Par_Gen), the rules editor and the
// payload check (Read_Par_Gen_Limits), and the image builder (Load_Parameters). The names and these
// rules are spelled here once; the field table (Par_Gen_Table.h) gives each name its field.

#include "common/Text_Utils.h"

#include <QByteArray>
#include <QString>

// The largest parameter file read, in bytes. A real one is about 2 KB: every field of the window
// at its longest stays far below this bound, and the largest file it lets through is still read
// in a moment.
inline constexpr int Max_Par_Gen_File_Size = 256 * 1024;

namespace Par_Gen_Element {
inline constexpr char Root[] = "Par_Gen";
inline constexpr char LoRa_RF_Band[] = "LoRa_RF_Band";
inline constexpr char LoRa_Network_Type[] = "LoRa_Network_Type";
inline constexpr char LoRa_Adaptive_DataRate[] = "LoRa_Adaptive_DataRate";
inline constexpr char LoRa_DataRate[] = "LoRa_DataRate";
inline constexpr char LoRa_Transmission_Type[] = "LoRa_Transmission_Type";
inline constexpr char LoRa_Payload_Size[] = "LoRa_Payload_Size";
inline constexpr char LoRa_Activation_Method[] = "LoRa_Activation_Method";
inline constexpr char LoRa_Device_Address[] = "LoRa_Device_Address";
inline constexpr char LoRa_JoinEUI[] = "LoRa_JoinEUI";
inline constexpr char LoRa_Network_Session_Key[] = "LoRa_Network_Session_Key";
inline constexpr char LoRa_Application_Session_Key[] = "LoRa_Application_Session_Key";
inline constexpr char LoRa_Application_Key[] = "LoRa_Application_Key";
inline constexpr char LoRa_FPort[] = "LoRa_FPort";
inline constexpr char LoRa_Frequency_SubBand[] = "LoRa_Frequency_SubBand";
// Read by the image builder; the window never writes it.
inline constexpr char LoRa_Transmit_Interval[] = "LoRa_Transmit_Interval";
inline constexpr char Modbus_Slave_Serial[] = "MODBUS_SLAVE_SERIAL";
inline constexpr char Modbus_Slave_Baudrate[] = "MODBUS_SLAVE_BAUDRATE";
inline constexpr char Modbus_Slave_Parity[] = "MODBUS_SLAVE_PARITY";
inline constexpr char Modbus_Slave_StopBits[] = "MODBUS_SLAVE_STOPBITS";
inline constexpr char Modbus_Slave_IDDevice[] = "MODBUS_SLAVE_IDDEVICE";
inline constexpr char Modbus_Slave_Read_Input_Register[] = "MODBUS_SLAVE_READ_INPUT_REGISTER";
// Address octets: the prefix and the octet's number, 1 to 4 (Octet_Element).
inline constexpr char Ethernet_IP[] = "Ethernet_IP";
inline constexpr char Ethernet_SM[] = "Ethernet_SM";
inline constexpr char Ethernet_GAT[] = "Ethernet_GAT";
inline constexpr char Ethernet_En_GAT[] = "Ethernet_EN_GAT";
inline constexpr char Ethernet_DNS[] = "Ethernet_DNS";
inline constexpr char Ethernet_En_DNS[] = "Ethernet_EN_DNS";
} // namespace Par_Gen_Element

// The element of an address octet: Ethernet_IP and index 0 give "Ethernet_IP1".
inline QByteArray Octet_Element(const char* prefix, int index)
{
    return prefix + QByteArray::number(index + 1);
}

// A check box is stored as "1" when ticked and "0" when not.
inline constexpr char Par_Gen_Ticked[] = "1";
inline constexpr char Par_Gen_Not_Ticked[] = "0";

// The port mode of LoRa_FPort: Variable, where every rule carries its own port, only for
// "Variable" (any case, blanks around it allowed); anything else is Fixed.
inline bool Is_Variable_Port_Mode(const QString& text)
{
    return Upper_Text(Trim_Text(text)) == QLatin1String("VARIABLE");
}
