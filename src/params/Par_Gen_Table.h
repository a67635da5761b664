#pragma once
// Every field of the parameter file ParGen.xml, declared once: the record that holds the values
// (Par_Gen_Fields) and one row per element of the file, in the file's order, telling its name,
// its kind, where the record keeps it, its fallback and default, what the checks ask of it, its
// caption and hint in the window, its row in the window, where the device images put it and
// whether it is a key. The reader and the writer, the checks, the image builder's parameter loop,
// the rows the comparison and the report show and the export without keys all walk these rows.
//
// A new field: its member in Par_Gen_Fields below and its row in Par_Gen_Table.cpp; its caption
// and hint in the texts.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

using Octet_Texts = std::array<QString, 4>;

// What the parameter window shows: the selected item text of each list whose file value is an
// item text (empty: nothing selected), the selected position of each list whose file value is a
// position (-1: nothing selected), the check boxes and the field texts as typed.
struct Par_Gen_Fields {
    // LoRaWAN
    QString LoRa_RF_Band;
    QString LoRa_Network_Type;
    bool LoRa_Adaptive_DataRate = false;
    QString LoRa_DataRate;
    QString LoRa_Transmission_Type;
    QString LoRa_Payload_Size;
    QString LoRa_Activation_Method;
    QString LoRa_Device_Address;
    QString LoRa_JoinEUI;
    QString LoRa_Network_Session_Key;
    QString LoRa_Application_Session_Key;
    QString LoRa_Application_Key;
    QString LoRa_FPort;
    QString LoRa_Frequency_SubBand;

    // Modbus slave (list positions)
    int Modbus_Slave_Serial = 0;
    int Modbus_Slave_Baudrate = 0;
    int Modbus_Slave_Parity = 0;
    int Modbus_Slave_StopBits = 0;
    QString Modbus_Slave_IDDevice;
    bool Modbus_Slave_Read_Input_Register = false;

    // Ethernet
    Octet_Texts Ethernet_IP;
    Octet_Texts Ethernet_SM;
    Octet_Texts Ethernet_GAT;
    bool Ethernet_En_GAT = false;
    Octet_Texts Ethernet_DNS;
    bool Ethernet_En_DNS = false;

    bool operator==(const Par_Gen_Fields&) const = default;
};

// The panel of the window a field stands in.
enum class Par_Gen_Group { LoRaWAN, Modbus_Slave, Ethernet };

// How the file stores a field and the record holds it.
enum class Par_Gen_Kind {
    Item,     // a list: the selected item's text; a text matching no item selects nothing
    Position, // a list: the selected position as a decimal number
    Flag,     // a check box: "1" ticked, anything else not
    Text,     // a field's text, unchanged
    Hex,      // a hexadecimal field's text, unchanged; the device takes its bytes
    Octet     // one octet of an address, its text unchanged
};

// A starting value: a list position (Item, Position), a box (Flag: 1 ticked, 0 not) or a text
// (Text, Hex, Octet).
struct Par_Gen_Start {
    int Number = 0;
    const char* Text = "";
};

// What the checks before saving ask of a field. The rows are in the order the checks run.
enum class Par_Gen_Rule {
    None,
    Not_Blank,           // the item text is not blank
    In_Range,            // the number lies in Low .. High (a text that is not a number fails)
    Payload_Range,       // the number lies in 1 .. the maximum payload, which the message names
    One_Stop_Bit_Parity, // two stop bits (a position above 0) only with no parity
};

// The device images built from the file.
enum class Par_Gen_Image {
    None,       // the images do not carry the field
    Parameters, // bank1.bin
    LoRaWAN     // the header of bank2.bin
};

// How the image builder stores the element's text, each with its own fallback.
enum class Image_Encoding {
    None,
    Number,           // Text_To_Int, Image_Fallback when absent or no number; low-order bytes
    Hex_Bytes,        // two hexadecimal digits a byte, most significant first, padded in front
    Band_Code,        // the band's code (RF_Band_Codes), trimmed, any case
    Item_Code,        // the position of the item in its list, trimmed, any case; else 0
    Data_Rate_Number, // the number before the first "-"
    Confirmed,        // 1 for the confirmed item exactly, else 0
    Port_Mode,        // 1 for the variable port mode, else 0
    Serial_RS232,     // the flags byte becomes 1 for "0", else 0
    Baud_Rate,        // a list position mapped to its bit rate; other numbers 9600
    Stop_Bits,        // the position stored as the count of stop bits (1 becomes 2)
    No_Input_Flag,    // "0" sets the flag 0x40 of the byte; anything else leaves it
    Address_Used,     // anything but "1" fills the four octets of the address with 255
};

