// The two device images, byte for byte, against values worked out by hand.

#include "Temp_Program.h"
#include "device/Bank_Images.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

using Elements = QList<QPair<QString, QString>>;

// Builds a ParGen.xml text with one element per pair, in the given order, with each text inserted
// unescaped; a text such as <x>5</x> therefore becomes a child element.
QByteArray Par_Gen_Xml(const Elements& elements)
{
    QByteArray xml = "<Par_Gen>\n";
    for (const auto& [name, text] : elements)
        xml += "  <" + name.toUtf8() + ">" + text.toUtf8() + "</" + name.toUtf8() + ">\n";
    return xml + "</Par_Gen>\n<!--SW_VERSION = 1.002-->\n";
}

// Both lists are always present, even when empty, so only the rows differ between cases.
QByteArray Rules_Xml(const QByteArray& uplink_rows, const QByteArray& downlink_rows = {})
{
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink_rows +
           "</LoRaWAN_Uplink><LoRaWAN_Downlink>" + downlink_rows +
           "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
}

// The other attributes are fixed: OnChange only, Time 30 and FPort 7. In the entry they give flag
// byte 01 and period 1E 00 00 00.
QByteArray Uplink_Row(const QByteArray& enable, int start, int count)
{
    return "<row Enable=\"" + enable + "\" StartByte=\"" + QByteArray::number(start) +
           "\" NumByte=\"" + QByteArray::number(count) +
           "\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"30\" FPort=\"7\" Mnemonic=\"\"/>";
}

// A configuration folder holding the given files (a null content: no such file).
struct Configuration {
    // Owns the temporary program folder, so the written files last only as long as the
    // Configuration.
    Temp_Program Fx;
    Configuration(const QByteArray& par_gen, const QByteArray& rules)
    {
        Fx.Make_Active_Configuration(QStringLiteral("Conf"));
        // isNull, not isEmpty: QByteArray() means no file, while QByteArray("") writes an empty
        // one.
        if (!par_gen.isNull())
            Fx.Write_File(QStringLiteral("PROJECTS/Conf/ParGen.xml"), par_gen);
        if (!rules.isNull())
            Fx.Write_File(QStringLiteral("PROJECTS/Conf/LoRaWAN_SetAccess.xml"), rules);
    }
    const Project_Files& Files() const { return Fx.State->Files; }
};

// A failed build is only logged. The caller then gets empty outputs, and its byte comparisons fail
// because mid of an empty array is empty.
Bin_Images Build(const QByteArray& par_gen, const QByteArray& rules = {})
{
    Configuration conf(par_gen, rules);
    Bin_Images images;
    File_Problem problem;
    const bool built = Build_Bin_Images(conf.Files(), images, &problem);
    if (!built)
        qWarning("build failed: %s", qPrintable(conf.Fx.State->Texts.Text(File_Fault(problem))));
    return images;
}

// Reads four bytes as a little-endian value, so bytes 8A 0D 00 00 give 0x00000D8A.
std::uint32_t U32_At(const QByteArray& bytes, int offset)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + k]);
    return v;
}

} // namespace

// QTest runs each x_data slot before x and calls x once per row it added.
class Test_Bank_Images : public QObject {
    Q_OBJECT

private slots:
    void Without_Parameter_File_Images_Hold_Defaults();
    void Root_Only_File_Gives_Element_Fallbacks();
    void Parameter_Image_Fields_data();
    void Parameter_Image_Fields();
    void Header_Fields_data();
    void Header_Fields();
    void Rule_Entries_data();
    void Rule_Entries();
    void Full_Rule_Tables_Fit();
    void Unusable_Files_Stop_The_Build_data();
    void Unusable_Files_Stop_The_Build();
    void Save_Writes_Both_Files_Into_A_New_Bin_Folder();
    void Save_Reports_The_File_It_Could_Not_Write();
    void Save_Never_Writes_Outside_The_Configuration_data();
    void Save_Never_Writes_Outside_The_Configuration();
    void Only_The_Rules_Image_Is_Kept_From_Others();
    void Read_Back_data();
    void Read_Back();
};

void Test_Bank_Images::Without_Parameter_File_Images_Hold_Defaults()
{
    const Bin_Images images = Build(QByteArray());
    const QByteArray& b1 = images.Bank1_Output;
    const QByteArray& b2 = images.Bank2_Output;
    // Without any ParGen.xml, the built-in image is used. It differs from the element fallbacks
    // that a root-only file gives in the next test.
    QCOMPARE(b1.size(), 2048);
    QCOMPARE(b2.size(), 8192);
    // The last four bytes hold the checksum, here 8A 0D 00 00, read little-endian as 0xD8A.
    QCOMPARE(b1.mid(0x7FC, 4), QByteArray::fromHex("8A0D0000"));
    QCOMPARE(b1.mid(0x028, 12), QByteArray::fromHex("C0A802CD FFFFFF00 FFFFFFFF"));
    QCOMPARE(b1.mid(0x58C, 4), QByteArray::fromHex("00000000"));
    QCOMPARE(b1.mid(0x65C, 4), QByteArray::fromHex("00000800"));
    QCOMPARE(b1.mid(0x018, 4), QByteArray::fromHex("00000000"));
    QCOMPARE(b1.mid(0x190, 24), QByteArray(24, '\0')); // no slot set, slot 6 included
    QCOMPARE(b1.mid(0x1B4, 8), QByteArray::fromHex("0808080808080808"));

    QCOMPARE(b2.mid(0x00, 4), QByteArray::fromHex("00000006"));
    QCOMPARE(b2.mid(0x40, 0x18),
             QByteArray::fromHex("00000100 01000000 00040800 00100800 00000000 00000000"));
    // Everything from 0x58 up to the uplink table at 0x400 stays zero.
    QCOMPARE(b2.mid(0x58, 0x400 - 0x58), QByteArray(0x400 - 0x58, '\0'));
    QCOMPARE(b2.mid(0x400), QByteArray(8192 - 0x400, '\0')); // no rules file: empty tables
}

