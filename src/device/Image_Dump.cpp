#include "device/Image_Dump.h"

#include "device/Bank_Images.h"

#include <QStringList>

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

QString Describe_Bank1(const QByteArray& image)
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
        t += Field(qPrintable(QStringLiteral("Serial slot %1").arg(slot + 1)),
                   QStringLiteral("%1 bit/s, parity %2, stop-bit code %3, %4 data bits")
                       .arg(r.U32(Bit_Rate + 4 * slot))
                       .arg(r.U8(Parity + slot))
                       .arg(r.U8(Stop_Bits + slot))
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
    return t;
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
                QStringLiteral(", %1, period %2")
                    .arg(triggers.isEmpty() ? QStringLiteral("no trigger") : triggers.join(u'/'))
                    .arg(r.U32(at + 8));
        }
        t += line + u'\n';
    }
    return t;
}

QString Describe_Bank2(const QByteArray& image)
{
    const Reader r(image);
    QString t = QStringLiteral("LoRaWAN image (bank2.bin, %1 bytes)\n").arg(image.size());
    const bool otaa = r.U8(0x02) == 1;
    t += Field("RF band", QStringLiteral("%1 (%2)").arg(r.U8(0x00)).arg(Band_Name(r.U8(0x00))));
    t += Field("Network", r.U8(0x01) == 1 ? QStringLiteral("public") : QStringLiteral("private"));
    t += Field("Activation", otaa ? QStringLiteral("OTAA") : QStringLiteral("ABP"));
    t += Field("Data rate", QString::number(r.U8(0x03)));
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
    if (up > Rule_Table_Capacity || down > Rule_Table_Capacity)
        t += QStringLiteral("Counts above %1 do not fit the tables.\n").arg(Rule_Table_Capacity);
    return t;
}

} // namespace

bool Describe_Image(const QByteArray& image, QString& text, QString* error)
{
    if (image.size() == Bank1_Size) {
        text = Describe_Bank1(image);
        return true;
    }
    if (image.size() == Bank2_Size) {
        text = Describe_Bank2(image);
        return true;
    }
    if (error)
        *error = QStringLiteral("%1 bytes: neither a parameter image (%2 bytes) nor a LoRaWAN "
                                "image (%3 bytes)")
                     .arg(image.size())
                     .arg(Bank1_Size)
                     .arg(Bank2_Size);
    return false;
}
