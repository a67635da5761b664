/*
 * Turns the two device images into readable dumps and names the field that holds a given byte. The
 * layout is chosen by the image's size alone. Bank1_Size is the parameter image, Bank2_Size the
 * LoRaWAN rules image, and any other size is no image. Describe_Image writes the dump and judges
 * the image. Bank1 is sound when its stored checksum equals Bank1_Checksum of all its bytes, bank2
 * when both rule counts fit the tables. Image_Field_Name maps an offset to the same names the dump
 * lines use, so a byte can be tied to its line. Reader adds text forms to Image_Reader's U8, U16
 * and U32 reads.
 */
#include "device/Image_Dump.h"

#include "common/Text_Utils.h"
#include "device/Image_Layout.h"
#include "params/Region_Table.h"

#include <QStringList>

namespace {

// The fields of an image, and the forms in which the dump tells them.
class Reader : public Image_Reader {
public:
    using Image_Reader::Image_Reader;
    QString Octets(int at) const
    {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(U8(at))
            .arg(U8(at + 1))
            .arg(U8(at + 2))
            .arg(U8(at + 3));
    }
    // Two upper-case hex digits per byte in stored order, e.g. the bytes 01 AB give "01AB".
    QString Hex(int at, int size) const
    {
        QString hex;
        for (int k = 0; k < size; ++k)
            hex += QStringLiteral("%1").arg(U8(at + k), 2, 16, QChar(u'0'));
        return hex.toUpper();
    }
    // The same text form the update job uses for device addresses.
    QString Address(int at) const { return Device_Address_Text(U32(at)); }
};

// The name and its colon are left-aligned in 28 characters (negative field width), so values line
// up. Longer names are not cut, they only push their value right.
QString Dump_Line(const char* name, const QString& value)
{
    return QStringLiteral("%1 %2\n").arg(QLatin1String(name) + u':', -28).arg(value);
}

// A gateway or DNS server of all ones is shown as none.
QString Unless_All_Ones(const Reader& r, int at)
{
    return r.U32(at) == 0xFFFFFFFF ? QStringLiteral("none (255.255.255.255)") : r.Octets(at);
}

// Parity and stop-bit codes of the serial slots.
QString Parity_Name(unsigned code)
{
    switch (code) {
    case 0:
        return QStringLiteral("no parity");
    case 1:
        return QStringLiteral("odd parity");
    case 2:
        return QStringLiteral("even parity");
    default:
        return QStringLiteral("parity code %1").arg(code);
    }
}

QString Stop_Bits_Name(unsigned code)
{
    switch (code) {
    case 0:
        return QStringLiteral("1 stop bit");
    case 2:
        return QStringLiteral("2 stop bits");
    default:
        return QStringLiteral("stop-bit code %1").arg(code);
    }
}

struct Bank1_Verdict {
    QString Text;
    bool Checksum_Holds = false;
};

Bank1_Verdict Describe_Bank1(const QByteArray& image)
{
    using namespace Bank1_Offset;
    const Reader r(image);
    // The dump's first line names the image and its actual size.
    QString t = QStringLiteral("Parameter image (bank1.bin, %1 bytes)\n").arg(image.size());
    t += Dump_Line("Fixed values", QStringLiteral("%1, %2, %3; %4, %5; %6, %7")
                                       .arg(r.U32(Fixed_0))
                                       .arg(r.U32(Fixed_4))
                                       .arg(r.U32(Fixed_C))
                                       .arg(r.U16(Fixed_36))
                                       .arg(r.U16(Fixed_38))
                                       .arg(r.U8(Fixed_1BA))
                                       .arg(r.U8(Fixed_1BA + 1)));
    t += Dump_Line("Modbus slave address", QString::number(r.U32(Modbus_Address)));
    // Two bits of the flags byte are spelled out; the raw byte is shown as well, e.g. "0x05", so
    // any other set bits stay visible.
    const unsigned flags = r.U8(Serial_Flags);
    t += Dump_Line("Serial line",
                   QStringLiteral("%1, input registers %2 (flags 0x%3)")
                       .arg(flags & Serial_Flag_RS232 ? "RS232" : "RS485")
                       .arg(flags & Serial_Flag_No_Input_Registers ? "not read" : "read")
                       .arg(flags, 2, 16, QChar(u'0')));
    // Each per-slot field is an array indexed by slot: 4-byte bit rates from Bit_Rate, single
    // bytes from Parity, Stop_Bits and Data_Bits. Slot 2's bit rate lies at Bit_Rate + 4.
    for (int slot = 0; slot < Serial_Slots; ++slot)
        t += Dump_Line(
            qPrintable(QStringLiteral("Serial slot %1").arg(slot + 1)),
            QStringLiteral("%1 bit/s, %2, %3, %4 data bits")
                .arg(r.U32(Bit_Rate + 4 * slot))
                .arg(Parity_Name(r.U8(Parity + slot)), Stop_Bits_Name(r.U8(Stop_Bits + slot)))
                .arg(r.U8(Data_Bits + slot)));
    t += Dump_Line("IP address", r.Octets(Ip_Address));
    t += Dump_Line("Subnet mask", r.Octets(Subnet_Mask));
    t += Dump_Line("Gateway", Unless_All_Ones(r, Gateway));
    t += Dump_Line("DNS server", Unless_All_Ones(r, Dns_Server));
    t += Dump_Line("Application port", QString::number(r.U16(Application_Port)));
    t += Dump_Line("Rules image address", r.Address(Rules_Address));
    // The dump states both numbers when they differ, and the verdict carries whether they match.
    const std::uint32_t stored = r.U32(Checksum);
    const std::uint32_t sum = Bank1_Checksum(r.All());
    t += Dump_Line(
        "Checksum",
        stored == sum
            ? QStringLiteral("%1 (valid)").arg(stored)
            : QStringLiteral("%1 (INVALID: the bytes add up to %2)").arg(stored).arg(sum));
    return {t, stored == sum};
}

// Linear search of RF_Band_Codes; a code without an entry gives "unknown".
QString Band_Name(unsigned code)
{
    for (const RF_Band_Code_Entry& b : RF_Band_Codes)
        if (b.Code == code)
            return QString::fromLatin1(b.Band);
    return QStringLiteral("unknown");
}

// The data rate as its band's list tells it: the modulation, for LoRa the spreading factor and
// the bandwidth, and the bit rate.
QString Data_Rate_Name(unsigned band, unsigned data_rate)
{
    const QString name = Band_Name(band);
    // The band's list of data-rate items; an empty list, as for an "unknown" band, ends the search
    // at once.
    const QStringList items = Change_LoRa_DataRate(name);
    if (items.isEmpty())
        return QStringLiteral("unknown band");
    for (const QString& item : items) {
        if (LoRa_Data_Rate_Number(item) != static_cast<int>(data_rate))
            continue;
        const LoRa_Modulation m = Decode_Data_Rate(item);
        switch (m.Which) {
        case LoRa_Modulation::Kind::LoRa:
            return QStringLiteral("LoRa, spreading factor %1, bandwidth %2 kHz, %3 bit/s")
                .arg(m.Spreading_Factor)
                .arg(m.Bandwidth_kHz)
                .arg(m.Bit_Rate);
        case LoRa_Modulation::Kind::FSK:
            return QStringLiteral("FSK, %1 bit/s").arg(m.Bit_Rate);
        case LoRa_Modulation::Kind::Unknown:
            break;
        }
        // For an item of unknown modulation the text after its first '-' is shown. Without a '-',
        // indexOf gives -1 and the whole item is shown.
        return Trim_Text(item.mid(item.indexOf(u'-') + 1));
    }
    return QStringLiteral("not a data rate of ") + name;
}

// Lists the used entries numbered from 1, right-aligned in three characters. The count is capped
// at the table's capacity, so an oversized count never reads past the table. Uplink entries add
// their triggers and period.
QString Describe_Entries(const Reader& r, int table, unsigned count, bool uplink)
{
    using namespace Rule_Entry_Offset;
    QString t;
    for (unsigned k = 0; k < count && k < Rule_Table_Capacity; ++k) {
        const int at = table + static_cast<int>(k) * Rule_Entry_Size;
        QString line = QStringLiteral("  %1: start byte %2, %3 bytes, port %4")
                           .arg(k + 1, 3)
                           .arg(r.U16(at + Start_Byte))
                           .arg(r.U16(at + Num_Byte))
                           .arg(r.U8(at + FPort));
        if (uplink) {
            const unsigned f = r.U8(at + Flags);
            QStringList triggers;
            if (f & Trigger_On_Change)
                triggers << QStringLiteral("on change");
            if (f & Trigger_On_Command)
                triggers << QStringLiteral("on command");
            if (f & Trigger_On_Timer)
                triggers << QStringLiteral("on timer");
            // Set triggers are joined with "/", e.g. change and timer give "on change/on timer";
            // with no bit set the line says "no trigger".
            line +=
                QStringLiteral(", %1, period %2 s")
                    .arg(triggers.isEmpty() ? QStringLiteral("no trigger") : triggers.join(u'/'))
                    .arg(r.U32(at + Time));
        }
        t += line + u'\n';
    }
    return t;
}

struct Bank2_Verdict {
    QString Text;
    bool Counts_Fit = false;
};

Bank2_Verdict Describe_Bank2(const QByteArray& image)
{
    using namespace Bank2_Offset;
    const Reader r(image);
    QString t = QStringLiteral("LoRaWAN image (bank2.bin, %1 bytes)\n").arg(image.size());
    // Only the value 1 means OTAA; every other value is shown as ABP. Network type, transmission
    // and port mode likewise treat only 1 as the first choice.
    const bool otaa = r.U8(Activation) == 1;
    t += Dump_Line("RF band",
                   QStringLiteral("%1 (%2)").arg(r.U8(RF_Band)).arg(Band_Name(r.U8(RF_Band))));
    t += Dump_Line("Network",
                   r.U8(Network_Type) == 1 ? QStringLiteral("public") : QStringLiteral("private"));
    t += Dump_Line("Activation", otaa ? QStringLiteral("OTAA") : QStringLiteral("ABP"));
    t += Dump_Line("Data rate", QStringLiteral("%1 (%2)")
                                    .arg(r.U8(Data_Rate))
                                    .arg(Data_Rate_Name(r.U8(RF_Band), r.U8(Data_Rate))));
    t += Dump_Line("Device address", r.Hex(Device_Address, 4));
    t += Dump_Line("JoinEUI", r.Hex(Join_EUI, 8));
    t += Dump_Line("Network session key", r.Hex(Network_Session_Key, 16));
    t += Dump_Line("Application session key", r.Hex(Application_Session_Key, 16));
    t += Dump_Line("Application key", r.Hex(Application_Key, 16));
    t += Dump_Line("Adaptive data rate",
                   r.U8(Adaptive_Data_Rate) ? QStringLiteral("on") : QStringLiteral("off"));
    t += Dump_Line("Uplinks", r.U8(Transmission) == 1 ? QStringLiteral("confirmed")
                                                      : QStringLiteral("unconfirmed"));
    t += Dump_Line("Maximum payload", QStringLiteral("%1 bytes").arg(r.U8(Payload_Size)));
    t += Dump_Line("Ports",
                   r.U8(Port_Mode) == 1 ? QStringLiteral("variable") : QStringLiteral("fixed"));
    t += Dump_Line("Transmit interval", QString::number(r.U32(Transmit_Interval)));
    t += Dump_Line("Frequency sub-band", QString::number(r.U8(Frequency_SubBand)));
    const unsigned up = r.U16(Uplink_Count);
    const unsigned down = r.U16(Downlink_Count);
    t += Dump_Line("Uplink table",
                   QStringLiteral("%1, %2 used").arg(r.Address(Uplink_Table_Address)).arg(up));
    t += Describe_Entries(r, Uplink_Table, up, true);
    t += Dump_Line("Downlink table",
                   QStringLiteral("%1, %2 used").arg(r.Address(Downlink_Table_Address)).arg(down));
    t += Describe_Entries(r, Downlink_Table, down, false);
    // The tables are still listed up to their capacity when a count is too large; only the verdict
    // and the closing note report it.
    const bool fit = up <= Rule_Table_Capacity && down <= Rule_Table_Capacity;
    if (!fit)
        t += QStringLiteral("Counts above %1 do not fit the tables.\n").arg(Rule_Table_Capacity);
    return {t, fit};
}

// A field of an image: where it lies and the name of its line in the dump.
struct Named_Field {
    int Offset;
    int Size;
    const char* Name;
};

// Returns the name of the first listed field that covers the offset, or an empty string for bytes
// no field covers.
QString Named(std::initializer_list<Named_Field> fields, int offset)
{
    for (const Named_Field& f : fields)
        if (offset >= f.Offset && offset < f.Offset + f.Size)
            return QLatin1String(f.Name);
    return QString();
}

QString Bank1_Field_Name(int offset)
{
    using namespace Bank1_Offset;
    // Pairs of start and per-slot width. Offset Bit_Rate + 5 gives 5 / 4 + 1 = "Serial slot 2",
    // Parity + 2 gives "Serial slot 3". The slots are checked before the single fields.
    const int slot_of[] = {Bit_Rate, 4, Parity, 1, Stop_Bits, 1, Data_Bits, 1};
    for (int k = 0; k < 8; k += 2)
        if (offset >= slot_of[k] && offset < slot_of[k] + Serial_Slots * slot_of[k + 1])
            return QStringLiteral("Serial slot %1").arg((offset - slot_of[k]) / slot_of[k + 1] + 1);
    // Several fixed fields share one name because the dump shows them on one line.
    return Named({{Fixed_0, 4, "Fixed values"},
                  {Fixed_4, 4, "Fixed values"},
                  {Fixed_C, 4, "Fixed values"},
                  {Fixed_36, 2, "Fixed values"},
                  {Fixed_38, 2, "Fixed values"},
                  {Fixed_1BA, 2, "Fixed values"},
                  {Modbus_Address, 4, "Modbus slave address"},
                  {Serial_Flags, 1, "Serial line"},
                  {Ip_Address, 4, "IP address"},
                  {Subnet_Mask, 4, "Subnet mask"},
                  {Gateway, 4, "Gateway"},
                  {Dns_Server, 4, "DNS server"},
                  {Application_Port, 2, "Application port"},
                  {Rules_Address, 4, "Rules image address"},
                  {Checksum, 4, "Checksum"}},
                 offset);
}

// Downlink entries list no triggers or period because the dump does not show them there. A byte no
// field covers gets only the entry's name, e.g. "Downlink table entry 4".
QString Entry_Field_Name(const char* table, int entry, int at, bool uplink)
{
    using namespace Rule_Entry_Offset;
    const QString field =
        uplink ? Named({{Start_Byte, 2, "start byte"},
                        {Num_Byte, 2, "bytes"},
                        {Flags, 1, "triggers"},
                        {FPort, 1, "port"},
                        {Time, 4, "period"}},
                       at)
               : Named({{Start_Byte, 2, "start byte"}, {Num_Byte, 2, "bytes"}, {FPort, 1, "port"}},
                       at);
    const QString name = QStringLiteral("%1 entry %2").arg(QLatin1String(table)).arg(entry + 1);
    return field.isEmpty() ? name : name + QStringLiteral(": ") + field;
}

QString Bank2_Field_Name(int offset)
{
    using namespace Bank2_Offset;
    // Both tables span their full capacity, so bytes of unused entries still get an entry name.
    const int table_bytes = Rule_Table_Capacity * Rule_Entry_Size;
    if (offset >= Uplink_Table && offset < Uplink_Table + table_bytes)
        return Entry_Field_Name("Uplink table", (offset - Uplink_Table) / Rule_Entry_Size,
                                (offset - Uplink_Table) % Rule_Entry_Size, true);
    if (offset >= Downlink_Table && offset < Downlink_Table + table_bytes)
        return Entry_Field_Name("Downlink table", (offset - Downlink_Table) / Rule_Entry_Size,
                                (offset - Downlink_Table) % Rule_Entry_Size, false);
    // Table addresses and counts carry the name of the table line on which the dump prints them.
    return Named({{RF_Band, 1, "RF band"},
                  {Network_Type, 1, "Network"},
                  {Activation, 1, "Activation"},
                  {Data_Rate, 1, "Data rate"},
                  {Device_Address, 4, "Device address"},
                  {Join_EUI, 8, "JoinEUI"},
                  {Network_Session_Key, 16, "Network session key"},
                  {Application_Session_Key, 16, "Application session key"},
                  {Application_Key, 16, "Application key"},
                  {Adaptive_Data_Rate, 1, "Adaptive data rate"},
                  {Transmission, 1, "Uplinks"},
                  {Payload_Size, 1, "Maximum payload"},
                  {Port_Mode, 1, "Ports"},
                  {Transmit_Interval, 4, "Transmit interval"},
                  {Uplink_Table_Address, 4, "Uplink table"},
                  {Downlink_Table_Address, 4, "Downlink table"},
                  {Uplink_Count, 2, "Uplink table"},
                  {Downlink_Count, 2, "Downlink table"},
                  {Frequency_SubBand, 1, "Frequency sub-band"}},
                 offset);
}

} // namespace