void Test_Bank_Images::Root_Only_File_Gives_Element_Fallbacks()
{
    const Bin_Images images = Build("<Par_Gen/>");
    const QByteArray& b1 = images.Bank1_Output;
    // With every element missing, each field takes its own fallback, so the address, the modbus id
    // at 0x018 and the DNS field at 0x58C differ from the no-file image.
    QCOMPARE(b1.mid(0x028, 12), QByteArray::fromHex("C0A8000A FFFFFF00 FFFFFFFF"));
    QCOMPARE(b1.mid(0x58C, 4), QByteArray::fromHex("FFFFFFFF"));
    QCOMPARE(b1.mid(0x018, 4), QByteArray::fromHex("0A000000"));
    QCOMPARE(b1.mid(0x061, 1), QByteArray::fromHex("00"));
    // Slot 1 at 115200, parity 0, stop-bit code 0; slot 6 the fixed line 19200, 0, 1, 8.
    QCOMPARE(b1.mid(0x190, 4), QByteArray::fromHex("00C20100"));
    QCOMPARE(b1.mid(0x1A4, 4), QByteArray::fromHex("004B0000"));
    QCOMPARE(b1.mid(0x1A8, 6), QByteArray::fromHex("000000000000"));
    QCOMPARE(b1.mid(0x1AE, 6), QByteArray::fromHex("000000000001"));
    QCOMPARE(b1.mid(0x1B4, 6), QByteArray::fromHex("080808080808"));
    // The written checksum is tied to Bank1_Checksum over the structured image's bytes.
    QCOMPARE(U32_At(b1, 0x7FC), Bank1_Checksum(std::span(images.Bank1.Bytes)));

    const QByteArray& b2 = images.Bank2_Output;
    QCOMPARE(b2.mid(0x00, 4), QByteArray::fromHex("00000000")); // data rate: no "-" in nothing
    QCOMPARE(b2.mid(0x40, 8), QByteArray::fromHex("00000100 01000000"));
    // The sub-band byte at 0x54 falls back to 1 when its element is missing.
    QCOMPARE(b2.mid(0x54, 1), QByteArray::fromHex("01"));
}

