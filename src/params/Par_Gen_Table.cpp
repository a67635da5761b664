/*
 * Builds, once, the table that describes every parameter field: its element in the file, its
 * member in the record, its control and texts, its check and its place in the device image.
 * Par_Gen_Table keeps the rows in a function-level static and hands out spans over them. The
 * remaining functions move values between a record member and the text stored in the file,
 * dispatching on the row's Kind to the member pointer that kind uses (Text, Position, Flag or
 * Octets). Row order matters twice: Controllo_Dati stops at the first failing row, and the data
 * rate's list is read from the band already in the record, so the band row must come before it.
 */
#include "params/Par_Gen_Table.h"

#include "common/Text_Utils.h"
#include "params/Image_Offsets.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Format.h"
#include "params/Par_Gen_Texts.h"
#include "params/Region_Table.h"

#include <cstring>
#include <vector>

namespace {

using F = Par_Gen_Fields;
using K = Par_Gen_Kind;
using G = Par_Gen_Group;
using R = Par_Gen_Rule;
using I = Par_Gen_Image;
using E = Image_Encoding;

// An address: the record's member, the prefix of its element and control names, and per octet
// its fallback and default (the same texts), the image builder's fallback, its hint and its
// message.
struct Address {
    // The member holding the address's four octet texts; each octet row indexes it by its Octet.
    Octet_Texts F::*Octets;
    const char* Element;
    const char* Control;
    // Each octet's text used both as the fallback for a file without it and as the default of a
    // new configuration.
    std::array<const char*, 4> Start;
    // The numbers given per octet as the image's fallback; they may differ from Start, as for the
    // DNS server.
    std::array<int, 4> Image_Fallback;
    int Caption;
    // Octet k uses First_Hint + k and First_Fault + k, so the four hint and the four message
    // numbers must be consecutive.
    int First_Hint;
    int First_Fault;
    // Null means the octets are always checked. Otherwise they are checked only while that flag
    // member is set.
    bool F::*Only_If;
    // All four octets share one window row.
    int Row;
    // Octet k goes to Image_Offset + k, one byte each.
    int Image_Offset;
};

void Add_Address(std::vector<Par_Gen_Field>& rows, const Address& a)
{
    // Four rows an address, Octet 0 to 3, each range-checked 0 to 255. Their element names become
    // "Ethernet_IP1" to "Ethernet_IP4" through Octet_Element.
    for (int k = 0; k < 4; ++k) {
        const size_t i = static_cast<size_t>(k);
        rows.push_back({.Element = a.Element,
                        .Octet = k,
                        .Kind = K::Octet,
                        .Group = G::Ethernet,
                        .Octets = a.Octets,
                        .Fallback = {.Text = a.Start[i]},
                        .Default = {.Text = a.Start[i]},
                        .Rule = R::In_Range,
                        .Fault_Text = a.First_Fault + k,
                        .Low = 0,
                        .High = 255,
                        .Only_If = a.Only_If,
                        .Control = a.Control,
                        .Caption = a.Caption,
                        .Hint = a.First_Hint + k,
                        .Row = a.Row,
                        .Image = I::Parameters,
                        .Image_Offset = a.Image_Offset + k,
                        .Image_Width = 1,
                        .Encoding = E::Number,
                        .Image_Fallback = a.Image_Fallback[i]});
    }
}

std::vector<Par_Gen_Field> Build_Table()
{
    namespace N = Par_Gen_Element;
    namespace T = Par_Gen_Text;
    // The order of these rows is the order of the checks and of taking stored texts. Row gives the
    // window position on its own, so it need not follow the table order.
    std::vector<Par_Gen_Field> rows = {
        {.Element = N::LoRa_RF_Band,
         .Kind = K::Item,
         .Text = &F::LoRa_RF_Band,
         .Items = [](const F&) { return LoRa_Band_Names(); },
         .Rule = R::Not_Blank,
         .Fault_Text = T::Error_RF_Band_Empty,
         .Control = "CB_LoRa_RF_Band",
         .Caption = T::RF_Band,
         .Hint = T::RF_Band_Hint,
         .Row = 0,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::RF_Band,
         .Image_Width = 1,
         .Encoding = E::Band_Code},
        {.Element = N::LoRa_Network_Type,
         .Kind = K::Item,
         .Text = &F::LoRa_Network_Type,
         .Items = [](const F&) { return Network_Type_Items(); },
         .Rule = R::Not_Blank,
         .Fault_Text = T::Error_Network_Type_Empty,
         .Control = "CB_LoRa_Network_Type",
         .Caption = T::Network_Type,
         .Hint = T::Network_Type_Hint,
         .Row = 2,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Network_Type,
         .Image_Width = 1,
         .Encoding = E::Item_Code},
        {.Element = N::LoRa_Adaptive_DataRate,
         .Kind = K::Flag,
         .Flag = &F::LoRa_Adaptive_DataRate,
         .Control = "CB_LoRa_Adaptive_DataRate",
         .Caption = T::Adaptive_DataRate,
         .Hint = T::Adaptive_DataRate_Hint,
         .Row = 3,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Adaptive_Data_Rate,
         .Image_Width = 1,
         .Encoding = E::Number},
        // Looked up in the list of the band read before it; a file without it, or with a rate
        // of another band, opens with the band's first rate, a new configuration with its
        // seventh.
        {.Element = N::LoRa_DataRate,
         .Kind = K::Item,
         .Text = &F::LoRa_DataRate,
         .Items = [](const F& f) { return Change_LoRa_DataRate(f.LoRa_RF_Band); },
         .Fallback = {.Number = 0},
         .Default = {.Number = 6},
         .No_Match_Selects_First = true,
         .Rule = R::Not_Blank,
         .Fault_Text = T::Error_DataRate_Empty,
         .Control = "CB_LoRa_DataRate",
         .Caption = T::DataRate,
         .Hint = T::DataRate_Hint,
         .Row = 4,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Data_Rate,
         .Image_Width = 1,
         .Encoding = E::Data_Rate_Number},
        {.Element = N::LoRa_Transmission_Type,
         .Kind = K::Item,
         .Text = &F::LoRa_Transmission_Type,
         .Items = [](const F&) { return Transmission_Type_Items(); },
         .Rule = R::Not_Blank,
         .Fault_Text = T::Error_Transmission_Type_Empty,
         .Control = "CB_LoRa_Transmission_Type",
         .Caption = T::Transmission_Type,
         .Hint = T::Transmission_Type_Hint,
         .Row = 5,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Transmission,
         .Image_Width = 1,
         .Encoding = E::Confirmed},
        // The window shows the payload computed from band and data rate, whatever is stored.
        {.Element = N::LoRa_Payload_Size,
         .Kind = K::Text,
         .Text = &F::LoRa_Payload_Size,
         .Fallback = {.Text = "0"},
         .Default = {.Text = "0"},
         .Rule = R::Payload_Range,
         .Fault_Text = T::Error_Payload_Size_Range,
         .Control = "E_LoRa_Payload_Size",
         .Caption = T::Payload_Size,
         .Hint = T::Payload_Size_Hint,
         .Row = 6,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Payload_Size,
         .Image_Width = 1,
         .Encoding = E::Number,
         .Image_Fallback = 1},
        {.Element = N::LoRa_Activation_Method,
         .Kind = K::Item,
         .Text = &F::LoRa_Activation_Method,
         .Items = [](const F&) { return Activation_Method_Items(); },
         .Rule = R::Not_Blank,
         .Fault_Text = T::Error_Activation_Method_Empty,
         .Control = "CB_LoRa_Activation_Method",
         .Caption = T::Activation_Method,
         .Hint = T::Activation_Method_Hint,
         .Row = 8,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Activation,
         .Image_Width = 1,
         .Encoding = E::Item_Code},
        {.Element = N::LoRa_Device_Address,
         .Kind = K::Hex,
         .Text = &F::LoRa_Device_Address,
         .Control = "E_LoRa_Device_Address",
         .Caption = T::Device_Address,
         .Hint = T::Device_Address_Hint,
         .Row = 9,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Device_Address,
         .Image_Width = 4,
         .Encoding = E::Hex_Bytes,
         .Image_Activation = 0,
         .Without_Keys_Empty = true},
        {.Element = N::LoRa_JoinEUI,
         .Kind = K::Hex,
         .Text = &F::LoRa_JoinEUI,
         .Control = "E_LoRa_JoinEUI",
         .Caption = T::JoinEUI,
         .Hint = T::JoinEUI_Hint,
         .Row = 7,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Join_EUI,
         .Image_Width = 8,
         .Encoding = E::Hex_Bytes},
        {.Element = N::LoRa_Network_Session_Key,
         .Kind = K::Hex,
         .Text = &F::LoRa_Network_Session_Key,
         .Control = "E_LoRa_Network_Session_Key",
         .Caption = T::Network_Session_Key,
         .Hint = T::Network_Session_Key_Hint,
         .Row = 10,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Network_Session_Key,
         .Image_Width = 16,
         .Encoding = E::Hex_Bytes,
         .Image_Activation = 0,
         .Key = true,
         .Without_Keys_Empty = true},
        {.Element = N::LoRa_Application_Session_Key,
         .Kind = K::Hex,
         .Text = &F::LoRa_Application_Session_Key,
         .Control = "E_LoRa_Application_Session_Key",
         .Caption = T::Application_Session_Key,
         .Hint = T::Application_Session_Key_Hint,
         .Row = 11,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Application_Session_Key,
         .Image_Width = 16,
         .Encoding = E::Hex_Bytes,
         .Image_Activation = 0,
         .Key = true,
         .Without_Keys_Empty = true},
        {.Element = N::LoRa_Application_Key,
         .Kind = K::Hex,
         .Text = &F::LoRa_Application_Key,
         .Control = "E_LoRa_Application_Key",
         .Caption = T::Application_Key,
         .Hint = T::Application_Key_Hint,
         .Row = 12,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Application_Key,
         .Image_Width = 16,
         .Encoding = E::Hex_Bytes,
         .Image_Activation = 1,
         .Key = true,
         .Without_Keys_Empty = true},
        {.Element = N::LoRa_FPort,
         .Kind = K::Item,
         .Text = &F::LoRa_FPort,
         .Items = [](const F&) { return FPort_Items(); },
         .Control = "CB_LoRa_FPort",
         .Caption = T::FPort,
         .Hint = T::FPort_Hint,
         .Row = 13,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Port_Mode,
         .Image_Width = 1,
         .Encoding = E::Port_Mode},
        {.Element = N::LoRa_Frequency_SubBand,
         .Kind = K::Item,
         .Text = &F::LoRa_Frequency_SubBand,
         .Items = [](const F&) { return Frequency_SubBand_Items(); },
         .Control = "CB_LoRa_FrequencySubBand",
         .Caption = T::Frequency_SubBand,
         .Hint = T::Frequency_SubBand_Hint,
         .Row = 1,
         .Image = I::LoRaWAN,
         .Image_Offset = Bank2_Offset::Frequency_SubBand,
         .Image_Width = 1,
         .Encoding = E::Number,
         .Image_Fallback = 1},

        {.Element = N::Modbus_Slave_Serial,
         .Kind = K::Position,
         .Group = G::Modbus_Slave,
         .Position = &F::Modbus_Slave_Serial,
         .Items = [](const F&) { return Serial_Items(); },
         .Control = "CB_ModbusSlave_Serial",
         .Caption = T::Serial,
         .Hint = T::Serial_Hint,
         .Row = 14,
         .Image = I::Parameters,
         .Image_Offset = Bank1_Offset::Serial_Flags,
         .Image_Width = 1,
         .Encoding = E::Serial_RS232},
        {.Element = N::Modbus_Slave_Baudrate,
         .Kind = K::Position,
         .Group = G::Modbus_Slave,
         .Position = &F::Modbus_Slave_Baudrate,
         .Items = [](const F&) { return Baudrate_Items(); },
         .Fallback = {.Number = 7},
         .Default = {.Number = 7},
         .Control = "CB_ModbusSlave_Baudrate",
         .Caption = T::Baudrate,
         .Hint = T::Baudrate_Hint,
         .Row = 15,
         .Image = I::Parameters,
         .Image_Offset = Bank1_Offset::Bit_Rate,
         .Image_Width = 4,
         .Encoding = E::Baud_Rate,
         .Image_Fallback = 7},
        {.Element = N::Modbus_Slave_Parity,
         .Kind = K::Position,
         .Group = G::Modbus_Slave,
         .Position = &F::Modbus_Slave_Parity,
         .Items = [](const F&) { return Parity_Items(); },
         .Control = "CB_ModbusSlave_Parity",
         .Caption = T::Parity,
         .Hint = T::Parity_Hint,
         .Row = 16,
         .Image = I::Parameters,
         .Image_Offset = Bank1_Offset::Parity,
         .Image_Width = 1,
         .Encoding = E::Number},
        {.Element = N::Modbus_Slave_StopBits,
         .Kind = K::Position,
         .Group = G::Modbus_Slave,
         .Position = &F::Modbus_Slave_StopBits,
         .Items = [](const F&) { return StopBits_Items(); },
         .Rule = R::One_Stop_Bit_Parity,
         .Fault_Text = T::Error_Two_Stop_Bits_With_Parity,
         .Control = "CB_ModbusSlave_StopBits",
         .Caption = T::StopBits,
         .Hint = T::StopBits_Hint,
         .Row = 17,
         .Image = I::Parameters,
         .Image_Offset = Bank1_Offset::Stop_Bits,
         .Image_Width = 1,
         .Encoding = E::Stop_Bits},
        // 0 is the broadcast address, 248 to 255 are reserved.
        {.Element = N::Modbus_Slave_IDDevice,
         .Kind = K::Text,
         .Group = G::Modbus_Slave,
         .Text = &F::Modbus_Slave_IDDevice,
         .Fallback = {.Text = "10"},
         .Default = {.Text = "10"},
         .Rule = R::In_Range,
         .Fault_Text = T::Error_IDDevice_Range,
         .Low = 1,
         .High = 247,
         .Control = "E_ModbusSlave_IDDevice",
         .Caption = T::IDDevice,
         .Hint = T::IDDevice_Hint,
         .Row = 18,
         .Image = I::Parameters,
         .Image_Offset = Bank1_Offset::Modbus_Address,
         .Image_Width = 4,
         .Encoding = E::Number,
         .Image_Fallback = 10},
        // A file without it opens ticked, a new configuration unticked.
        {.Element = N::Modbus_Slave_Read_Input_Register,
         .Kind = K::Flag,
         .Group = G::Modbus_Slave,
         .Flag = &F::Modbus_Slave_Read_Input_Register,
         .Fallback = {.Number = 1},
         .Default = {.Number = 0},
         .Control = "CB_ModbusSlave_ReadInput",
         .Caption = T::ReadInput,
         .Hint = T::ReadInput_Hint,
         .Row = 19,
         .Image = I::Parameters,
         .Image_Offset = Bank1_Offset::Serial_Flags,
         .Image_Width = 1,
         .Encoding = E::No_Input_Flag},
    };

    Add_Address(rows, {&F::Ethernet_IP,
                       N::Ethernet_IP,
                       "E_Ethernet_IP",
                       {"192", "168", "0", "10"},
                       {192, 168, 0, 10},
                       T::IP_Address,
                       T::IP_Octet_Hint,
                       T::Error_IP_Octet,
                       nullptr,
                       20,
                       Bank1_Offset::Ip_Address});
    Add_Address(rows, {&F::Ethernet_SM,
                       N::Ethernet_SM,
                       "E_Ethernet_SM",
                       {"255", "255", "255", "0"},
                       {255, 255, 255, 0},
                       T::SubNet_Mask,
                       T::SM_Octet_Hint,
                       T::Error_SM_Octet,
                       nullptr,
                       21,
                       Bank1_Offset::Subnet_Mask});
    // The gateway octets are checked only while Ethernet_En_GAT is ticked; with the box clear, a
    // bad octet does not block saving.
    Add_Address(rows, {&F::Ethernet_GAT,
                       N::Ethernet_GAT,
                       "E_Ethernet_GAT",
                       {"192", "168", "0", "1"},
                       {192, 168, 0, 1},
                       T::Gateway_Address,
                       T::GAT_Octet_Hint,
                       T::Error_GAT_Octet,
                       &F::Ethernet_En_GAT,
                       23,
                       Bank1_Offset::Gateway});
    // The gateway flag writes at the same offset and width as the gateway octets, with its own
    // encoding. It is pushed after them, but its Row of 22 shows it above them.
    rows.push_back({.Element = N::Ethernet_En_GAT,
                    .Kind = K::Flag,
                    .Group = G::Ethernet,
                    .Flag = &F::Ethernet_En_GAT,
                    .Control = "CB_Ethernet_En_GAT",
                    .Caption = T::Gateway,
                    .Hint = T::Gateway_Hint,
                    .Row = 22,
                    .Image = I::Parameters,
                    .Image_Offset = Bank1_Offset::Gateway,
                    .Image_Width = 4,
                    .Encoding = E::Address_Used});
    // The window's DNS server differs from the image builder's fallback.
    Add_Address(rows, {&F::Ethernet_DNS,
                       N::Ethernet_DNS,
                       "E_Ethernet_DNS",
                       {"8", "8", "8", "8"},
                       {192, 168, 0, 1},
                       T::DNS_Address,
                       T::DNS_Octet_Hint,
                       T::Error_DNS_Octet,
                       &F::Ethernet_En_DNS,
                       25,
                       Bank1_Offset::Dns_Server});
    // As with the gateway, the DNS flag shares the octets' image offset and width and is shown
    // above them (row 24 against 25).
    rows.push_back({.Element = N::Ethernet_En_DNS,
                    .Kind = K::Flag,
                    .Group = G::Ethernet,
                    .Flag = &F::Ethernet_En_DNS,
                    .Control = "CB_Ethernet_DNS",
                    .Caption = T::DNS,
                    .Hint = T::DNS_Hint,
                    .Row = 24,
                    .Image = I::Parameters,
                    .Image_Offset = Bank1_Offset::Dns_Server,
                    .Image_Width = 4,
                    .Encoding = E::Address_Used});
    return rows;
}

} // namespace

