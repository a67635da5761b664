/*
 * Tests how the ParGen.xml configuration file is written and read through Write_Par_Gen,
 * Read_Par_Gen and Par_Gen_Bytes, each test in its own Temp_Program folder. Sample_Fields gives a
 * record unlike the defaults, Sample_File_With turns it into a file that differs in one element,
 * and Read_Bytes writes bytes under a project folder and reads them back together with the source
 * the reader reports. The tests pin the exact written text and round trips of every field and of
 * tricky texts. They also pin the fallback, kept text or -1 each field gets from a missing or odd
 * element, and owner-only permissions. Finally they pin that links, special, oversized and
 * unparsable files are refused, with the defaults and a reason number.
 */
#include "Temp_Program.h"
#include "Tricky_Texts.h"
#include "common/Identity.h"
#include "common/Xml_Doc.h"
#include "params/Par_Gen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

#include <sys/stat.h>

// Registers Par_Gen_Fields with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Par_Gen_Fields)

namespace {

// The sample's band and a data rate from that band's list. The round trip passes only because the
// reader accepts this pair, since a rate not in the band's list is replaced on reading.
const QString Base_Band = QStringLiteral("EU868");
const QString Base_Rate = QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]");

// A record unlike the defaults in every field, so that a field read from the wrong element or
// not read at all shows.
Par_Gen_Fields Sample_Fields()
{
    Par_Gen_Fields f;
    f.LoRa_RF_Band = Base_Band;
    f.LoRa_Network_Type = QStringLiteral("Public");
    f.LoRa_Adaptive_DataRate = true;
    f.LoRa_DataRate = Base_Rate;
    f.LoRa_Transmission_Type = QStringLiteral("Confirmed");
    f.LoRa_Payload_Size = QStringLiteral("115");
    f.LoRa_Activation_Method = QStringLiteral("Over-the-Air Activation [OTAA]");
    f.LoRa_Device_Address = QStringLiteral("26011F2A");
    f.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    f.LoRa_Network_Session_Key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    f.LoRa_Application_Session_Key = QStringLiteral("F0E0D0C0B0A090807060504030201000");
    // An empty key keeps one field where the reader must tell an empty text from a missing
    // element.
    f.LoRa_Application_Key = QStringLiteral("");
    f.LoRa_FPort = QStringLiteral("Variable");
    f.LoRa_Frequency_SubBand = QStringLiteral("2");
    // The list indices all differ from the written defaults (serial 0, baud rate 7, parity 0, stop
    // bits 0), so a field left at its default fails the compare.
    f.Modbus_Slave_Serial = 1;
    f.Modbus_Slave_Baudrate = 3;
    f.Modbus_Slave_Parity = 2;
    f.Modbus_Slave_StopBits = 1;
    f.Modbus_Slave_IDDevice = QStringLiteral("17");
    // False, against the true that a file lacking this element opens with.
    f.Modbus_Slave_Read_Input_Register = false;
    f.Ethernet_IP = {"10", "1", "2", "3"};
    f.Ethernet_SM = {"255", "255", "0", "0"};
    f.Ethernet_GAT = {"10", "1", "0", "254"};
    f.Ethernet_En_GAT = true;
    // An out-of-range and a non-numeric octet: the reader keeps octet texts as written, so these
    // must come back unchanged.
    f.Ethernet_DNS = {"300", "4", "4", "x"};
    f.Ethernet_En_DNS = true;
    return f;
}