void Test_Bank_Images::Parameter_Image_Fields_data()
{
    QTest::addColumn<Elements>("elements");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    using E = Elements;
    const auto hex = [](const char* h) { return QByteArray::fromHex(h); };
    // The stop-bit element 1 stores 2 and 0 stores 0 at slot 1's stop-bit byte 0x1AE.
    QTest::newRow("two stop bits stored as 2")
        << E{{"MODBUS_SLAVE_STOPBITS", "1"}} << 0x1AE << hex("02");
    QTest::newRow("one stop bit stored as 0")
        << E{{"MODBUS_SLAVE_STOPBITS", "0"}} << 0x1AE << hex("00");
    QTest::newRow("parity as read") << E{{"MODBUS_SLAVE_PARITY", "2"}} << 0x1A8 << hex("02");
    // The baud index becomes a little-endian rate at 0x190. Index 0 gives 0x4B0 = 1200 and index 4
    // gives 0x4B00 = 19200. Index 8, and -1 below the table, give 0x2580 = 9600, and text that is
    // not a number gives the fallback 0x1C200 = 115200.
    QTest::newRow("baud index 0") << E{{"MODBUS_SLAVE_BAUDRATE", "0"}} << 0x190 << hex("B0040000");
    QTest::newRow("baud index 4") << E{{"MODBUS_SLAVE_BAUDRATE", "4"}} << 0x190 << hex("004B0000");
    QTest::newRow("baud index 8") << E{{"MODBUS_SLAVE_BAUDRATE", "8"}} << 0x190 << hex("80250000");
    QTest::newRow("baud index -1")
        << E{{"MODBUS_SLAVE_BAUDRATE", "-1"}} << 0x190 << hex("80250000");
    QTest::newRow("baud not a number")
        << E{{"MODBUS_SLAVE_BAUDRATE", "x"}} << 0x190 << hex("00C20100");
    // Byte 0x061 combines two settings: RS232 sets 0x01 and input registers off set 0x40. A serial
    // text other than exactly 0, such as " 0", counts as RS485.
    QTest::newRow("RS232, input registers off")
        << E{{"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_READ_INPUT_REGISTER", "0"}} << 0x061
        << hex("41");
    QTest::newRow("RS485, input registers on")
        << E{{"MODBUS_SLAVE_SERIAL", "1"}, {"MODBUS_SLAVE_READ_INPUT_REGISTER", "1"}} << 0x061
        << hex("00");
    QTest::newRow("RS485, input registers off")
        << E{{"MODBUS_SLAVE_SERIAL", "1"}, {"MODBUS_SLAVE_READ_INPUT_REGISTER", "0"}} << 0x061
        << hex("40");
    QTest::newRow("serial text not exactly 0")
        << E{{"MODBUS_SLAVE_SERIAL", " 0"}} << 0x061 << hex("00");
    // 247 is stored little-endian as F7 00 00 00; text that is not a number falls back to 10.
    QTest::newRow("modbus address")
        << E{{"MODBUS_SLAVE_IDDEVICE", "247"}} << 0x018 << hex("F7000000");
    QTest::newRow("modbus address not a number")
        << E{{"MODBUS_SLAVE_IDDEVICE", "abc"}} << 0x018 << hex("0A000000");
    // Each octet keeps its low byte: 300 = 0x12C gives 2C, -1 gives FF, and $7F is read as
    // hexadecimal 7F.
    QTest::newRow("ip octets, low bytes of what does not fit") << E{{"Ethernet_IP1", "10"},
                                                                    {"Ethernet_IP2", "300"},
                                                                    {"Ethernet_IP3", "-1"},
                                                                    {"Ethernet_IP4", "$7F"}}
                                                               << 0x028 << hex("0A2CFF7F");
    // Only the third octet is given here, so the others keep their fallbacks FF, FF and 00, and
    // the field reads FF FF 00 00.
    QTest::newRow("mask") << E{{"Ethernet_SM3", "0"}} << 0x02C << hex("FFFF0000");
    const E gateway{{"Ethernet_GAT1", "10"},
                    {"Ethernet_GAT2", "0"},
                    {"Ethernet_GAT3", "0"},
                    {"Ethernet_GAT4", "1"}};
    // The gateway octets reach 0x030 only when Ethernet_EN_GAT is 1; without the flag, or with 0,
    // the field stays FF FF FF FF. With the flag but no octets, each octet takes its fallback.
    QTest::newRow("gateway without its flag") << gateway << 0x030 << hex("FFFFFFFF");
    QTest::newRow("gateway off") << (gateway + E{{"Ethernet_EN_GAT", "0"}}) << 0x030
                                 << hex("FFFFFFFF");
    QTest::newRow("gateway on") << (gateway + E{{"Ethernet_EN_GAT", "1"}}) << 0x030
                                << hex("0A000001");
    QTest::newRow("gateway on, octets missing")
        << E{{"Ethernet_EN_GAT", "1"}} << 0x030 << hex("C0A80001");
    const E dns{{"Ethernet_DNS1", "8"},
                {"Ethernet_DNS2", "8"},
                {"Ethernet_DNS3", "4"},
                {"Ethernet_DNS4", "4"}};
    // DNS follows the same rule at 0x58C, and its flag must be exactly 1: "1 " with a trailing
    // blank leaves it off.
    QTest::newRow("dns without its flag") << dns << 0x58C << hex("FFFFFFFF");
    QTest::newRow("dns off") << (dns + E{{"Ethernet_EN_DNS", "0"}}) << 0x58C << hex("FFFFFFFF");
    QTest::newRow("dns flag not exactly 1")
        << (dns + E{{"Ethernet_EN_DNS", "1 "}}) << 0x58C << hex("FFFFFFFF");
    QTest::newRow("dns on") << (dns + E{{"Ethernet_EN_DNS", "1"}}) << 0x58C << hex("08080404");
    // The raw text makes a child element, and an element holding one is read as no value, so the
    // address falls back to 10.
    QTest::newRow("element with child elements is unreadable")
        << E{{"MODBUS_SLAVE_IDDEVICE", "<x>5</x>"}} << 0x018 << hex("0A000000");
}

void Test_Bank_Images::Parameter_Image_Fields()
{
    QFETCH(Elements, elements);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    const Bin_Images images = Build(Par_Gen_Xml(elements));
    const QByteArray& b1 = images.Bank1_Output;
    QCOMPARE(b1.size(), 2048);
    // Spaced hex makes a failing comparison print readable bytes.
    QCOMPARE(b1.mid(offset, expected.size()).toHex(' '), expected.toHex(' '));
    // Recomputes the checksum independently as the 32-bit unsigned sum of bytes 0 to 0x7FB,
    // expected little-endian in the last four bytes.
    std::uint32_t sum = 0;
    for (int k = 0; k < 0x7FC; ++k)
        sum += static_cast<unsigned char>(b1[k]);
    QCOMPARE(U32_At(b1, 0x7FC), sum);
}

