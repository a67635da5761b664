/*
 * Builds the two binary device images of a project from its parameter XML file and its rules XML
 * file, then saves them and checks them. Build_Bin_Images resets both banks to defaults and loads
 * both documents; a missing file gives a null root, which leaves its part at the defaults. The
 * parameters fill the Bank2 header and the Bank1 fields first, because the rule lists read the
 * header's port mode. Packing writes Bank1 with a checksum over its own bytes, and Bank2 field by
 * field in little-endian over a zeroed area. Save_Bin_Images writes both files together through
 * Atomic_Save, and Check_Bin_Images reads them back, checking each size and Bank1's checksum.
 */
#include "device/Bank_Images.h"

#include "common/Atomic_Save.h"
#include "common/File_Texts.h"
#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Format.h"
#include "params/Par_Gen_Texts.h"
#include "params/Region_Table.h"
#include "rules/Rules_Format.h"
#include "rules/Rules_Texts.h"

#include <QDir>

#include <algorithm>

namespace {

// Bit rates of the Modbus slave line by list index.
constexpr std::int64_t Baud_Rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// Used for any list index outside 0..7: an index of 8 or -1 gives 9600.
constexpr std::int64_t Baud_Other = 9600;

// This slot's line settings are written before the file's fields, so a field of the file that
// lands on the same bytes overwrites them.
constexpr int Slot_Fixed_Line = 5; // slot 6, counted from 0

// Shared by Load_Header and Stored_Payload_Size, so both give the same size when the element is
// absent.
constexpr int Payload_Size_Fallback = 1;

// A null problem means the caller does not want the reason; the failure is still returned.
void Set_Problem(File_Problem* problem, const File_Problem& what)
{
    if (problem)
        *problem = what;
}

// Reads the parameter elements of one document root with their fallbacks.
class Par_Reader {
public:
    // Root is a pugixml handle into its document, so the document must outlive the reader.
    explicit Par_Reader(pugi::xml_node root) : Root(root) {}

    // The element's text, or nothing when it is absent or not plain text.
    bool Text(const char* name, QString& text) const { return Xml_Child_Text(Root, name, text); }

    // An absent element, or one that is not plain text, gives fallback; present text goes through
    // Text_To_Int with the same fallback.
    int Number(const char* name, int fallback) const
    {
        QString text;
        return Text(name, text) ? Text_To_Int(text, fallback) : fallback;
    }