// Every field's value as text, by element name, to compare single fields in tables.
QString Field_Text(const Par_Gen_Fields& f, const QString& element)
{
    // Only the elements that Element_Variations names are listed. A misspelt element in a row
    // gives "<no such field>" and fails the compare. Integers print in decimal, so no selection
    // shows as "-1", and booleans print as "1" or "0".
    const QHash<QString, QString> texts = {
        {"LoRa_RF_Band", f.LoRa_RF_Band},
        {"LoRa_Network_Type", f.LoRa_Network_Type},
        {"LoRa_Adaptive_DataRate", f.LoRa_Adaptive_DataRate ? "1" : "0"},
        {"LoRa_DataRate", f.LoRa_DataRate},
        {"LoRa_Activation_Method", f.LoRa_Activation_Method},
        {"LoRa_JoinEUI", f.LoRa_JoinEUI},
        {"LoRa_FPort", f.LoRa_FPort},
        {"LoRa_Frequency_SubBand", f.LoRa_Frequency_SubBand},
        {"MODBUS_SLAVE_SERIAL", QString::number(f.Modbus_Slave_Serial)},
        {"MODBUS_SLAVE_BAUDRATE", QString::number(f.Modbus_Slave_Baudrate)},
        {"MODBUS_SLAVE_PARITY", QString::number(f.Modbus_Slave_Parity)},
        {"MODBUS_SLAVE_STOPBITS", QString::number(f.Modbus_Slave_StopBits)},
        {"MODBUS_SLAVE_IDDEVICE", f.Modbus_Slave_IDDevice},
        {"MODBUS_SLAVE_READ_INPUT_REGISTER", f.Modbus_Slave_Read_Input_Register ? "1" : "0"},
        {"Ethernet_IP1", f.Ethernet_IP[0]},
        {"Ethernet_GAT4", f.Ethernet_GAT[3]},
        {"Ethernet_EN_DNS", f.Ethernet_En_DNS ? "1" : "0"},
    };
    return texts.value(element, QStringLiteral("<no such field>"));
}

// The sample file with one element's content replaced or, with a null text, the element removed.
QByteArray Sample_File_With(const QString& element, const QString& text)
{
    // Starts from the writer's own output for the sample, so only the chosen element differs from
    // a file Write_Par_Gen would produce. If parsing fails, the bytes come back empty, which reads
    // as Unreadable and fails the Source check.
    pugi::xml_document doc;
    if (!Xml_Parse(Par_Gen_Bytes(Sample_Fields()), doc))
        return {};
    pugi::xml_node root = doc.first_child();
    pugi::xml_node node = root.child(element.toUtf8().constData());
    // A null text removes the element, while an empty non-null text keeps it with empty content.
    // The two differ: "band empty" gives "" but "band missing" gives "AS923".
    if (text.isNull()) {
        root.remove_child(node);
    } else {
        // Clears the old content first so the new text does not sit beside it.
        node.remove_children();
        node.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
    }
    return Xml_To_Bytes(doc);
}

// Places the file under PROJECTS/A like a configuration file and returns the reported source
// through the reference, so each caller can check it came from the file.
Par_Gen_Fields Read_Bytes(Temp_Program& fx, const QByteArray& content, Par_Gen_Source& source)
{
    const Par_Gen_Read read = Read_Par_Gen(fx.Write_File("PROJECTS/A/ParGen.xml", content));
    source = read.Source;
    return read.Fields;
}

} // namespace