std::span<const Par_Gen_Field> Par_Gen_Table()
{
    // Built on the first call, with thread-safe initialisation of the local static, and kept for
    // the program's life, so every span returned stays valid.
    static const std::vector<Par_Gen_Field> rows = Build_Table();
    return rows;
}

const Par_Gen_Field* Par_Gen_Field_Of(const char* element)
{
    // Compares the full element name, so an octet row is found as "Ethernet_IP1" and the bare
    // prefix "Ethernet_IP" finds nothing. A name that no row has gives nullptr.
    for (const Par_Gen_Field& field : Par_Gen_Table())
        if (Element_Name(field) == element)
            return &field;
    return nullptr;
}

QByteArray Element_Name(const Par_Gen_Field& field)
{
    // Rows with a negative Octet keep their element as it is. An octet row adds its number from 1:
    // Ethernet_SM with Octet 3 gives "Ethernet_SM4".
    return field.Octet < 0 ? QByteArray(field.Element) : Octet_Element(field.Element, field.Octet);
}

QString Control_Name(const Par_Gen_Field& field)
{
    const QString name = QString::fromLatin1(field.Control);
    // Octet controls are numbered the same way: "E_Ethernet_IP" with Octet 2 gives
    // "E_Ethernet_IP3".
    return field.Octet < 0 ? name : name + QString::number(field.Octet + 1);
}