void Test_Bank_Images::Header_Fields_data()
{
    QTest::addColumn<Elements>("elements");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    using E = Elements;
    const auto hex = [](const char* h) { return QByteArray::fromHex(h); };
    // Band names are trimmed and matched without regard to case, and a name not in the table
    // stores 0. The network type is case-blind too: "public" gives 01 and "Private" gives 00.
    QTest::newRow("band in lower case") << E{{"LoRa_RF_Band", "us915-hybrid"}} << 0x00 << hex("09");
    QTest::newRow("band with blanks") << E{{"LoRa_RF_Band", " EU868 "}} << 0x00 << hex("05");
    QTest::newRow("band not in table") << E{{"LoRa_RF_Band", "CN470"}} << 0x00 << hex("00");
    QTest::newRow("band IN865") << E{{"LoRa_RF_Band", "IN865"}} << 0x00 << hex("07");
    QTest::newRow("public network") << E{{"LoRa_Network_Type", "public"}} << 0x01 << hex("01");
    QTest::newRow("private network") << E{{"LoRa_Network_Type", "Private"}} << 0x01 << hex("00");
    // The data rate is the number before the dash, even with a tab in between, so 10 stores 0A. A
    // value with no dash stores 0 even when it is a number.
    QTest::newRow("data rate item")
        << E{{"LoRa_DataRate", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"}} << 0x03 << hex("06");
    QTest::newRow("data rate 10") << E{{"LoRa_DataRate", "10 - LoRa: SF10/500kHz"}} << 0x03
                                  << hex("0A");
    QTest::newRow("data rate without dash") << E{{"LoRa_DataRate", "5"}} << 0x03 << hex("00");
    // The transmission type is case-sensitive: only "Confirmed" sets 01. The port mode, by
    // contrast, is trimmed and case-blind.
    QTest::newRow("confirmed") << E{{"LoRa_Transmission_Type", "Confirmed"}} << 0x41 << hex("01");
    QTest::newRow("confirmed in lower case")
        << E{{"LoRa_Transmission_Type", "confirmed"}} << 0x41 << hex("00");
    QTest::newRow("adaptive data rate") << E{{"LoRa_Adaptive_DataRate", "1"}} << 0x40 << hex("01");
    QTest::newRow("payload size") << E{{"LoRa_Payload_Size", "242"}} << 0x42 << hex("F2");
    QTest::newRow("variable ports") << E{{"LoRa_FPort", " variable "}} << 0x43 << hex("01");
    QTest::newRow("fixed port") << E{{"LoRa_FPort", "Fixed"}} << 0x43 << hex("00");
    QTest::newRow("sub-band") << E{{"LoRa_Frequency_SubBand", "3"}} << 0x54 << hex("03");
    // 600 = 0x258, stored little-endian as 58 02 00 00.
    QTest::newRow("interval element")
        << E{{"LoRa_Transmit_Interval", "600"}} << 0x44 << hex("58020000");
    // Hex texts are left-padded with zeros to the field width and stored in text order, so "1"
    // fills eight bytes as 00 … 01.
    QTest::newRow("JoinEUI padded") << E{{"LoRa_JoinEUI", "1"}} << 0x08 << hex("0000000000000001");
    QTest::newRow("JoinEUI full") << E{{"LoRa_JoinEUI", "70b3d57ed0000001"}} << 0x08
                                  << hex("70B3D57ED0000001");

    // ABP stores the device address and both session keys, each left-padded: "ABC" becomes
    // 00000ABC and "F" becomes fifteen zero bytes and 0F. The application key at 0x30 stays zero
    // even though one is given.
    const E abp{{"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
                {"LoRa_Device_Address", "ABC"},
                {"LoRa_Network_Session_Key", "000102030405060708090A0B0C0D0E0F"},
                {"LoRa_Application_Session_Key", "F"},
                {"LoRa_Application_Key", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}};
    QTest::newRow("ABP code") << abp << 0x02 << hex("00");
    QTest::newRow("ABP device address padded") << abp << 0x04 << hex("00000ABC");
    QTest::newRow("ABP network session key")
        << abp << 0x10 << hex("000102030405060708090A0B0C0D0E0F");
    QTest::newRow("ABP application session key")
        << abp << 0x20 << hex("0000000000000000000000000000000F");
    QTest::newRow("ABP leaves application key zero") << abp << 0x30 << QByteArray(16, '\0');
    // The address is read in hex pairs after padding to eight digits. "zz12" becomes 0000zz12, the
    // pair zz stores 00, and the field reads 00 00 00 12.
    QTest::newRow("device address of 8 digits")
        << E{{"LoRa_Device_Address", "12AB34CD"}} << 0x04 << hex("12AB34CD");
    QTest::newRow("device address with a non-hex pair")
        << E{{"LoRa_Device_Address", "zz12"}} << 0x04 << hex("00000012");

    // The method is matched after trimming and without regard to case. Under OTAA the 44 bytes
    // from 0x04 to 0x2F stay zero although the ABP fields are given, and only the application key
    // is stored.
    const E otaa{{"LoRa_Activation_Method", " over-the-air activation [otaa]"},
                 {"LoRa_Device_Address", "12AB34CD"},
                 {"LoRa_Network_Session_Key", "11111111111111111111111111111111"},
                 {"LoRa_Application_Session_Key", "22222222222222222222222222222222"},
                 {"LoRa_Application_Key", "2B7E151628AED2A6ABF7158809CF4F3C"}};
    QTest::newRow("OTAA code") << otaa << 0x02 << hex("01");
    QTest::newRow("OTAA zeroes the ABP fields") << otaa << 0x04 << QByteArray(44, '\0');
    QTest::newRow("OTAA application key")
        << otaa << 0x30 << hex("2B7E151628AED2A6ABF7158809CF4F3C");
    // A second network session key of 40 digits would not fit its field. Under OTAA it is not
    // stored and the build still succeeds, while an overlong address under ABP stops the build.
    QTest::newRow("OTAA ignores an overlong ABP key")
        << (otaa + E{{"LoRa_Network_Session_Key", QString(40, u'1')}}) << 0x10
        << QByteArray(16, '\0');
}

void Test_Bank_Images::Header_Fields()
{
    QFETCH(Elements, elements);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    const Bin_Images images = Build(Par_Gen_Xml(elements));
    QCOMPARE(images.Bank2_Output.mid(offset, expected.size()).toHex(' '), expected.toHex(' '));
}

void Test_Bank_Images::Rule_Entries_data()
{
    QTest::addColumn<QString>("port_mode");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<int>("uplink_count");
    QTest::addColumn<int>("downlink_count");
    QTest::addColumn<QByteArray>("uplink");   // the used entries and the first unused one
    QTest::addColumn<QByteArray>("downlink"); // same

    const auto hex = [](const char* h) { return QByteArray::fromHex(h); };
    const QByteArray zero_entry(12, '\0');
    // In this row's entry, StartByte 10 and NumByte 4 are 16-bit little-endian (0A00 0400). The
    // flag byte is 05, OnChange 01 plus OnTimer 04. The port byte and two zero bytes follow, then
    // Time 60 as 3C 00 00 00.
    const QByteArray sample =
        "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"4\" OnChange=\"Y\" OnCMD=\"N\" "
        "OnTimer=\"Y\" Time=\"60\" FPort=\"15\" Mnemonic=\"m\"/>";
    // With fixed ports the port byte is 02 whatever the row says; with variable ports it is the
    // row's FPort, 15 = 0F.
    QTest::newRow("fixed ports") << "Fixed" << Rules_Xml(sample) << 1 << 0
                                 << hex("0A000400 05020000 3C000000") + zero_entry << zero_entry;
    QTest::newRow("variable ports") << "Variable" << Rules_Xml(sample) << 1 << 0
                                    << hex("0A000400 050F0000 3C000000") + zero_entry << zero_entry;
    // A missing or non-numeric FPort stores 00, and a missing Time gives 30 = 1E.
    QTest::newRow("variable port missing or not a number")
        << "Variable"
        << Rules_Xml("<row Enable=\"Y\" StartByte=\"1\" NumByte=\"2\"/>"
                     "<row Enable=\"Y\" StartByte=\"3\" NumByte=\"4\" FPort=\"p\"/>")
        << 2 << 0 << hex("01000200 00020000 1E000000 03000400 00020000 1E000000") + zero_entry
        << zero_entry;
    // " y" enables the row, but " Y" for OnChange is not a trigger while "y" for OnCMD is, giving
    // flag 02. Time $10 is read as hexadecimal 0x10.
    QTest::newRow("enable trimmed and upper-cased, triggers only upper-cased")
        << "Fixed"
        << Rules_Xml("<row Enable=\" y \" StartByte=\"0\" NumByte=\"1\" OnChange=\" Y\" "
                     "OnCMD=\"y\" OnTimer=\"N\" Time=\"$10\"/>")
        << 1 << 0 << hex("00000100 02020000 10000000") + zero_entry << zero_entry;
    // Only enabled rows become entries, packed in order: the rows with StartByte 1 and 3 fill
    // entries 0 and 1.
    QTest::newRow("disabled rows leave no gap")
        << "Fixed"
        << Rules_Xml(Uplink_Row("Y", 1, 1) + Uplink_Row("N", 2, 2) + Uplink_Row("Y", 3, 3)) << 2
        << 0 << hex("01000100 01020000 1E000000 03000300 01020000 1E000000") + zero_entry
        << zero_entry;
    // An absent Enable counts as enabled but an empty one does not, so only the row with StartByte
    // 8 is stored.
    QTest::newRow("row without Enable counts as enabled, comments are no rows")
        << "Fixed"
        << Rules_Xml("<!-- a note --><row StartByte=\"8\"/><row Enable=\"\" StartByte=\"9\"/>") << 1
        << 0 << hex("08000000 00020000 1E000000") + zero_entry << zero_entry;
    // Downlink entries keep start 300 = 0x12C, count 20 and the port, but their flag byte and
    // period are zero.
    QTest::newRow("downlink entries carry no triggers or period")
        << "Variable"
        << Rules_Xml(QByteArray(),
                     "<row Enable=\"Y\" StartByte=\"300\" NumByte=\"20\" FPort=\"9\" "
                     "OnChange=\"Y\" Time=\"99\"/><row Enable=\"N\" StartByte=\"1\"/>")
        << 0 << 1 << zero_entry << hex("2C011400 00090000 00000000") + zero_entry;
    // Fields keep their low-order bytes: 70000 = 0x11170 stores 70 11, NumByte -1 stores FF FF,
    // and Time -2 stores FE FF FF FF.
    QTest::newRow("values stored as low-order bytes")
        << "Fixed"
        << Rules_Xml("<row Enable=\"Y\" StartByte=\"70000\" NumByte=\"-1\" Time=\"-2\"/>") << 1 << 0
        << hex("7011FFFF 00020000 FEFFFFFF") + zero_entry << zero_entry;
}

void Test_Bank_Images::Rule_Entries()
{
    QFETCH(QString, port_mode);
    QFETCH(QByteArray, rules);
    QFETCH(int, uplink_count);
    QFETCH(int, downlink_count);
    QFETCH(QByteArray, uplink);
    QFETCH(QByteArray, downlink);
    // LoRa_FPort in the parameter file decides whether the entries take each row's port.
    const Bin_Images images = Build(Par_Gen_Xml({{"LoRa_FPort", port_mode}}), rules);
    const QByteArray& b2 = images.Bank2_Output;
    QCOMPARE(b2.size(), 8192);
    QCOMPARE(images.Bank2.Header.Uplink_Count, uplink_count);
    QCOMPARE(images.Bank2.Header.Downlink_Count, downlink_count);
    // The counts sit at 0x50 and 0x52 as 16-bit little-endian values, so 1 and 0 give 01 00 00 00.
    const char counts[] = {char(uplink_count), 0, char(downlink_count), 0};
    QCOMPARE(b2.mid(0x50, 4), QByteArray(counts, 4));
    QCOMPARE(b2.mid(0x400, uplink.size()).toHex(' '), uplink.toHex(' '));
    QCOMPARE(b2.mid(0x1000, downlink.size()).toHex(' '), downlink.toHex(' '));
    // The area after the downlink table, from 0x1C00 to the end of the 8192-byte image, stays
    // zero.
    QCOMPARE(b2.mid(0x1C00), QByteArray(1024, '\0'));
}

void Test_Bank_Images::Full_Rule_Tables_Fit()
{
    QByteArray up;
    QByteArray down;
    // 256 enabled rows on each side fill both tables: 256 × 12 = 3072 = 0xC00 bytes. The uplink
    // table therefore ends exactly at 0x1000 and the downlink table at 0x1C00.
    for (int k = 0; k < 256; ++k) {
        up += Uplink_Row("Y", k, 1);
        down += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(k) + "\" NumByte=\"2\"/>";
    }
    up += Uplink_Row("N", 999, 1); // a disabled row beyond the capacity costs nothing
    const Bin_Images images = Build(Par_Gen_Xml({}), Rules_Xml(up, down));
    const QByteArray& b2 = images.Bank2_Output;
    QCOMPARE(b2.size(), 8192);
    // 256 = 0x100 in each 16-bit count gives 00 01 00 01.
    QCOMPARE(b2.mid(0x50, 4), QByteArray::fromHex("00010001"));
    // Entry 255 sits at 0x400 + 255 × 12 = 0xFF4 in the uplink table, and at 0x1BF4 in the
    // downlink table.
    QCOMPARE(b2.mid(0x400 + 255 * 12, 12), QByteArray::fromHex("FF000100 01020000 1E000000"));
    QCOMPARE(b2.mid(0x1000 + 255 * 12, 12), QByteArray::fromHex("FF000200 00020000 00000000"));
    QCOMPARE(b2.mid(0x1C00), QByteArray(1024, '\0'));
}

void Test_Bank_Images::Unusable_Files_Stop_The_Build_data()
{
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    // 257 enabled uplink rows, one more than a table holds.
    QByteArray too_many;
    for (int k = 0; k < 257; ++k)
        too_many += Uplink_Row("Y", k, 1);
    const QByteArray fine = Par_Gen_Xml({});
    // An empty reason is contained in any text, so these rows check only that the message names
    // the file.
    QTest::newRow("parameter file not XML")
        << QByteArray("<Par_Gen><x></Par_Gen>") << QByteArray() << "ParGen.xml"
        << "";
    QTest::newRow("rules file not XML")
        << fine << QByteArray("<LoRaWAN_Set_Access>") << "LoRaWAN_SetAccess.xml"
        << "";
    QTest::newRow("rules file without downlink list")
        << fine << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>")
        << "LoRaWAN_SetAccess.xml"
        << "LoRaWAN_Downlink";
    QTest::newRow("rules file without uplink list")
        << fine << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")
        << "LoRaWAN_SetAccess.xml"
        << "LoRaWAN_Uplink";
    // Project files must start with the root element, so a declaration ahead of it stops the
    // build.
    QTest::newRow("declaration ahead of the rules root")
        << fine << "<?xml version=\"1.0\"?>" + Rules_Xml({}) << "LoRaWAN_SetAccess.xml"
        << "root element";
    QTest::newRow("declaration ahead of the parameter root")
        << "<?xml version=\"1.0\"?>" + fine << QByteArray() << "ParGen.xml"
        << "root element";
    QTest::newRow("more than 256 enabled uplink rules")
        << fine << Rules_Xml(too_many) << "LoRaWAN_SetAccess.xml"
        << "256";
    // Three rows overflow a field: 17 hex digits do not fit the 8-byte JoinEUI, 9 digits do not
    // fit the 4-byte address under ABP, and 33 digits do not fit the 16-byte application key under
    // OTAA.
    QTest::newRow("JoinEUI too long")
        << Par_Gen_Xml({{"LoRa_JoinEUI", QString(17, u'A')}}) << QByteArray() << "ParGen.xml"
        << "LoRa_JoinEUI";
    QTest::newRow("device address too long in ABP")
        << Par_Gen_Xml({{"LoRa_Device_Address", "123456789"}}) << QByteArray() << "ParGen.xml"
        << "LoRa_Device_Address";
    QTest::newRow("application key too long in OTAA")
        << Par_Gen_Xml({{"LoRa_Activation_Method", "Over-the-Air Activation [OTAA]"},
                        {"LoRa_Application_Key", QString(33, u'0')}})
        << QByteArray() << "ParGen.xml"
        << "LoRa_Application_Key";
}

void Test_Bank_Images::Unusable_Files_Stop_The_Build()
{
    QFETCH(QByteArray, par_gen);
    QFETCH(QByteArray, rules);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    Configuration conf(par_gen, rules);
    Bin_Images images;
    File_Problem problem;
    QVERIFY(!Build_Bin_Images(conf.Files(), images, &problem));
    const QString text = conf.Fx.State->Texts.Text(File_Fault(problem));
    QVERIFY2(text.contains(file) && text.contains(reason), qPrintable(text));
    // A failed build leaves both outputs empty.
    QVERIFY(images.Bank1_Output.isEmpty() && images.Bank2_Output.isEmpty());
}

void Test_Bank_Images::Save_Writes_Both_Files_Into_A_New_Bin_Folder()
{
    Configuration conf(Par_Gen_Xml({}), Rules_Xml(Uplink_Row("Y", 1, 1)));
    // The build does not need the bin folder. Removing it first lets the second save below show
    // that Save_Bin_Images creates the folder.
    QDir(conf.Files().Bin_Folder).removeRecursively();
    Bin_Images images;
    QVERIFY(Build_Bin_Images(conf.Files(), images));
    // An earlier, longer file is replaced whole.
    QDir().mkpath(conf.Files().Bin_Folder);
    // The 9000-byte file is longer than the 8192-byte image, so reading back exactly the image
    // shows no old tail is left.
    conf.Fx.Write_File(QStringLiteral("PROJECTS/Conf/bin/bank2.bin"), QByteArray(9000, 'x'));
    QVERIFY(Save_Bin_Images(conf.Files().Bin_Folder, images));
    QCOMPARE(Read_File(conf.Files().Bin_Folder + "/bank1.bin"), images.Bank1_Output);
    QCOMPARE(Read_File(conf.Files().Bin_Folder + "/bank2.bin"), images.Bank2_Output);

    QDir(conf.Files().Bin_Folder).removeRecursively();
    QVERIFY(Save_Bin_Images(conf.Files().Bin_Folder, images));
    QCOMPARE(Read_File(conf.Files().Bin_Folder + "/bank1.bin").size(), 2048);
}

void Test_Bank_Images::Save_Reports_The_File_It_Could_Not_Write()
{
    Configuration conf{QByteArray(), QByteArray()};
    Bin_Images images;
    QVERIFY(Build_Bin_Images(conf.Files(), images));
    // A plain file where the bin folder should be: nothing can be written under it.
    QDir(conf.Files().Bin_Folder).removeRecursively();
    // With a plain file named bin in the way, bank1.bin is the file reported as failed.
    conf.Fx.Write_File(QStringLiteral("PROJECTS/Conf/bin"), "not a folder");
    QString failed;
    QString error;
    QVERIFY(!Save_Bin_Images(conf.Files().Bin_Folder, images, &failed, &error));
    QCOMPARE(failed, conf.Files().Bin_Folder + "/bank1.bin");
    QVERIFY(!error.isEmpty());
}

// A link inside the configuration could make a save replace or create files anywhere: the
// images are then not written at all, and nothing appears outside.
void Test_Bank_Images::Save_Never_Writes_Outside_The_Configuration_data()
{
    QTest::addColumn<QString>("link");   // the link, relative to the program folder
    QTest::addColumn<QString>("target"); // what it points at, relative to the program folder
    QTest::addColumn<QString>("bin");    // the bin folder saved into
    QTest::newRow("bank1.bin is a link") << "PROJECTS/Conf/bin/bank1.bin"
                                         << "elsewhere/kept.bin"
                                         << "PROJECTS/Conf/bin";
    QTest::newRow("bank2.bin is a link") << "PROJECTS/Conf/bin/bank2.bin"
                                         << "elsewhere/kept.bin"
                                         << "PROJECTS/Conf/bin";
    QTest::newRow("bin folder is a link") << "PROJECTS/Conf/bin"
                                          << "elsewhere"
                                          << "PROJECTS/Conf/bin";
    QTest::newRow("configuration folder is a link") << "PROJECTS/Linked"
                                                    << "elsewhere"
                                                    << "PROJECTS/Linked/bin";
}

void Test_Bank_Images::Save_Never_Writes_Outside_The_Configuration()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, bin);
    Configuration conf{QByteArray(), QByteArray()};
    Bin_Images images;
    QVERIFY(Build_Bin_Images(conf.Files(), images));
    const QString kept = conf.Fx.Write_File(QStringLiteral("elsewhere/kept.bin"), "kept");
    // Clears any folder already at the link's place, so the link can be made there.
    QDir(conf.Fx.Path(link)).removeRecursively();
    // QFile::link(target, link) makes link a symbolic link to target.
    QVERIFY(QFile::link(conf.Fx.Path(target), conf.Fx.Path(link)));
    QString failed;
    QString error;
    // Whichever of the four links is in the way, the save fails and names both a file and an
    // error.
    QVERIFY(!Save_Bin_Images(conf.Fx.Path(bin), images, &failed, &error));
    QVERIFY(!failed.isEmpty() && !error.isEmpty());
    // Only the file put there beforehand remains outside, with its content unchanged.
    QCOMPARE(QDir(conf.Fx.Path("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"kept.bin"});
    QCOMPARE(Read_File(kept), QByteArray("kept"));
    // Neither image is written beside the link: the pair is refused whole.
    for (const char* name : {"bank1.bin", "bank2.bin"}) {
        const QFileInfo image(conf.Fx.Path(bin) + u'/' + QLatin1String(name));
        QVERIFY2(!image.exists() || image.isSymLink(), name);
    }
}

// bank2.bin holds the LoRaWAN keys: it is the owner's alone, while bank1.bin, which holds none,
// gets the usual mode.
void Test_Bank_Images::Only_The_Rules_Image_Is_Kept_From_Others()
{
    Configuration conf{QByteArray(), QByteArray()};
    Bin_Images images;
    QVERIFY(Build_Bin_Images(conf.Files(), images));
    // A known umask of 022 fixes the expected modes. It is restored before QVERIFY, because a
    // failing QVERIFY returns early and would leave the umask changed.
    const mode_t old_mask = ::umask(022);
    const bool saved = Save_Bin_Images(conf.Files().Bin_Folder, images);
    ::umask(old_mask);
    QVERIFY(saved);
    const auto mode = [&](const char* name) {
        return QFileInfo(conf.Files().Bin_Folder + u'/' + QLatin1String(name)).permissions();
    };
    // For the running user's own files on Unix, Qt reports ReadUser and WriteUser alongside the
    // owner bits, so 0644 reads as these six flags.
    QCOMPARE(mode("bank1.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    // bank2.bin is 0600 even though the umask would allow 0644.
    QCOMPARE(mode("bank2.bin"),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // Over images that others may read, the rules image is the owner's again; the parameter
    // image keeps the mode it had.
    for (const char* name : {"bank1.bin", "bank2.bin"})
        QVERIFY(QFile::setPermissions(conf.Files().Bin_Folder + u'/' + QLatin1String(name),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther));
    QVERIFY(Save_Bin_Images(conf.Files().Bin_Folder, images));
    QCOMPARE(mode("bank1.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    QCOMPARE(mode("bank2.bin"),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void Test_Bank_Images::Read_Back_data()
{
    QTest::addColumn<QString>("file");       // the file spoilt after a sound save
    QTest::addColumn<QString>("spoilt");     // "content", "fifo" or "link" in its place
    QTest::addColumn<QByteArray>("content"); // null: the file removed
    QTest::addColumn<QString>("reason");     // empty: the images read back sound

    QTest::newRow("sound") << ""
                           << "content" << QByteArray() << "";
    QTest::newRow("parameter image missing")
        << "bank1.bin"
        << "content" << QByteArray() << qt_error_string(ENOENT);
    QTest::newRow("rules image missing") << "bank2.bin"
                                         << "content" << QByteArray() << qt_error_string(ENOENT);
    QTest::newRow("parameter image empty")
        << "bank1.bin"
        << "content" << QByteArray("") << "0 bytes instead of 2048";
    QTest::newRow("parameter image one byte short")
        << "bank1.bin"
        << "content" << QByteArray(2047, '\0') << "2047 bytes instead of 2048";
    QTest::newRow("rules image one byte long")
        << "bank2.bin"
        << "content" << QByteArray(8193, '\0') << "8193 bytes instead of 8192";
    // Flipping bit 0 at 0x28 keeps the size at 2048 but breaks the sum.
    QByteArray flipped = Build({}).Bank1_Output;
    flipped[0x28] = char(flipped[0x28] ^ 1);
    QTest::newRow("parameter image changed after its checksum")
        << "bank1.bin"
        << "content" << flipped << "the checksum does not match the content";
    QByteArray sum_changed = Build({}).Bank1_Output;
    // 0x7FF is the high byte of the little-endian checksum, so the stored sum changes while the
    // content stays the same.
    sum_changed[0x7FF] = char(sum_changed[0x7FF] ^ 0x80);
    QTest::newRow("checksum changed")
        << "bank1.bin"
        << "content" << sum_changed << "the checksum does not match the content";
    // Read back as every file is read: a FIFO would block, a link may lead anywhere.
    QTest::newRow("parameter image is a FIFO") << "bank1.bin"
                                               << "fifo" << QByteArray() << "not a regular file";
    QTest::newRow("rules image is a link to a sound one")
        << "bank2.bin"
        << "link" << QByteArray() << "a symbolic link";
}

void Test_Bank_Images::Read_Back()
{
    QFETCH(QString, file);
    QFETCH(QString, spoilt);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    Configuration conf(Par_Gen_Xml({}), Rules_Xml(Uplink_Row("Y", 1, 1)));
    Bin_Images images;
    QVERIFY(Build_Bin_Images(conf.Files(), images));
    QVERIFY(Save_Bin_Images(conf.Files().Bin_Folder, images));
    const QString path = conf.Files().Bin_Folder + u'/' + file;
    // The real image moves outside the bin folder and a link to it takes its place, so the content
    // stays sound and only the link is refused.
    if (spoilt == QLatin1String("link")) {
        const QString elsewhere = conf.Fx.Path("elsewhere.bin");
        QVERIFY(QFile::rename(path, elsewhere));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (!file.isEmpty()) {
        // Removing first lets a FIFO or new content replace the saved file whole; with a null
        // content, the file stays missing.
        QFile::remove(path);
        if (spoilt == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (!content.isNull())
            conf.Fx.Write_File("PROJECTS/Conf/bin/" + file, content);
    }
    // Placeholders here mean the compared text can match only if Check_Bin_Images rewrote the
    // problem.
    File_Problem problem{"untouched", 0, "untouched"};
    // The check returns true only for the sound row. For every other row, the rendered problem is
    // the native path, a colon and the reason.
    QCOMPARE(Check_Bin_Images(conf.Files().Bin_Folder, &problem), reason.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(conf.Fx.State->Texts.Text(File_Fault(problem)),
                 QDir::toNativeSeparators(path) + ": " + reason);
}

QTEST_GUILESS_MAIN(Test_Bank_Images)
#include "Test_Bank_Images.moc"