class Test_Par_Gen : public QObject {
    Q_OBJECT

private slots:
    // Compares the whole file byte for byte: no XML declaration, two-space indent, self-closing
    // empty elements, octets as separate numbered elements, and Project_File_Comment in a comment
    // after the root.
    void Written_File_Has_The_Fixed_Form()
    {
        const QByteArray expected =
            "<Par_Gen>\n"
            "  <LoRa_RF_Band>AS923</LoRa_RF_Band>\n"
            "  <LoRa_Network_Type>Private</LoRa_Network_Type>\n"
            "  <LoRa_Adaptive_DataRate>0</LoRa_Adaptive_DataRate>\n"
            "  <LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>\n"
            "  <LoRa_Transmission_Type>Unconfirmed</LoRa_Transmission_Type>\n"
            "  <LoRa_Payload_Size>230</LoRa_Payload_Size>\n"
            "  <LoRa_Activation_Method>Activation by Personalization "
            "[ABP]</LoRa_Activation_Method>\n"
            "  <LoRa_Device_Address />\n"
            "  <LoRa_JoinEUI />\n"
            "  <LoRa_Network_Session_Key />\n"
            "  <LoRa_Application_Session_Key />\n"
            "  <LoRa_Application_Key />\n"
            "  <LoRa_FPort>Fixed</LoRa_FPort>\n"
            "  <LoRa_Frequency_SubBand>1</LoRa_Frequency_SubBand>\n"
            "  <MODBUS_SLAVE_SERIAL>0</MODBUS_SLAVE_SERIAL>\n"
            "  <MODBUS_SLAVE_BAUDRATE>7</MODBUS_SLAVE_BAUDRATE>\n"
            "  <MODBUS_SLAVE_PARITY>0</MODBUS_SLAVE_PARITY>\n"
            "  <MODBUS_SLAVE_STOPBITS>0</MODBUS_SLAVE_STOPBITS>\n"
            "  <MODBUS_SLAVE_IDDEVICE>10</MODBUS_SLAVE_IDDEVICE>\n"
            "  <MODBUS_SLAVE_READ_INPUT_REGISTER>0</MODBUS_SLAVE_READ_INPUT_REGISTER>\n"
            "  <Ethernet_IP1>192</Ethernet_IP1>\n"
            "  <Ethernet_IP2>168</Ethernet_IP2>\n"
            "  <Ethernet_IP3>0</Ethernet_IP3>\n"
            "  <Ethernet_IP4>10</Ethernet_IP4>\n"
            "  <Ethernet_SM1>255</Ethernet_SM1>\n"
            "  <Ethernet_SM2>255</Ethernet_SM2>\n"
            "  <Ethernet_SM3>255</Ethernet_SM3>\n"
            "  <Ethernet_SM4>0</Ethernet_SM4>\n"
            "  <Ethernet_GAT1>192</Ethernet_GAT1>\n"
            "  <Ethernet_GAT2>168</Ethernet_GAT2>\n"
            "  <Ethernet_GAT3>0</Ethernet_GAT3>\n"
            "  <Ethernet_GAT4>1</Ethernet_GAT4>\n"
            "  <Ethernet_EN_GAT>0</Ethernet_EN_GAT>\n"
            "  <Ethernet_DNS1>8</Ethernet_DNS1>\n"
            "  <Ethernet_DNS2>8</Ethernet_DNS2>\n"
            "  <Ethernet_DNS3>8</Ethernet_DNS3>\n"
            "  <Ethernet_DNS4>8</Ethernet_DNS4>\n"
            "  <Ethernet_EN_DNS>0</Ethernet_EN_DNS>\n"
            "</Par_Gen>\n"
            "<!--" +
            Project_File_Comment.toUtf8() + "-->\n";
        Temp_Program fx;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        // Only the payload differs from the defaults, so the expected text is the default form
        // with 230 in that element.
        f.LoRa_Payload_Size = QStringLiteral("230");
        const QString path = fx.Path("ParGen.xml");
        QString error;
        // QVERIFY2 prints the writer's error text if the save fails.
        QVERIFY2(Write_Par_Gen(path, f, &error), qPrintable(error));
        QCOMPARE(Read_File(path), expected);
    }

    // Writing the sample and reading it back must give the same record and report the File source,
    // which covers every field in one pass.
    void Round_Trip_Keeps_Every_Field()
    {
        Temp_Program fx;
        const QString path = fx.Path("ParGen.xml");
        const Par_Gen_Fields written = Sample_Fields();
        QVERIFY(Write_Par_Gen(path, written));
        const Par_Gen_Read read = Read_Par_Gen(path);
        QCOMPARE(read.Source, Par_Gen_Source::File);
        QVERIFY(read.Fields == written);
    }