    // An exact match with literal: no trimming and no case folding, unlike Item_Code.
    bool Is(const char* name, const char* literal) const
    {
        QString text;
        return Text(name, text) && text == QLatin1String(literal);
    }

private:
    pugi::xml_node Root;
};

// An absent element is read as empty text. On failure the problem names the element and the most
// hex digits the field takes: an 8-byte field gives 16.
bool Read_Key(const Par_Reader& reader, const char* name, std::span<std::uint8_t> field,
              const QString& path, File_Problem* problem)
{
    QString text;
    if (!reader.Text(name, text))
        text.clear();
    if (Hex_To_Bytes(text, field))
        return true;
    Set_Problem(problem, {path, 0, QString(),
                          Fault()
                              .Add_Words(QLatin1String(name))
                              .Add_Text(Par_Gen_Text::Key_Too_Long, {int(field.size()) * 2})});
    return false;
}

// RF band and network type change only when their elements are present; otherwise the
// Bank2_Defaults values stay. A key error stops the reading, and the fields set before it keep
// their values.
bool Load_Header(const Par_Reader& r, Bank2_Header& h, const QString& path, File_Problem* problem)
{
    using namespace Par_Gen_Element;
    QString text;
    if (r.Text(LoRa_RF_Band, text))
        h.RF_Band = RF_Band_Code(text);
    if (r.Text(LoRa_Network_Type, text))
        h.Network_Type = Network_Type_Code(text);
    // The casts to std::uint8_t keep only the low 8 bits of the number read.
    h.Adaptive_Data_Rate = static_cast<std::uint8_t>(r.Number(LoRa_Adaptive_DataRate, 0));
    h.Data_Rate = r.Text(LoRa_DataRate, text)
                      ? static_cast<std::uint8_t>(LoRa_Data_Rate_Number(text))
                      : std::uint8_t{0};
    h.Transmission = r.Text(LoRa_Transmission_Type, text) ? Transmission_Code(text) : 0;
    h.Payload_Size = static_cast<std::uint8_t>(r.Number(LoRa_Payload_Size, Payload_Size_Fallback));
    // The Join EUI is read whatever the activation method is.
    if (!Read_Key(r, LoRa_JoinEUI, h.Join_EUI, path, problem))
        return false;
    h.Transmit_Interval = static_cast<std::uint32_t>(r.Number(LoRa_Transmit_Interval, 1));
    h.Activation = r.Text(LoRa_Activation_Method, text) ? Activation_Code(text) : 0;
    // Only the keys of the activation method in use are read; the others stay zero.
    if (h.Activation == 0) {
        // Activation 0 needs the address and both session keys; the first one that fails stops the
        // other reads.
        if (!Read_Key(r, LoRa_Device_Address, h.Device_Address, path, problem) ||
            !Read_Key(r, LoRa_Network_Session_Key, h.Network_Session_Key, path, problem) ||
            !Read_Key(r, LoRa_Application_Session_Key, h.Application_Session_Key, path, problem))
            return false;
    } else if (h.Activation == 1) {
        // Activation 1 needs only the application key. Any other code reads no key.
        if (!Read_Key(r, LoRa_Application_Key, h.Application_Key, path, problem))
            return false;
    }
    // Only set to 1 here; otherwise the zero of Bank2_Image{} stays.
    if (r.Text(LoRa_FPort, text) && Is_Variable_Port_Mode(text))
        h.Port_Mode = 1;
    h.Frequency_SubBand = static_cast<std::uint8_t>(r.Number(LoRa_Frequency_SubBand, 1));
    return true;
}

// Little-endian, width bytes from offset. A value of -1 makes every byte 255, since shifting a
// negative number keeps its sign bits: width 4 gives FF FF FF FF. 19200 with width 4 gives 00 4B
// 00 00.
void Put_Number(Bank1_Image& b, int offset, int width, std::int64_t value)
{
    for (int k = 0; k < width; ++k)
        b.Put_U8(offset + k, value >> (8 * k));
}

// One field of the parameter file into the parameter image, where its row puts it.
void Load_Bank1_Field(const Par_Reader& r, const Par_Gen_Field& field, Bank1_Image& b)
{
    // The QByteArray has to stay alive while its constData is passed to the reader below.
    const QByteArray name = Element_Name(field);
    const int at = field.Image_Offset;
    switch (field.Encoding) {
    case Image_Encoding::Number:
        // Absent or non-numeric text writes the row's Image_Fallback.
        Put_Number(b, at, field.Image_Width, r.Number(name.constData(), field.Image_Fallback));
        break;
    case Image_Encoding::Serial_RS232:
        // The serial interface is stored as its list position; position 0 is RS232.
        b.Put_U8(at, r.Is(name.constData(), "0") ? Serial_Flag_RS232 : 0);
        break;
    case Image_Encoding::Baud_Rate: {
        const int baud = r.Number(name.constData(), field.Image_Fallback);
        // Index 3 writes 9600 and index 7 writes 115200; any index out of range writes Baud_Other.
        Put_Number(b, at, field.Image_Width, baud >= 0 && baud < 8 ? Baud_Rates[baud] : Baud_Other);
        break;
    }
    case Image_Encoding::Stop_Bits: {
        // The file holds the list position (1 = two stop bits); the device wants the count.
        const int stop = r.Number(name.constData(), field.Image_Fallback);
        // A position of 1 is written as 2; any other value is written unchanged.
        b.Put_U8(at, stop == 1 ? 2 : stop);
        break;
    }
    case Image_Encoding::No_Input_Flag:
        // ORs into the byte that is already there, so the bits written by an earlier row at the
        // same offset are kept.
        if (r.Is(name.constData(), Par_Gen_Not_Ticked))
            b.Put_U8(at, b.Bytes[static_cast<size_t>(at)] | Serial_Flag_No_Input_Registers);
        break;
    // Anything but the ticked literal, an absent element included, fills the whole width with 255.
    case Image_Encoding::Address_Used:
        // After the address's octets: an address not in use is all 255.
        if (!r.Is(name.constData(), Par_Gen_Ticked))
            Put_Number(b, at, field.Image_Width, -1);
        break;
    default:
        break;
    }
}

// These fixed values are written before the table's rows, so a row that maps to the same offset
// wins. Slot 0's data bits are set to 8 again, as in the defaults.
void Load_Bank1_Fields(const Par_Reader& r, Bank1_Image& b)
{
    using namespace Bank1_Offset;
    b.Put_U32(Bit_Rate + 4 * Slot_Fixed_Line, 19200);
    b.Put_U8(Parity + Slot_Fixed_Line, 0);
    b.Put_U8(Stop_Bits + Slot_Fixed_Line, 1);
    b.Put_U8(Data_Bits + Slot_Fixed_Line, 8);
    b.Put_U8(Data_Bits, 8);
    // In the file's order: a flag follows the field whose bytes it changes.
    for (const Par_Gen_Field& field : Par_Gen_Table())
        if (field.Image == Par_Gen_Image::Parameters)
            Load_Bank1_Field(r, field, b);
}

// Reads one rule list into a table; false when it enables more rows than the table holds.
bool Load_Rule_List(pugi::xml_node list, bool uplink, std::uint8_t port_mode,
                    std::array<Rule_Entry, Rule_Table_Capacity>& table, std::uint16_t& count,
                    const QString& path, File_Problem* problem)
{
    // Reads attributes of the row, not child elements; an absent attribute gives fallback.
    const auto number = [](pugi::xml_node row, const char* name, int fallback) {
        const pugi::xml_attribute a = row.attribute(name);
        return a ? Text_To_Int(Xml_String(a.value()), fallback) : fallback;
    };
    // Compares in upper case with Rules_Ticked, without trimming.
    const auto is_yes = [](pugi::xml_node row, const char* name) {
        const pugi::xml_attribute a = row.attribute(name);
        return a && Upper_Text(Xml_String(a.value())) == QLatin1String(Rules_Ticked);
    };
    // Rows that are not rule nodes, or not packed, neither take a slot nor count toward the limit.
    for (pugi::xml_node row : list.children()) {
        if (!Is_Rule_Node(row))
            continue;
        if (!Is_Packed_Rule(row))
            continue;
        // count comes in from the caller and grows here, and the check runs before a slot is
        // written, so at most Rule_Table_Capacity rows enter each table.
        if (count >= Rule_Table_Capacity) {
            Set_Problem(problem,
                        {path, 0, QString(),
                         Fault()
                             .Add_Words(Xml_String(list.name()))
                             .Add_Text(Rules_Text::Too_Many_Rules, {Rule_Table_Capacity})});
            return false;
        }
        Rule_Entry& e = table[count];
        // Each slot is cleared first, so downlink entries keep zero flags and zero time.
        e = Rule_Entry{};
        e.Start_Byte = static_cast<std::uint16_t>(number(row, Rules_Attribute::Start_Byte, 0));
        e.Num_Byte = static_cast<std::uint16_t>(number(row, Rules_Attribute::Num_Byte, 0));
        if (uplink) {
            if (is_yes(row, Rules_Attribute::On_Change))
                e.Flags |= Trigger_On_Change;
            if (is_yes(row, Rules_Attribute::On_CMD))
                e.Flags |= Trigger_On_Command;
            if (is_yes(row, Rules_Attribute::On_Timer))
                e.Flags |= Trigger_On_Timer;
            // 30 when the attribute is absent.
            e.Time = static_cast<std::uint32_t>(number(row, Rules_Attribute::Time, 30));
        }
        // With port mode 1 each row gives its own port (2 when absent); otherwise every row gets
        // 2.
        e.FPort =
            static_cast<std::uint8_t>(port_mode == 1 ? number(row, Rules_Attribute::FPort, 2) : 2);
        ++count;
    }
    return true;
}

// The size low-order bytes of value at out[at], little-endian.
void Put_LE(QByteArray& out, int at, std::uint64_t value, int size)
{
    // Writes into bytes that already exist: out must be large enough, which Pack_Bank2 makes sure
    // of before its writes.
    for (int k = 0; k < size; ++k)
        out[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

void Put_Bytes(QByteArray& out, int at, std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes)
        out[at++] = static_cast<char>(b);
}

// Field widths 2, 2, 1, 1 and 4 bytes at the Rule_Entry_Offset positions within an entry.
void Pack_Entry(QByteArray& out, int at, const Rule_Entry& e)
{
    using namespace Rule_Entry_Offset;
    Put_LE(out, at + Start_Byte, e.Start_Byte, 2);
    Put_LE(out, at + Num_Byte, e.Num_Byte, 2);
    Put_LE(out, at + Flags, e.Flags, 1);
    Put_LE(out, at + FPort, e.FPort, 1);
    Put_LE(out, at + Time, e.Time, 4);
}

// The position of text in items, compared as the builder reads list texts: trimmed, any case.
// Text matching no item gives 0.
std::uint8_t Item_Code(const QString& text, const QStringList& items)
{
    // Text that matches nothing gives 0, the same code as the first item.
    const QString key = Upper_Text(Trim_Text(text));
    for (int k = 0; k < items.size(); ++k)
        if (key == Upper_Text(items[k]))
            return static_cast<std::uint8_t>(k);
    return 0;
}

} // namespace

// Keeps the low byte only: 0x1234 stores 0x34.
void Bank1_Image::Put_U8(int offset, std::int64_t value)
{
    Bytes[static_cast<size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
}

void Bank1_Image::Put_U16(int offset, std::int64_t value)
{
    // Low byte first, then the high byte.
    Put_U8(offset, value);
    Put_U8(offset + 1, value >> 8);
}

void Bank1_Image::Put_U32(int offset, std::int64_t value)
{
    // Little-endian: 250000 (0x3D090) stores 90 D0 03 00.
    Put_U16(offset, value);
    Put_U16(offset + 2, value >> 16);
}

// Every byte is zero first, so any offset not written below stays 0. The gateway becomes
// 255.255.255.255.
void Bank1_Defaults(Bank1_Image& image)
{
    using namespace Bank1_Offset;
    image.Bytes.fill(0);
    image.Put_U32(Fixed_0, 250000);
    image.Put_U32(Fixed_4, 250000);
    image.Put_U32(Fixed_C, 9600);
    const std::uint8_t ip[] = {192, 168, 2, 205};
    const std::uint8_t mask[] = {255, 255, 255, 0};
    for (int k = 0; k < 4; ++k) {
        image.Put_U8(Ip_Address + k, ip[k]);
        image.Put_U8(Subnet_Mask + k, mask[k]);
        image.Put_U8(Gateway + k, 255);
    }
    image.Put_U16(Application_Port, Device_Application_Port);
    image.Put_U16(Fixed_36, 10001);
    image.Put_U16(Fixed_38, 10001);
    // Data bits of slots 0 to 5.
    for (int slot = 0; slot < 6; ++slot)
        image.Put_U8(Data_Bits + slot, 8);
    image.Put_U8(Fixed_1BA, 8);
    image.Put_U8(Fixed_1BA + 1, 8);
}

void Bank2_Defaults(Bank2_Image& image)
{
    // Value-initialises the image, so every header field, key and table entry is zero.
    image = Bank2_Image{};
}

namespace {

// A null root, from a missing file, leaves both banks as they were and counts as success.
bool Load_Parameters_Root(const pugi::xml_node& root, const QString& par_gen_path,
                          Bank1_Image& bank1, Bank2_Image& bank2, File_Problem* problem)
{
    if (!root)
        return true;
    const Par_Reader reader(root);
    // The header is read first, so a key error returns before any Bank1 field is touched.
    if (!Load_Header(reader, bank2.Header, par_gen_path, problem))
        return false;
    Load_Bank1_Fields(reader, bank1);
    return true;
}

bool Load_Rules_Root(const pugi::xml_node& root, const QString& rules_path, std::uint32_t address,
                     Bank2_Image& image, File_Problem* problem)
{
    Bank2_Header& h = image.Header;
    // Addresses and counts are set even for a null root. The counts restart at zero because
    // Load_Rule_List adds to them.
    h.Uplink_Table_Address = address + Bank2_Offset::Uplink_Table;
    h.Downlink_Table_Address = address + Bank2_Offset::Downlink_Table;
    h.Uplink_Count = 0;
    h.Downlink_Count = 0;
    if (!root)
        return true;
    const pugi::xml_node uplink = root.child(Rules_Element::Uplink_List);
    const pugi::xml_node downlink = root.child(Rules_Element::Downlink_List);
    // Once the file exists, both lists are required; the first one missing is named in the
    // problem.
    for (const char* name : {Rules_Element::Uplink_List, Rules_Element::Downlink_List}) {
        if (!root.child(name)) {
            Set_Problem(problem, {rules_path, Missing_List_Text(name), QString()});
            return false;
        }
    }
    // The uplink list is read first; if it fails, the downlink list is not read.
    return Load_Rule_List(uplink, true, h.Port_Mode, image.Uplink, h.Uplink_Count, rules_path,
                          problem) &&
           Load_Rule_List(downlink, false, h.Port_Mode, image.Downlink, h.Downlink_Count,
                          rules_path, problem);
}

// The document of path, a file of its kind's bound limit, or a null root when the file is
// missing; false when it cannot be taken.
bool Load_Document(const QString& path, int limit, pugi::xml_document& doc, pugi::xml_node& root,
                   File_Problem* problem)
{
    // A missing file is a success with a null root. A malformed file leaves the reason in problem.
    switch (Xml_Load_Rooted(path, doc, problem, nullptr, limit)) {
    case Xml_Load_Result::Missing:
        root = pugi::xml_node();
        return true;
    case Xml_Load_Result::Malformed:
        return false;
    case Xml_Load_Result::Loaded:
        break;
    }
    root = Xml_First_Node(doc);
    return true;
}

} // namespace

bool Load_Parameters(const QString& par_gen_path, Bank1_Image& bank1, Bank2_Image& bank2,
                     File_Problem* problem)
{
    pugi::xml_document doc;
    pugi::xml_node root;
    // The banks are not reset here; the caller supplies their starting state.
    return Load_Document(par_gen_path, Max_Par_Gen_File_Size, doc, root, problem) &&
           Load_Parameters_Root(root, par_gen_path, bank1, bank2, problem);
}

bool Load_Rules(const QString& rules_path, std::uint32_t address, Bank2_Image& image,
                File_Problem* problem)
{
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!Load_Document(rules_path, Max_Rules_File_Size, doc, root, problem)) {
        // The addresses and counts are set whatever the file holds.
        Load_Rules_Root(pugi::xml_node(), rules_path, address, image, nullptr);
        return false;
    }
    return Load_Rules_Root(root, rules_path, address, image, problem);
}

int Pack_Bank1(Bank1_Image& image, QByteArray& out, int position)
{
    // The checksum is written into the image itself before the copy, which is why image is not
    // const.
    image.Put_U32(Bank1_Offset::Checksum, Bank1_Checksum(image.Bytes));
    // out only grows; bytes outside this bank's range are left as they were.
    if (out.size() < position + Bank1_Size)
        out.resize(position + Bank1_Size);
    Put_Bytes(out, position, image.Bytes);
    return position + Bank1_Size;
}

int Pack_Bank2(const Bank2_Image& image, QByteArray& out, int position)
{
    if (out.size() < position + Bank2_Size)
        out.resize(position + Bank2_Size);
    // Zeroes the whole bank area, so every byte between the fields written below is 0.
    std::fill(out.begin() + position, out.begin() + position + Bank2_Size, '\0');
    using namespace Bank2_Offset;
    const Bank2_Header& h = image.Header;
    const int at = position;
    Put_LE(out, at + RF_Band, h.RF_Band, 1);
    Put_LE(out, at + Network_Type, h.Network_Type, 1);
    Put_LE(out, at + Activation, h.Activation, 1);
    Put_LE(out, at + Data_Rate, h.Data_Rate, 1);
    Put_Bytes(out, at + Device_Address, h.Device_Address);
    Put_Bytes(out, at + Join_EUI, h.Join_EUI);
    Put_Bytes(out, at + Network_Session_Key, h.Network_Session_Key);
    Put_Bytes(out, at + Application_Session_Key, h.Application_Session_Key);
    Put_Bytes(out, at + Application_Key, h.Application_Key);
    Put_LE(out, at + Adaptive_Data_Rate, h.Adaptive_Data_Rate, 1);
    Put_LE(out, at + Transmission, h.Transmission, 1);
    Put_LE(out, at + Payload_Size, h.Payload_Size, 1);
    Put_LE(out, at + Port_Mode, h.Port_Mode, 1);
    Put_LE(out, at + Transmit_Interval, h.Transmit_Interval, 4);
    Put_LE(out, at + Uplink_Table_Address, h.Uplink_Table_Address, 4);
    Put_LE(out, at + Downlink_Table_Address, h.Downlink_Table_Address, 4);
    Put_LE(out, at + Uplink_Count, h.Uplink_Count, 2);
    Put_LE(out, at + Downlink_Count, h.Downlink_Count, 2);
    Put_LE(out, at + Frequency_SubBand, h.Frequency_SubBand, 1);
    // Every slot of both tables is packed, whatever the counts; slots past the counts hold
    // whatever the image holds there, zeros after Bank2_Defaults.
    for (int k = 0; k < Rule_Table_Capacity; ++k) {
        Pack_Entry(out, at + Uplink_Table + k * Rule_Entry_Size, image.Uplink[k]);
        Pack_Entry(out, at + Downlink_Table + k * Rule_Entry_Size, image.Downlink[k]);
    }
    return position + Bank2_Size;
}

// The same element and fallback as Load_Header, so both agree on the payload size.
int Stored_Payload_Size(const pugi::xml_node& par_gen_root)
{
    return Par_Reader(par_gen_root)
        .Number(Par_Gen_Element::LoRa_Payload_Size, Payload_Size_Fallback);
}

// A band that matches no entry gives code 0.
std::uint8_t RF_Band_Code(const QString& text)
{
    const QString key = Upper_Text(Trim_Text(text));
    for (const RF_Band_Code_Entry& b : RF_Band_Codes)
        if (key == Upper_Text(QString::fromLatin1(b.Band)))
            return b.Code;
    return 0;
}

std::uint8_t Network_Type_Code(const QString& text)
{
    return Item_Code(text, Network_Type_Items());
}

std::uint8_t Activation_Code(const QString& text)
{
    return Item_Code(text, Activation_Method_Items());
}

std::uint8_t Transmission_Code(const QString& text)
{
    // A confirmed transmission gives 1 and anything else gives 0.
    return Is_Confirmed_Transmission(text) ? 1 : 0;
}

// The documents live in this scope, so their roots stay valid for the overload below. When a load
// fails, both images keep their defaults.
bool Build_Bin_Images(const Project_Files& files, Bin_Images& images, File_Problem* problem)
{
    Bank1_Defaults(images.Bank1);
    Bank2_Defaults(images.Bank2);
    pugi::xml_document par_gen_doc;
    pugi::xml_node par_gen_root;
    pugi::xml_document rules_doc;
    pugi::xml_node rules_root;
    return Load_Document(files.Par_Gen, Max_Par_Gen_File_Size, par_gen_doc, par_gen_root,
                         problem) &&
           Load_Document(files.Set_Access, Max_Rules_File_Size, rules_doc, rules_root, problem) &&
           Build_Bin_Images(files, par_gen_root, rules_root, images, problem);
}

bool Build_Bin_Images(const Project_Files& files, const pugi::xml_node& par_gen_root,
                      const pugi::xml_node& rules_root, Bin_Images& images, File_Problem* problem)
{
    Bank1_Defaults(images.Bank1);
    Bank2_Defaults(images.Bank2);
    if (!Load_Parameters_Root(par_gen_root, files.Par_Gen, images.Bank1, images.Bank2, problem))
        return false;
    // Written before packing, so Bank1's checksum covers the rules address.
    images.Bank1.Put_U32(Bank1_Offset::Rules_Address, Rules_Image_Address);
    // The rules come after the parameters: the port mode of the header decides each port.
    if (!Load_Rules_Root(rules_root, files.Set_Access, Rules_Image_Address, images.Bank2, problem))
        return false;
    // Both outputs are cleared and packed at 0, so each holds exactly its bank's bytes.
    images.Bank1_Output.clear();
    images.Bank2_Output.clear();
    Pack_Bank1(images.Bank1, images.Bank1_Output, 0);
    Pack_Bank2(images.Bank2, images.Bank2_Output, 0);
    return true;
}

bool Save_Bin_Images(const QString& bin_folder, const Bin_Images& images, QString* failed_path,
                     QString* error)
{
    // The folder must not lead out of the configuration: no link for it or for the folder above.
    const QString bank1 = bin_folder + u'/' + Bank1_File_Name;
    // Either check failing reports the folder as the failed path, with error set by the check.
    if (!Check_Own_Folder(bin_folder, error) || !Check_Own_Folder(bank1, error)) {
        if (failed_path)
            *failed_path = bin_folder;
        return false;
    }
    QDir().mkpath(bin_folder);
    // Both files go to Atomic_Save in a single call; the second is written owner-only.
    const Save_File pair[] = {
        {bank1, images.Bank1_Output, File_Mode::Default},
        {bin_folder + u'/' + Bank2_File_Name, images.Bank2_Output, File_Mode::Owner_Only},
    };
    return Atomic_Save(pair, error, failed_path);
}

bool Check_Bin_Images(const QString& bin_folder, File_Problem* problem)
{
    // Each name is paired with the size its file must have, which Read_Image_File is given.
    const std::pair<QString, int> files[] = {{Bank1_File_Name, Bank1_Size},
                                             {Bank2_File_Name, Bank2_Size}};
    for (const auto& [name, size] : files) {
        const QString path = bin_folder + u'/' + name;
        QByteArray bytes;
        if (!Read_Image_File(path, bytes, problem, size))
            return false;
        // Only Bank1 has a checksum to verify; Bank2 is checked by its size alone.
        if (size == Bank1_Size) {
            const Image_Reader image(bytes);
            if (image.U32(Bank1_Offset::Checksum) != Bank1_Checksum(image.All())) {
                if (problem)
                    *problem = {path, File_Text::Checksum_Mismatch, QString()};
                return false;
            }
        }
    }
    return true;
}