QString Label_Name(const Par_Gen_Field& field)
{
    const QString name = QString::fromLatin1(field.Control);
    // Everything up to the first underscore is replaced by "L_": "CB_LoRa_RF_Band" gives
    // "L_LoRa_RF_Band". An address's four octets share the one label "L_Ethernet_IP". A name with
    // no underscore is kept whole after "L_".
    return QStringLiteral("L_") + name.mid(name.indexOf(u'_') + 1);
}

QStringList Field_Items(const Par_Gen_Field& field, const Par_Gen_Fields& fields)
{
    // A row without an item list gives an empty list, so Take_Stored_Text would store nothing for
    // an Item row and -1 for a Position row.
    return field.Items ? field.Items(fields) : QStringList();
}

QString Stored_Text(const Par_Gen_Field& field, const Par_Gen_Fields& f)
{
    switch (field.Kind) {
    case Par_Gen_Kind::Position:
        // A list position is stored as its number: the baud position 7 is stored as "7", and -1 as
        // "-1".
        return QString::number(f.*field.Position);
    case Par_Gen_Kind::Flag:
        // A check box is stored as "1" or "0".
        return QString::fromLatin1(f.*field.Flag ? Par_Gen_Ticked : Par_Gen_Not_Ticked);
    case Par_Gen_Kind::Octet:
        // An octet is stored as its own text, which may be anything the field holds.
        return (f.*field.Octets)[static_cast<size_t>(field.Octet)];
    case Par_Gen_Kind::Item:
    case Par_Gen_Kind::Text:
    case Par_Gen_Kind::Hex:
        break;
    }
    // Item, Text and Hex rows all keep their text in the Text member and store it unchanged.
    return f.*field.Text;
}