    // Every field text reads back as written, whatever it holds; the list elements hold item
    // texts (tabs included) and positions, which the sample covers.
    void Field_Texts_Read_Back_As_Written_data() { Add_Tricky_Text_Rows(); }
    // Sets every free-text field and all sixteen octets to the row's text. The band, rate and
    // other list fields keep the sample's values, because the reader replaces list texts not found
    // in their lists.
    void Field_Texts_Read_Back_As_Written()
    {
        QFETCH(QString, text);
        Temp_Program fx;
        const QString path = fx.Path("ParGen.xml");
        Par_Gen_Fields written = Sample_Fields();
        for (QString* field :
             {&written.LoRa_Payload_Size, &written.LoRa_Device_Address, &written.LoRa_JoinEUI,
              &written.LoRa_Network_Session_Key, &written.LoRa_Application_Session_Key,
              &written.LoRa_Application_Key, &written.Modbus_Slave_IDDevice})
            *field = text;
        for (Octet_Texts* octets : {&written.Ethernet_IP, &written.Ethernet_SM,
                                    &written.Ethernet_GAT, &written.Ethernet_DNS})
            for (QString& octet : *octets)
                octet = text;
        QVERIFY(Write_Par_Gen(path, written));
        QVERIFY(Read_Par_Gen(path).Fields == written);
    }

    // The file holds the LoRaWAN keys: it is the owner's alone, also where it replaces one that
    // others could read.
    void Keys_File_Is_The_Owners_Alone()
    {
        // Runs with umask 022, so a plainly created file would be readable by group and others.
        // The writer must still create it owner-only, and restrict it again when replacing a file
        // made readable beforehand.
        Temp_Program fx;
        const QString path = fx.Path("ParGen.xml");
        // QFileInfo reports the User bits as well when the running user owns the file, so both
        // sets are expected.
        const QFile::Permissions owner =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        const mode_t old_mask = ::umask(022);
        const bool created = Write_Par_Gen(path, Sample_Fields());
        const QFile::Permissions created_mode = QFileInfo(path).permissions();
        QFile::setPermissions(path, owner | QFile::ReadGroup | QFile::ReadOther);
        const bool replaced = Write_Par_Gen(path, Default_Par_Gen_Fields());
        ::umask(old_mask);
        QVERIFY(created && replaced);
        QCOMPARE(created_mode, owner);
        QCOMPARE(QFileInfo(path).permissions(), owner);
    }