// Offsets outside the image, and images of any other size, give an empty name.
QString Image_Field_Name(qsizetype image_size, int offset)
{
    if (offset < 0 || offset >= image_size)
        return QString();
    if (image_size == Bank1_Size)
        return Bank1_Field_Name(offset);
    if (image_size == Bank2_Size)
        return Bank2_Field_Name(offset);
    return QString();
}

// For either bank text receives the dump even when the image is faulty. error is written only when
// it is given and the image is faulty or no image. For any other size text is left as it was.
Image_Verdict Describe_Image(const QByteArray& image, QString& text, QString* error)
{
    // Writes the fault into error only when the image is unsound and error is not null, and maps
    // soundness to the verdict.
    const auto verdict = [error](bool sound, const char* fault) {
        if (!sound && error)
            *error = QString::fromLatin1(fault);
        return sound ? Image_Verdict::Sound : Image_Verdict::Faulty;
    };
    if (image.size() == Bank1_Size) {
        const Bank1_Verdict bank1 = Describe_Bank1(image);
        text = bank1.Text;
        return verdict(bank1.Checksum_Holds, "the checksum of the parameter image does not hold");
    }
    if (image.size() == Bank2_Size) {
        const Bank2_Verdict bank2 = Describe_Bank2(image);
        text = bank2.Text;
        return verdict(bank2.Counts_Fit, "the rule counts do not fit the tables");
    }
    if (error)
        *error = Image_Size_Problem(image.size());
    return Image_Verdict::Not_An_Image;
}