void Take_Stored_Text(const Par_Gen_Field& field, const QString& text, Par_Gen_Fields& f)
{
    switch (field.Kind) {
    case Par_Gen_Kind::Item: {
        // The list is built from the record as it stands, which is why the band must already be
        // taken when the data rate is.
        const QStringList items = Field_Items(field, f);
        // The match is exact and case-sensitive. An unmatched data rate takes the first rate of
        // the band's list (empty when the list is empty); any other unmatched item is cleared.
        if (items.contains(text))
            f.*field.Text = text;
        else
            f.*field.Text = field.No_Match_Selects_First ? items.value(0) : QString();
        return;
    }
    case Par_Gen_Kind::Position: {
        // A text that is no number takes the fallback; a position outside the list selects
        // nothing.
        const int position = Text_To_Int(text, field.Fallback.Number);
        f.*field.Position =
            position >= 0 && position < Field_Items(field, f).size() ? position : -1;
        return;
    }
    case Par_Gen_Kind::Flag:
        // Only exactly "1" ticks the box; "true" or " 1" leave it unticked.
        f.*field.Flag = text == QLatin1String(Par_Gen_Ticked);
        return;
    case Par_Gen_Kind::Octet:
        (f.*field.Octets)[static_cast<size_t>(field.Octet)] = text;
        return;
    case Par_Gen_Kind::Text:
    case Par_Gen_Kind::Hex:
        // Hex texts are stored without cleaning, so a hand-edited file can leave blanks or other
        // characters that the key warnings then report.
        f.*field.Text = text;
        return;
    }
}

QString Start_Text(const Par_Gen_Field& field, const Par_Gen_Start& start,
                   const Par_Gen_Fields& fields)
{
    switch (field.Kind) {
    case Par_Gen_Kind::Item:
        // The start number picks an item of the current list. The data rate's default 6 gives the
        // seventh rate and its fallback 0 the first. A number past the list gives an empty text.
        return Field_Items(field, fields).value(start.Number);
    case Par_Gen_Kind::Position:
        // A Position row's start is its number as text, which Take_Stored_Text parses back and
        // bounds by the list.
        return QString::number(start.Number);
    case Par_Gen_Kind::Flag:
        // Any non-zero start number ticks the box: the Read_Input_Register fallback 1 gives "1"
        // and its default 0 gives "0".
        return QString::fromLatin1(start.Number ? Par_Gen_Ticked : Par_Gen_Not_Ticked);
    case Par_Gen_Kind::Text:
    case Par_Gen_Kind::Hex:
    case Par_Gen_Kind::Octet:
        break;
    }
    // Text, Hex and Octet rows start from the row's Text, such as "10" for the Modbus ID or "192"
    // for the first IP octet.
    return QString::fromLatin1(start.Text);
}