    // With no file, the source is Missing and the fields are the written defaults, sampled here
    // one per group.
    void Missing_File_Gives_Defaults()
    {
        Temp_Program fx;
        const Par_Gen_Read read = Read_Par_Gen(fx.Path("PROJECTS/A/ParGen.xml"));
        QCOMPARE(read.Source, Par_Gen_Source::Missing);
        const Par_Gen_Fields& f = read.Fields;
        QCOMPARE(f.LoRa_RF_Band, QStringLiteral("AS923"));
        QCOMPARE(f.LoRa_DataRate, QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
        QCOMPARE(f.LoRa_Activation_Method, QStringLiteral("Activation by Personalization [ABP]"));
        QCOMPARE(f.Modbus_Slave_Baudrate, 7);
        QCOMPARE(f.Modbus_Slave_IDDevice, QStringLiteral("10"));
        QCOMPARE(f.Modbus_Slave_Read_Input_Register, false);
        QCOMPARE(f.LoRa_JoinEUI, QString());
        QCOMPARE(f.Ethernet_IP, (Octet_Texts{"192", "168", "0", "10"}));
        QCOMPARE(f.Ethernet_DNS, (Octet_Texts{"8", "8", "8", "8"}));
        QCOMPARE(f.Ethernet_En_GAT, false);
    }

    // Two fields open differently from a file that lacks them than in a new configuration.
    void Root_Without_Elements_Gives_Fallbacks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty root") << QByteArray("<Par_Gen/>");
        QTest::newRow("other root name") << QByteArray("<Something><x/></Something>");
    }
    // Both an empty root and a root with another name read as File, so the root name is not
    // checked. A file lacking every element then differs from a new configuration in two
    // fallbacks: the first data rate item and a ticked read-input flag.
    void Root_Without_Elements_Gives_Fallbacks()
    {
        QFETCH(QByteArray, content);
        Temp_Program fx;
        Par_Gen_Source source;
        const Par_Gen_Fields f = Read_Bytes(fx, content, source);
        QCOMPARE(source, Par_Gen_Source::File);
        Par_Gen_Fields expected = Default_Par_Gen_Fields();
        expected.LoRa_DataRate = QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]");
        expected.Modbus_Slave_Read_Input_Register = true;
        QVERIFY(f == expected);
    }

    // One element of the sample file changed or removed; the field shows the expected value and
    // every other field keeps the sample's.
    void Element_Variations_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text"); // null: element removed
        QTest::addColumn<QString>("expected");
        // A null QString, which Sample_File_With takes as removing the element, unlike the empty
        // "" in other rows.
        const QString removed;

        // The band must match a list item exactly, or it reads as empty; only a missing element
        // falls back to AS923.
        QTest::newRow("band in lower case") << "LoRa_RF_Band"
                                            << "eu868"
                                            << "";
        QTest::newRow("band empty") << "LoRa_RF_Band"
                                    << ""
                                    << "";
        QTest::newRow("band missing") << "LoRa_RF_Band" << removed << "AS923";
        QTest::newRow("network type unknown") << "LoRa_Network_Type"
                                              << "public"
                                              << "";
        // The rate falls back to the first item of the EU868 list the sample's band selects. The
        // blank-for-tab row shows the match is exact, down to the tab.
        QTest::newRow("data rate missing")
            << "LoRa_DataRate" << removed << "0 -\tLoRa: SF12/125kHz 250 [bit/s]";
        QTest::newRow("data rate with blank for tab") << "LoRa_DataRate"
                                                      << "3 - LoRa: SF9/125kHz 1760 [bit/s]"
                                                      << "0 -\tLoRa: SF12/125kHz 250 [bit/s]";
        QTest::newRow("data rate empty") << "LoRa_DataRate"
                                         << ""
                                         << "0 -\tLoRa: SF12/125kHz 250 [bit/s]";
        QTest::newRow("activation missing")
            << "LoRa_Activation_Method" << removed << "Activation by Personalization [ABP]";
        QTest::newRow("sub-band out of list") << "LoRa_Frequency_SubBand"
                                              << "9"
                                              << "";
        QTest::newRow("sub-band missing") << "LoRa_Frequency_SubBand" << removed << "1";
        QTest::newRow("port field missing") << "LoRa_FPort" << removed << "Fixed";
        // Only the exact text "1" ticks the flag; "true", " 1" and a missing element all read as
        // 0.
        QTest::newRow("adaptive true") << "LoRa_Adaptive_DataRate"
                                       << "true"
                                       << "0";
        QTest::newRow("adaptive blank one") << "LoRa_Adaptive_DataRate"
                                            << " 1"
                                            << "0";
        QTest::newRow("adaptive missing") << "LoRa_Adaptive_DataRate" << removed << "0";
        // A non-numeric index takes the field's fallback (7 here), while a number outside the list
        // reads as -1, with no selection.
        QTest::newRow("baud rate not a number") << "MODBUS_SLAVE_BAUDRATE"
                                                << "x"
                                                << "7";
        QTest::newRow("baud rate 3") << "MODBUS_SLAVE_BAUDRATE"
                                     << "3"
                                     << "3";
        QTest::newRow("baud rate past the list") << "MODBUS_SLAVE_BAUDRATE"
                                                 << "8"
                                                 << "-1";
        QTest::newRow("baud rate negative") << "MODBUS_SLAVE_BAUDRATE"
                                            << "-1"
                                            << "-1";
        QTest::newRow("baud rate missing") << "MODBUS_SLAVE_BAUDRATE" << removed << "7";
        // The serial fallback is 0, not the baud rate's 7: each list field has its own fallback.
        QTest::newRow("serial not a number") << "MODBUS_SLAVE_SERIAL"
                                             << "RS485"
                                             << "0";
        QTest::newRow("parity past the list") << "MODBUS_SLAVE_PARITY"
                                              << "3"
                                              << "-1";
        QTest::newRow("stop bits empty") << "MODBUS_SLAVE_STOPBITS"
                                         << ""
                                         << "0";
        // A missing element reads as ticked, but any text other than "1" reads as unticked.
        QTest::newRow("read input missing") << "MODBUS_SLAVE_READ_INPUT_REGISTER" << removed << "1";
        QTest::newRow("read input other text") << "MODBUS_SLAVE_READ_INPUT_REGISTER"
                                               << "Y"
                                               << "0";
        // The id device text is kept verbatim, blanks and all, as are octets, even 300, and keys
        // in lower case. Missing ones take the default.
        QTest::newRow("id device as written") << "MODBUS_SLAVE_IDDEVICE"
                                              << " 0x1F "
                                              << " 0x1F ";
        QTest::newRow("id device missing") << "MODBUS_SLAVE_IDDEVICE" << removed << "10";
        QTest::newRow("octet as written") << "Ethernet_IP1"
                                          << "300"
                                          << "300";
        QTest::newRow("octet missing") << "Ethernet_IP1" << removed << "192";
        QTest::newRow("gateway octet missing") << "Ethernet_GAT4" << removed << "1";
        QTest::newRow("key empty") << "LoRa_JoinEUI"
                                   << ""
                                   << "";
        QTest::newRow("key in lower case") << "LoRa_JoinEUI"
                                           << "abc"
                                           << "abc";
        QTest::newRow("dns flag missing") << "Ethernet_EN_DNS" << removed << "0";
    }
    void Element_Variations()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Temp_Program fx;
        Par_Gen_Source source;
        // After checking the changed field, writes the read record back out and compares every
        // other element's text with the sample's, so a change that leaks into another field fails.
        const Par_Gen_Fields f = Read_Bytes(fx, Sample_File_With(element, text), source);
        QCOMPARE(source, Par_Gen_Source::File);
        QCOMPARE(Field_Text(f, element), expected);

        // Every other element as in the sample (the data rate follows the band).
        pugi::xml_document read_back, sample;
        QVERIFY(Xml_Parse(Par_Gen_Bytes(f), read_back));
        QVERIFY(Xml_Parse(Par_Gen_Bytes(Sample_Fields()), sample));
        for (const pugi::xml_node& n : sample.first_child().children()) {
            const QString name = Xml_String(n.name());
            // When the band changes, the data rate is skipped: it is looked up in the band's list
            // and may change with it.
            if (name == element || (element == "LoRa_RF_Band" && name == "LoRa_DataRate"))
                continue;
            // The "<missing>" default makes an element dropped on either side show as a
            // difference.
            QCOMPARE(Xml_Child_Text_Or(read_back.first_child(), n.name(), "<missing>"),
                     Xml_Child_Text_Or(sample.first_child(), n.name(), "<missing>"));
        }
    }

    // A data rate of another band is looked up in the list of the band that was read.
    void Data_Rate_Of_Another_Band_Opens_With_First_Item()
    {
        Par_Gen_Fields written = Sample_Fields();
        written.LoRa_RF_Band = QStringLiteral("US915");
        // US915 with a rate from the EU868 list: the rate is not found in US915's list, so the
        // reader opens with that list's first item.
        written.LoRa_DataRate = QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"); // EU868 item
        Temp_Program fx;
        Par_Gen_Source source;
        const Par_Gen_Fields f = Read_Bytes(fx, Par_Gen_Bytes(written), source);
        QCOMPARE(f.LoRa_RF_Band, QStringLiteral("US915"));
        QCOMPARE(f.LoRa_DataRate, QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]"));
    }

    void Reading_Ignores_Order_And_Whitespace()
    {
        pugi::xml_document doc;
        QVERIFY(Xml_Parse(Par_Gen_Bytes(Sample_Fields()), doc));
        // Reverse the elements and write them without any whitespace between.
        pugi::xml_document reversed;
        // Rebuilds the sample with its elements in reverse order, so the reader must find each by
        // name rather than by position.
        pugi::xml_node root = reversed.append_child("Par_Gen");
        for (pugi::xml_node n = doc.first_child().last_child(); n; n = n.previous_sibling())
            root.append_copy(n);
        std::ostringstream out;
        // Written without a declaration, because a declaration first makes the file unreadable
        // (the "declaration first" row gives reason 91).
        reversed.save(out, "", pugi::format_raw | pugi::format_no_declaration);
        Temp_Program fx;
        Par_Gen_Source source;
        const Par_Gen_Fields f = Read_Bytes(fx, QByteArray::fromStdString(out.str()), source);
        QVERIFY(f == Sample_Fields());
    }

    void Element_Holding_Markup_Takes_Fallback()
    {
        Temp_Program fx;
        Par_Gen_Source source;
        QByteArray content = Par_Gen_Bytes(Sample_Fields());
        // An element holding a child element instead of text takes the fallback "10", not the
        // nested 17.
        content.replace("<MODBUS_SLAVE_IDDEVICE>17</MODBUS_SLAVE_IDDEVICE>",
                        "<MODBUS_SLAVE_IDDEVICE><b>17</b></MODBUS_SLAVE_IDDEVICE>");
        const Par_Gen_Fields f = Read_Bytes(fx, content, source);
        QCOMPARE(f.Modbus_Slave_IDDevice, QStringLiteral("10"));
        // The sample's first IP octet is "10", not the default "192", so this shows the rest of
        // the file was still read.
        QCOMPARE(f.Ethernet_IP[0], QStringLiteral("10"));
    }

    // A file the window cannot take its values from shows the defaults and says why, instead of
    // opening with every fallback that the next OK would save over the user's values.
    void Unreadable_File_Is_Reported_With_Defaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("reason"); // text number, 0: the parser's own words
        // Truncated, non-XML and empty files carry reason 0, with the parser's own description. A
        // declaration or comment before the root gives text 91.
        QTest::newRow("truncated") << Par_Gen_Bytes(Sample_Fields()).left(200) << 0;
        QTest::newRow("not xml") << QByteArray("LoRa_RF_Band=EU868") << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("declaration first")
            << QByteArray("<?xml version=\"1.0\"?>\n") + Par_Gen_Bytes(Sample_Fields()) << 91;
        QTest::newRow("comment first")
            << QByteArray("<!--SW_VERSION = 1.002-->\n") + Par_Gen_Bytes(Sample_Fields()) << 91;
    }
    void Unreadable_File_Is_Reported_With_Defaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, reason);
        Temp_Program fx;
        const QString path = fx.Write_File("PROJECTS/A/ParGen.xml", content);
        const Par_Gen_Read read = Read_Par_Gen(path);
        QCOMPARE(read.Source, Par_Gen_Source::Unreadable);
        QVERIFY(read.Fields == Default_Par_Gen_Fields());
        QCOMPARE(read.Problem.Path, path);
        QCOMPARE(read.Problem.Reason, reason);
        // Without a text number, the reader says what it found in its own words.
        QCOMPARE(read.Problem.Detail.isEmpty() && read.Problem.Reason_Parts.Parts.isEmpty(),
                 reason != 0);
    }

    // Files the window must not read: it opens at once with the defaults and says why.
    void Hostile_File_Is_Refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("reason");
        QTest::newRow("FIFO") << "fifo" << 88;
        QTest::newRow("link to /dev/zero") << "zero" << 90;
        QTest::newRow("link to a file outside") << "outside" << 90;
        // The huge row writes 65 blocks of 65536 "<a/>" elements, 65 × 65536 × 4 = 17,039,360
        // bytes, expected to give reason 89. The FIFO gives 88, and both links give 90.
        QTest::newRow("17 MB of empty elements") << "huge" << 89;
    }
    void Hostile_File_Is_Refused()
    {
        QFETCH(QString, kind);
        QFETCH(int, reason);
        Temp_Program fx;
        // Sets up configuration A so State->Files.Par_Gen names the path the window would read.
        fx.Make_Active_Configuration("A");
        const QString path = fx.State->Files.Par_Gen;
        if (kind == QLatin1String("fifo")) {
            // A blocking read open of a FIFO waits for a writer, so a reader that opened it would
            // stall this test instead of refusing it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == QLatin1String("outside")) {
            // The link points to a valid sample file, so the refusal depends on the link alone,
            // not on the content.
            QVERIFY(QFile::link(
                fx.Write_File("elsewhere/ParGen.xml", Par_Gen_Bytes(Sample_Fields())), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<Par_Gen>");
            const QByteArray block = QByteArray("<a/>").repeated(1 << 16);
            for (int k = 0; k < 65; ++k)
                file.write(block);
            file.write("</Par_Gen>");
        }
        const Par_Gen_Read read = Read_Par_Gen(path);
        QCOMPARE(read.Source, Par_Gen_Source::Unreadable);
        QCOMPARE(read.Problem.Reason, reason);
        QVERIFY(read.Fields == Default_Par_Gen_Fields());
    }

    // OK never replaces a file outside the configuration: not through a link named ParGen.xml,
    // not through a configuration folder that is a link.
    void Save_Through_Link_Is_Refused_data()
    {
        QTest::addColumn<bool>("folder_is_link");
        QTest::newRow("ParGen.xml is a link") << false;
        QTest::newRow("configuration folder is a link") << true;
    }
    void Save_Through_Link_Is_Refused()
    {
        QFETCH(bool, folder_is_link);
        Temp_Program fx;
        // The outside file must keep its content, and no other file may appear beside it. A
        // temporary file left in the link's target folder would fail the entry list compare.
        const QString outside = fx.Write_File("elsewhere/ParGen.xml", "<kept/>");
        QString path = fx.Path("PROJECTS/A/ParGen.xml");
        if (folder_is_link) {
            // PROJECTS/L is a link to the outside folder, so the save path goes through a linked
            // configuration folder.
            QVERIFY(QFile::link(fx.Path("elsewhere"), fx.Path("PROJECTS/L")));
            path = fx.Path("PROJECTS/L/ParGen.xml");
        } else {
            // The folder must exist before the link can be made inside it.
            QVERIFY(QDir().mkpath(fx.Path("PROJECTS/A")));
            QVERIFY(QFile::link(outside, path));
        }
        QString error;
        QVERIFY(!Write_Par_Gen(path, Sample_Fields(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(Read_File(outside), QByteArray("<kept/>"));
        QCOMPARE(QDir(fx.Path("elsewhere")).entryList(QDir::Files), QStringList{"ParGen.xml"});
    }

    void Failed_Save_Reports_Platform_Error()
    {
        Temp_Program fx;
        // A file where the folder should be: no platform can write below it.
        const QString blocker = fx.Write_File("PROJECTS/A", "x");
        QString error;
        QVERIFY(!Write_Par_Gen(blocker + QStringLiteral("/ParGen.xml"), Sample_Fields(), &error));
        QVERIFY(!error.isEmpty());
    }

    void Failed_Save_Keeps_Old_File()
    {
        Temp_Program fx;
        QString error;
        const QString path = fx.Write_File("PROJECTS/B/ParGen.xml", "old");
        // Read and execute only: the old file stays reachable, but nothing new can be created in
        // the folder.
        QFile::setPermissions(fx.Path("PROJECTS/B"), QFile::ReadOwner | QFile::ExeOwner);
        const bool written = Write_Par_Gen(path, Sample_Fields(), &error);
        // Write permission is restored before any check, so an early return cannot leave a folder
        // the test framework cannot clean.
        QFile::setPermissions(fx.Path("PROJECTS/B"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Under rights that ignore folder permissions, the save succeeds, and the test cannot show
        // anything.
        if (written)
            QSKIP("running with rights that ignore folder permissions");
        QCOMPARE(Read_File(path), QByteArray("old"));
    }
};

// Runs the tests without a GUI application. The moc include is needed because a Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(Test_Par_Gen)
#include "Test_Par_Gen.moc"