struct Par_Gen_Field {
    const char* Element; // the element's name; for an octet the prefix of the four names
    int Octet = -1;      // Octet: 0 .. 3, its element is the prefix and the octet's number
    Par_Gen_Kind Kind = Par_Gen_Kind::Text;
    Par_Gen_Group Group = Par_Gen_Group::LoRaWAN;

    // Where the record keeps the value, by kind.
    QString Par_Gen_Fields::*Text = nullptr;       // Item, Text, Hex
    int Par_Gen_Fields::*Position = nullptr;       // Position
    bool Par_Gen_Fields::*Flag = nullptr;          // Flag
    Octet_Texts Par_Gen_Fields::*Octets = nullptr; // Octet
    // The items of a list (Item, Position), from the fields read before it.
    QStringList (*Items)(const Par_Gen_Fields&) = nullptr;

    // What a missing element stands for, and what a new configuration starts with.
    Par_Gen_Start Fallback{};
    Par_Gen_Start Default{};
    // An item text matching no item selects the list's first item rather than none.
    bool No_Match_Selects_First = false;

    // The check, its message and its bounds; only while the box Only_If is ticked, when set.
    Par_Gen_Rule Rule = Par_Gen_Rule::None;
    int Fault_Text = 0;
    int Low = 0;
    int High = 0;
    bool Par_Gen_Fields::*Only_If = nullptr;

    // The window: the control's objectName, its caption (for an octet, its address's) and hint,
    // and the row it stands in, counted over the whole window (the four octets of an address
    // share one). The comparison and the report show the rows in this order and name them by
    // these captions.
    const char* Control = "";
    int Caption = 0;
    int Hint = 0;
    int Row = 0;

    // Where the device images put it: the image, offset, width in bytes, encoding, the image
    // builder's fallback for a number, and whether the image carries it only while Only_If is
    // ticked (addresses) or for one activation method (0 ABP, 1 OTAA; -1 always).
    Par_Gen_Image Image = Par_Gen_Image::None;
    int Image_Offset = 0;
    int Image_Width = 0;
    Image_Encoding Encoding = Image_Encoding::None;
    int Image_Fallback = 0;
    int Image_Activation = -1;

    // A LoRaWAN key: hidden in the comparison and the report unless asked for.
    bool Key = false;
    // Emptied by the export without keys (the keys and the device address).
    bool Without_Keys_Empty = false;
};

// The rows, in the order of the file.
std::span<const Par_Gen_Field> Par_Gen_Table();

// The row of an element (an octet's full name, "Ethernet_IP1"); nullptr for an unknown name.
const Par_Gen_Field* Par_Gen_Field_Of(const char* element);

// The element's name: "Ethernet_IP1" for the first octet of Ethernet_IP.
QByteArray Element_Name(const Par_Gen_Field& field);

// The objectName of the field's control in the window: "E_Ethernet_IP1" for the first octet of
// E_Ethernet_IP; and of its label, "L_" and the control's name after its kind ("L_Ethernet_IP"
// for the octets, "L_LoRa_RF_Band" for CB_LoRa_RF_Band); check boxes have none.
QString Control_Name(const Par_Gen_Field& field);
QString Label_Name(const Par_Gen_Field& field);

// The items of a list field for the fields (empty for other kinds).
QStringList Field_Items(const Par_Gen_Field& field, const Par_Gen_Fields& fields);

// The element's text as the file stores it.
QString Stored_Text(const Par_Gen_Field& field, const Par_Gen_Fields& fields);

// Takes the text of the element as read into the record, by the field's kind. A list's items
// follow from the fields taken before it (the data rates from the band).
void Take_Stored_Text(const Par_Gen_Field& field, const QString& text, Par_Gen_Fields& fields);

// The stored text of a starting value (fallback or default) for the fields taken before it.
QString Start_Text(const Par_Gen_Field& field, const Par_Gen_Start& start,
                   const Par_Gen_Fields& fields);
