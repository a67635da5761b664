#include "device/Image_Dump.h"

#include "common/Text_Utils.h"
#include "device/Bank_Images.h"
#include "params/Region_Table.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>

namespace {

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : Bytes(bytes) {}
    unsigned U8(int at) const { return static_cast<unsigned char>(Bytes[at]); }
    unsigned U16(int at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(int at) const
    {
        return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    QString Octets(int at) const
    {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(U8(at))
            .arg(U8(at + 1))
            .arg(U8(at + 2))
            .arg(U8(at + 3));
    }
    QString Hex(int at, int size) const
    {
        return QString::fromLatin1(Bytes.mid(at, size).toHex().toUpper());
    }
    QString Address(int at) const
    {
        return QStringLiteral("0x") +
               QString::number(U32(at), 16).toUpper().rightJustified(5, u'0');
    }

private:
    const QByteArray& Bytes;
};

QString Field(const char* name, const QString& value)
{
    return QStringLiteral("%1 %2\n").arg(QLatin1String(name) + u':', -28).arg(value);
}

QString Unless_All_Ones(const Reader& r, int at)
{
    return r.U32(at) == 0xFFFFFFFF ? QStringLiteral("none (255.255.255.255)") : r.Octets(at);
}

QString Size_Problem(qint64 size)
{
    return QStringLiteral("%1 bytes: neither a parameter image (%2 bytes) nor a LoRaWAN image "
                          "(%3 bytes)")
        .arg(size)
        .arg(Bank1_Size)
        .arg(Bank2_Size);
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
    QString t = QStringLiteral("Parameter image (bank1.bin, %1 bytes)\n").arg(image.size());
    t += Field("Fixed values", QStringLiteral("%1, %2, %3; %4, %5; %6, %7")
                                   .arg(r.U32(Fixed_0))
                                   .arg(r.U32(Fixed_4))
                                   .arg(r.U32(Fixed_C))
                                   .arg(r.U16(Fixed_36))
                                   .arg(r.U16(Fixed_38))
                                   .arg(r.U8(Fixed_1BA))
                                   .arg(r.U8(Fixed_1BA + 1)));
    t += Field("Modbus slave address", QString::number(r.U32(Modbus_Address)));
    const unsigned flags = r.U8(Serial_Flags);
    t += Field("Serial line", QStringLiteral("%1, input registers %2 (flags 0x%3)")
                                  .arg(flags & Serial_Flag_RS232 ? "RS232" : "RS485")
                                  .arg(flags & Serial_Flag_No_Input_Registers ? "not read" : "read")
                                  .arg(flags, 2, 16, QChar(u'0')));
    for (int slot = 0; slot < 6; ++slot)
        t +=
            Field(qPrintable(QStringLiteral("Serial slot %1").arg(slot + 1)),
                  QStringLiteral("%1 bit/s, %2, %3, %4 data bits")
                      .arg(r.U32(Bit_Rate + 4 * slot))
                      .arg(Parity_Name(r.U8(Parity + slot)), Stop_Bits_Name(r.U8(Stop_Bits + slot)))
                      .arg(r.U8(Data_Bits + slot)));
    t += Field("IP address", r.Octets(Ip_Address));
    t += Field("Subnet mask", r.Octets(Subnet_Mask));
    t += Field("Gateway", Unless_All_Ones(r, Gateway));
    t += Field("DNS server", Unless_All_Ones(r, Dns_Server));
    t += Field("Application port", QString::number(r.U16(Application_Port)));
    t += Field("Rules image address", r.Address(Rules_Address));
    const std::uint32_t stored = r.U32(Checksum);
    const std::uint32_t sum =
        Bank1_Checksum(std::span(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                 static_cast<size_t>(image.size())));
    t += Field("Checksum",
               stored == sum
                   ? QStringLiteral("%1 (valid)").arg(stored)
                   : QStringLiteral("%1 (INVALID: the bytes add up to %2)").arg(stored).arg(sum));
    return {t, stored == sum};
}

QString Band_Name(unsigned code)
{
    switch (code) {
    case 0:
        return QStringLiteral("AS923");
    case 1:
        return QStringLiteral("AU915");
    case 5:
        return QStringLiteral("EU868");
    case 6:
        return QStringLiteral("KR920");
    case 7:
        return QStringLiteral("IN865");
    case 8:
        return QStringLiteral("US915");
    case 9:
        return QStringLiteral("US915-Hybrid");
    default:
        return QStringLiteral("unknown");
    }
}

// The data rate as its band's list tells it: the modulation, for LoRa the spreading factor and
// the bandwidth, and the bit rate.
QString Data_Rate_Name(unsigned band, unsigned data_rate)
{
    static const QRegularExpression lora(
        QStringLiteral("^LoRa: SF(\\d+)/(\\d+)kHz (\\d+) \\[bit/s\\]$"));
    static const QRegularExpression fsk(QStringLiteral("^FSK: \\S+ (\\d+) \\[bit/s\\]$"));
    const QString name = Band_Name(band);
    const QStringList items = Change_LoRa_DataRate(name);
    if (items.isEmpty())
        return QStringLiteral("unknown band");
    for (const QString& item : items) {
        if (Data_Rate_Number(item) != static_cast<int>(data_rate))
            continue;
        const QString mode = Trim_Text(item.mid(item.indexOf(u'-') + 1));
        if (const QRegularExpressionMatch m = lora.match(mode); m.hasMatch())
            return QStringLiteral("LoRa, spreading factor %1, bandwidth %2 kHz, %3 bit/s")
                .arg(m.captured(1), m.captured(2), m.captured(3));
        if (const QRegularExpressionMatch m = fsk.match(mode); m.hasMatch())
            return QStringLiteral("FSK, %1 bit/s").arg(m.captured(1));
        return mode;
    }
    return QStringLiteral("not a data rate of ") + name;
}

QString Describe_Entries(const Reader& r, int table, unsigned count, bool uplink)
{
    QString t;
    for (unsigned k = 0; k < count && k < Rule_Table_Capacity; ++k) {
        const int at = table + static_cast<int>(k) * 12;
        QString line = QStringLiteral("  %1: start byte %2, %3 bytes, port %4")
                           .arg(k + 1, 3)
                           .arg(r.U16(at))
                           .arg(r.U16(at + 2))
                           .arg(r.U8(at + 5));
        if (uplink) {
            const unsigned f = r.U8(at + 4);
            QStringList triggers;
            if (f & Trigger_On_Change)
                triggers << QStringLiteral("on change");
            if (f & Trigger_On_Command)
                triggers << QStringLiteral("on command");
            if (f & Trigger_On_Timer)
                triggers << QStringLiteral("on timer");
            line +=
                QStringLiteral(", %1, period %2 s")
                    .arg(triggers.isEmpty() ? QStringLiteral("no trigger") : triggers.join(u'/'))
                    .arg(r.U32(at + 8));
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
    const Reader r(image);
    QString t = QStringLiteral("LoRaWAN image (bank2.bin, %1 bytes)\n").arg(image.size());
    const bool otaa = r.U8(0x02) == 1;
    t += Field("RF band", QStringLiteral("%1 (%2)").arg(r.U8(0x00)).arg(Band_Name(r.U8(0x00))));
    t += Field("Network", r.U8(0x01) == 1 ? QStringLiteral("public") : QStringLiteral("private"));
    t += Field("Activation", otaa ? QStringLiteral("OTAA") : QStringLiteral("ABP"));
    t += Field(
        "Data rate",
        QStringLiteral("%1 (%2)").arg(r.U8(0x03)).arg(Data_Rate_Name(r.U8(0x00), r.U8(0x03))));
    t += Field("Device address", r.Hex(0x04, 4));
    t += Field("JoinEUI", r.Hex(0x08, 8));
    t += Field("Network session key", r.Hex(0x10, 16));
    t += Field("Application session key", r.Hex(0x20, 16));
    t += Field("Application key", r.Hex(0x30, 16));
    t += Field("Adaptive data rate", r.U8(0x40) ? QStringLiteral("on") : QStringLiteral("off"));
    t += Field("Uplinks",
               r.U8(0x41) == 1 ? QStringLiteral("confirmed") : QStringLiteral("unconfirmed"));
    t += Field("Maximum payload", QStringLiteral("%1 bytes").arg(r.U8(0x42)));
    t += Field("Ports", r.U8(0x43) == 1 ? QStringLiteral("variable") : QStringLiteral("fixed"));
    t += Field("Transmit interval", QString::number(r.U32(0x44)));
    t += Field("Frequency sub-band", QString::number(r.U8(0x54)));
    const unsigned up = r.U16(0x50);
    const unsigned down = r.U16(0x52);
    t += Field("Uplink table", QStringLiteral("%1, %2 used").arg(r.Address(0x48)).arg(up));
    t += Describe_Entries(r, 0x400, up, true);
    t += Field("Downlink table", QStringLiteral("%1, %2 used").arg(r.Address(0x4C)).arg(down));
    t += Describe_Entries(r, 0x1000, down, false);
    const bool fit = up <= Rule_Table_Capacity && down <= Rule_Table_Capacity;
    if (!fit)
        t += QStringLiteral("Counts above %1 do not fit the tables.\n").arg(Rule_Table_Capacity);
    return {t, fit};
}

} // namespace

bool Read_Image_File(const QString& path, QByteArray& image, File_Problem* problem, int size)
{
    const auto fail = [&](const QString& reason) {
        if (problem)
            *problem = {path, 0, reason};
        return false;
    };
    const auto size_problem = [size](qint64 found) {
        return size == 0 ? Size_Problem(found)
                         : QStringLiteral("%1 bytes instead of %2").arg(found).arg(size);
    };
    const auto fits = [size](qint64 found) {
        return size == 0 ? found == Bank1_Size || found == Bank2_Size : found == size;
    };
    Program_File file;
    switch (file.Open(path, problem)) {
    case File_Read::Missing:
        return fail(qt_error_string(ENOENT));
    case File_Read::Refused:
        return false;
    case File_Read::Read:
        break;
    }
    if (!fits(file.Size()))
        return fail(size_problem(file.Size()));
    if (file.Read(image, problem) != File_Read::Read)
        return false;
    // The file may have changed its size since it was opened.
    if (image.size() != file.Size())
        return fail(size_problem(image.size()));
    return true;
}

Image_Verdict Describe_Image(const QByteArray& image, QString& text, QString* error)
{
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
        *error = Size_Problem(image.size());
    return Image_Verdict::Not_An_Image;
}
