// Two configuration folders compared: a table of changes, each naming exactly what changed.

#include "Fields_With_Keys.h"
#include "Temp_Program.h"
#include "device/Image_Dump.h"
#include "device/Image_Layout.h"
#include "manage/Config_Compare.h"
#include "params/Par_Gen.h"

#include <QSet>
#include <QTest>

namespace {

// Both folders start from these fields, so any difference between them comes only from what a test
// row changes.
Par_Gen_Fields Base_Fields()
{
    Par_Gen_Fields f = Fields_With_Keys();
    f.LoRa_Payload_Size = "230";
    return f;
}

// Builds a rules file from row elements; with no downlink rows the downlink element is written
// empty rather than left out.
QByteArray Rules(const QByteArray& uplink, const QByteArray& downlink = {})
{
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" +
           downlink + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
}

// One enabled uplink rule reading 4 bytes from byte 10, sent on change, with no period and no
// port. Rows derive their variants from it by text replacement, so a replaced text must match
// these attributes exactly as spelled here, or nothing changes.
const QByteArray Rule_0 = "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"4\" OnChange=\"Y\" "
                          "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"Tank\"/>";

} // namespace

class Test_Config_Compare : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a text to replace in the second parameter file, its replacement, the second
    // rules file and the lines the comparison must print; the first folder always holds the
    // unchanged fields and Rule_0 alone.
    void Changes_Are_Named_data()
    {
        QTest::addColumn<QByteArray>("from"); // replaced in the second parameter file
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("rules"); // the second rules file
        QTest::addColumn<QStringList>("lines");
        const QByteArray rules = Rules(Rule_0);
        // An empty from and to leave the second parameter file equal to the first, and with the
        // same rules nothing may be printed.
        QTest::newRow("identical") << QByteArray() << QByteArray() << rules << QStringList{};
        // The tag and the following '<' belong to the replaced text, so that only the whole
        // element value matches. Bank 1 then differs in 2 bytes: the slave address and the
        // checksum.
        QTest::newRow("Modbus address")
            << QByteArray("<MODBUS_SLAVE_IDDEVICE>10<") << QByteArray("<MODBUS_SLAVE_IDDEVICE>17<")
            << rules
            << QStringList{"ID Device: 10 | 17",
                           "bank1.bin: 2 bytes differ, in: Modbus slave address, Checksum"};
        // "0E0F<" matches the end of the network session key's value. With keys hidden the line
        // says only "different", while the image still names the one byte that differs.
        QTest::newRow("key, shown only as different")
            << QByteArray("0E0F<") << QByteArray("0E0E<") << rules
            << QStringList{"Network Session Key: different",
                           "bank2.bin: 1 bytes differ, in: Network session key"};
        // The text differs but no image byte does, so no bank line is expected.
        QTest::newRow("gateway not in use: the images stay equal")
            << QByteArray("<Ethernet_GAT4>1<") << QByteArray("<Ethernet_GAT4>2<") << rules
            << QStringList{"Gateway Address: 192.168.0.1 | 192.168.0.2"};
        // NumByte and the timer with its period change three cells of one rule, and bank 2 differs
        // in one byte per cell. The rule is numbered from 0 in the text and its table entry from 1
        // in the image.
        QTest::newRow("two cells of a rule")
            << QByteArray() << QByteArray()
            << Rules(QByteArray(Rule_0)
                         .replace("NumByte=\"4\"", "NumByte=\"6\"")
                         .replace("OnTimer=\"N\" Time=\"\"", "OnTimer=\"Y\" Time=\"60\""))
            << QStringList{"Uplink rule 0: Num. Byte, On Timer, Time (s)",
                           "bank2.bin: 3 bytes differ, in: Uplink table entry 1: bytes, "
                           "Uplink table entry 1: triggers, Uplink table entry 1: period"};
        // Only the mnemonic differs, and it reaches no image byte.
        QTest::newRow("a description only: the images stay equal")
            << QByteArray() << QByteArray() << Rules(QByteArray(Rule_0).replace("Tank", "Tank 2"))
            << QStringList{"Uplink rule 0: Mnemonic"};
        // The added downlink rule is disabled and changes no image byte, so only the rule line
        // appears.
        QTest::newRow("a rule more")
            << QByteArray() << QByteArray()
            << Rules(Rule_0, "<row Enable=\"N\" StartByte=\"0\" NumByte=\"1\" FPort=\"\" "
                             "Mnemonic=\"\"/>")
            << QStringList{"Downlink rule 0: only in the second configuration"};
        // With no uplink row, rule 0 is left only in the first folder; bank 2 differs in 6 bytes:
        // the table plus five fields of entry 1.
        QTest::newRow("a rule less")
            << QByteArray() << QByteArray() << Rules({})
            << QStringList{
                   "Uplink rule 0: only in the first configuration",
                   "bank2.bin: 6 bytes differ, in: Uplink table, Uplink table entry 1: start "
                   "byte, Uplink table entry 1: bytes, Uplink table entry 1: triggers, "
                   "Uplink table entry 1: port, Uplink table entry 1: period"};
        // Rule_0 with its timer on and a 60 s period. The text "\"10\"" with its quotes occurs
        // only in StartByte, so replacing it moves the start byte to 20 or 30.
        const QByteArray timed =
            QByteArray(Rule_0).replace("OnTimer=\"N\" Time=\"\"", "OnTimer=\"Y\" Time=\"60\"");
        // 11 bytes differ: the table, then five fields each for entries 2 and 3. The expected list
        // stops after eight names and ends with an ellipsis.
        QTest::newRow("two rules more: the first fields named, then an ellipsis")
            << QByteArray() << QByteArray()
            << Rules(QByteArray(Rule_0) + QByteArray(timed).replace("\"10\"", "\"20\"") +
                     QByteArray(timed).replace("\"10\"", "\"30\""))
            << QStringList{"Uplink rule 1: only in the second configuration",
                           "Uplink rule 2: only in the second configuration",
                           "bank2.bin: 11 bytes differ, in: Uplink table, Uplink table entry 2: "
                           "start byte, Uplink table entry 2: bytes, Uplink table entry 2: "
                           "triggers, Uplink table entry 2: port, Uplink table entry 2: period, "
                           "Uplink table entry 3: start byte, Uplink table entry 3: bytes, …"};
        // Beside a text the device does not get as it stands, the bytes it gets.
        QTest::newRow("device address with a blank")
            << QByteArray("<LoRa_Device_Address>12AB34CD<")
            << QByteArray("<LoRa_Device_Address>12AB 4CD<") << rules
            << QStringList{"Device Address: 12AB34CD | 12AB 4CD (the device gets 12AB00CD)",
                           "bank2.bin: 1 bytes differ, in: Device address"};
        // The 14 digits reach the device as 0070B3D57ED00001. Against 70B3D57ED0000001 the first
        // six bytes differ (70|00, B3|70, D5|B3, 7E|D5, D0|7E, 00|D0) and the last two agree,
        // which gives 6 bytes.
        QTest::newRow("short JoinEUI")
            << QByteArray("<LoRa_JoinEUI>70B3D57ED0000001<")
            << QByteArray("<LoRa_JoinEUI>70B3D57ED00001<") << rules
            << QStringList{"JoinEUI: 70B3D57ED0000001 | 70B3D57ED00001 (the device gets "
                           "0070B3D57ED00001)",
                           "bank2.bin: 6 bytes differ, in: JoinEUI"};
        // 17 digits cannot be built into an image, so each bank reports the fault of the second
        // folder instead of a byte count; DIR stands for the temporary folder and is replaced in
        // the test body.
        QTest::newRow("an image that cannot be built")
            << QByteArray("<LoRa_JoinEUI>70B3D57ED0000001<")
            << QByteArray("<LoRa_JoinEUI>70B3D57ED00000011<") << rules
            << QStringList{"JoinEUI: 70B3D57ED0000001 | 70B3D57ED00000011",
                           "bank1.bin: cannot be built: DIR/B/ParGen.xml: LoRa_JoinEUI is longer "
                           "than 16 hexadecimal digits",
                           "bank2.bin: cannot be built: DIR/B/ParGen.xml: LoRa_JoinEUI is longer "
                           "than 16 hexadecimal digits"};
    }
    void Changes_Are_Named()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, rules);
        QFETCH(QStringList, lines);
        Temp_Program fx;
        // The same generated bytes serve both folders, and the second differs only by the row's
        // replacement.
        const QByteArray par_gen = Par_Gen_Bytes(Base_Fields());
        // Without this check, a from text absent from the file would leave both folders equal, and
        // the row would test nothing.
        QVERIFY(from.isEmpty() || par_gen.contains(from));
        fx.Write_File("A/ParGen.xml", par_gen);
        fx.Write_File("A/LoRaWAN_SetAccess.xml", Rules(Rule_0));
        fx.Write_File("B/ParGen.xml", QByteArray(par_gen).replace(from, to));
        fx.Write_File("B/LoRaWAN_SetAccess.xml", rules);
        // The temporary folder is only known here, so the DIR in the expected fault lines is
        // filled in now.
        lines.replaceInStrings("DIR", fx.Dir.path());

        Configuration_Comparison comparison;
        // The false hides keys, so key lines print "different" rather than values.
        QCOMPARE(
            Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, false, comparison),
            std::nullopt);
        QCOMPARE(Comparison_Differences(comparison, fx.State->Texts), lines);
        // The count of differences must equal the count of printed lines.
        QCOMPARE(comparison.Differences(), lines.size());
        // Every parameter field and every commissioning field is compared, whether or not it
        // differs, so the list size is fixed.
        QCOMPARE(comparison.Fields.size(), 26 + Commissioning_Fields().size());
        // Even when the second folder has no uplink rule, the first folder's rule 0 is still
        // compared, so at least one entry exists.
        QVERIFY(comparison.Uplink.size() >= 1);
    }

    // Every byte the comparison names by a field is told by the image dump under that name.
    void Image_Fields_Are_The_Dump_Lines()
    {
        Temp_Program fx;
        fx.Write_File("A/ParGen.xml", Par_Gen_Bytes(Base_Fields()));
        fx.Write_File("A/LoRaWAN_SetAccess.xml", Rules(Rule_0, Rule_0));
        Configuration_Content content;
        QCOMPARE(Read_Configuration(fx.Path("A"), content), std::nullopt);
        // Both bank images are built from one folder holding two uplink rules, and each must dump
        // as sound before its names are checked.
        for (const QByteArray& image : {content.Images.Bank1_Output, content.Images.Bank2_Output}) {
            QString dump;
            QCOMPARE(Describe_Image(image, dump), Image_Verdict::Sound);
            QSet<QString> named;
            // Every offset is asked for its name. section cuts at " entry ", so "Uplink table
            // entry 1: bytes" becomes "Uplink table", the heading the dump uses.
            for (int offset = 0; offset < image.size(); ++offset)
                if (const QString name = Image_Field_Name(image.size(), offset); !name.isEmpty())
                    named.insert(name.section(QStringLiteral(" entry "), 0, 0));
            // More than ten distinct names must turn up, so the check covers more than a few
            // fields.
            QVERIFY(named.size() > 10);
            for (const QString& name : named)
                QVERIFY2(dump.contains(u'\n' + name + u':'), qPrintable(name));
        }
        // An offset equal to the size lies past the end, and 100 is no bank size; both give no
        // name.
        QCOMPARE(Image_Field_Name(Bank1_Size, Bank1_Size), QString());
        QCOMPARE(Image_Field_Name(100, 0), QString());
    }

    void The_Commissioning_Sheet_Is_Compared_Field_By_Field()
    {
        Temp_Program fx;
        const QByteArray par_gen = Par_Gen_Bytes(Base_Fields());
        fx.Write_File("A/ParGen.xml", par_gen);
        fx.Write_File("B/ParGen.xml", par_gen);
        // The second sheet differs in the last digit of the DevEUI and lacks the site; the
        // customer is the same in both.
        fx.Write_File("A/Commissioning.xml", "<Commissioning><DevEUI>70B3D57ED0001234</DevEUI>"
                                             "<Site>Plant A</Site><Customer>ACME</Customer>"
                                             "</Commissioning>");
        fx.Write_File("B/Commissioning.xml", "<Commissioning><DevEUI>70B3D57ED0001235</DevEUI>"
                                             "<Customer>ACME</Customer></Commissioning>");
        Configuration_Comparison comparison;
        QCOMPARE(
            Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, false, comparison),
            std::nullopt);
        // The images are built without the sheet: they stay equal.
        QCOMPARE(Comparison_Differences(comparison, fx.State->Texts),
                 (QStringList{"DevEUI: 70B3D57ED0001234 | 70B3D57ED0001235", "Site: Plant A | "}));
        // Commissioning fields follow the 26 parameter fields, and the customer is the fourth of
        // them, at index 26 + 3.
        const Compared_Field& customer = comparison.Fields[26 + 3];
        QCOMPARE(customer.Caption, QStringLiteral("Customer"));
        QVERIFY(!customer.Differs);
        // A commissioning field is titled by its sheet, not by a parameter group.
        QCOMPARE(fx.State->Texts.Text(Compared_Field_Title(customer)),
                 QStringLiteral("Commissioning"));

        // A sheet that cannot be read is named, as any other file.
        fx.Write_File("B/Commissioning.xml", "<Commissioning>");
        // The comparison is run again after the second sheet is replaced by an unclosed element,
        // and the fault must name that file's path followed by ": ".
        const std::optional<Fault> fault =
            Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, false, comparison);
        QVERIFY(fault);
        QVERIFY(fx.State->Texts.Text(*fault).contains(fx.Path("B/Commissioning.xml") + ": "));
    }

    void Keys_In_Clear_Only_When_Asked()
    {
        Temp_Program fx;
        Par_Gen_Fields b = Base_Fields();
        // Only the second folder loses its application session key.
        b.LoRa_Application_Session_Key.clear();
        fx.Write_File("A/ParGen.xml", Par_Gen_Bytes(Base_Fields()));
        fx.Write_File("B/ParGen.xml", Par_Gen_Bytes(b));
        // The same folders are compared once with keys hidden and once with keys shown.
        for (const bool show : {false, true}) {
            Configuration_Comparison comparison;
            QCOMPARE(Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, show,
                                            comparison),
                     std::nullopt);
            // The captions checked below confirm that indexes 10 and 11 hold the two session keys.
            const Compared_Field& nwk = comparison.Fields[10];
            const Compared_Field& apps = comparison.Fields[11];
            QCOMPARE(nwk.Caption, QStringLiteral("Network Session Key"));
            QCOMPARE(apps.Caption, QStringLiteral("Application Session Key"));
            QVERIFY(!nwk.Differs && apps.Differs);
            // An empty key is no secret, nor are the zeros the device gets from it.
            const QString zeros = "(the device gets 00000000000000000000000000000000)";
            // The note of zeros shows even when keys are hidden, because an empty key holds no
            // secret.
            QCOMPARE(apps.Second, zeros);
            // The texts of keys are shown only when show is true; otherwise they read "(hidden)".
            QCOMPARE(nwk.First, show ? Base_Fields().LoRa_Network_Session_Key : "(hidden)");
            QCOMPARE(apps.First, show ? Base_Fields().LoRa_Application_Session_Key : "(hidden)");
            // The first printed line carries both values only when keys are shown.
            QCOMPARE(Comparison_Differences(comparison, fx.State->Texts).first(),
                     show ? "Application Session Key: 101112131415161718191A1B1C1D1E1F | " + zeros
                          : "Application Session Key: different");
        }
    }

    // The bytes the device gets beside the text, for the hexadecimal fields the image carries; a
    // key that is not shown only says that they are other than its text.
    void Device_Bytes_Beside_The_Text_data()
    {
        // Index into Activation_Method_Items: 0 is personalisation and 1 is over the air, as the
        // row names below show.
        QTest::addColumn<int>("method"); // activation method position
        QTest::addColumn<int>("row");    // in window order
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("show_keys");
        QTest::addColumn<QString>("shown");
        // Positions of rows in window order; the test body maps them onto the field pointers by
        // subtracting 7.
        const int join_eui = 7;
        const int address = 9;
        const int nwk = 10;
        const int app_key = 12;
        QTest::newRow("complete address") << 0 << address << "26011BDA" << false << "26011BDA";
        QTest::newRow("lower-case address, the same bytes")
            << 0 << address << "26011bda" << false << "26011bda";
        // Read in pairs, "2601 BDA" gives 26, 01, " B" and DA; the expected bytes 260100DA show
        // that the pair holding the blank becomes 00.
        QTest::newRow("address with a blank")
            << 0 << address << "2601 BDA" << false << "2601 BDA (the device gets 260100DA)";
        // The JoinEUI is carried in the image even under personalisation, and its 8 digits are
        // padded on the left to 16.
        QTest::newRow("short JoinEUI, carried under personalisation too")
            << 0 << join_eui << "70B3D57E" << false
            << "70B3D57E (the device gets 0000000070B3D57E)";
        // With the key hidden, only the fact that the bytes differ from the text is told, not the
        // bytes themselves.
        QTest::newRow("short key, not shown")
            << 0 << nwk << "0102" << false << "(hidden) (the device gets other bytes)";
        // Shown, the 4 digits are padded on the left to 32.
        QTest::newRow("short key, shown") << 0 << nwk << "0102" << true
                                          << "0102 (the device gets "
                                             "00000000000000000000000000000102)";
        // Under personalisation the application key does not reach the image, so no note is added,
        // whatever its text.
        QTest::newRow("application key under personalisation: not carried")
            << 0 << app_key << "01 2" << true << "01 2";
        // "01 2" gives the pairs 01 and " 2"; the blank pair becomes 00, and the result, padded to
        // 32 digits, ends in 0100.
        QTest::newRow("application key over the air")
            << 1 << app_key << "01 2" << true
            << "01 2 (the device gets 00000000000000000000000000000100)";
        // Nine digits are more than the 8 the address holds, so no bytes exist to be shown and the
        // text stands alone.
        QTest::newRow("longer than the field: the image refuses it")
            << 0 << address << "26011BDA0" << false << "26011BDA0";
    }
    void Device_Bytes_Beside_The_Text()
    {
        QFETCH(int, method);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, show_keys);
        QFETCH(QString, shown);
        Par_Gen_Fields f = Base_Fields();
        // The method decides whether the application key reaches the image, as the rows above
        // show.
        f.LoRa_Activation_Method = Activation_Method_Items()[method];
        // Indexed by row - 7: row 7 is the JoinEUI, row 9 the address, row 10 the network key and
        // row 12 the application key. Rows 8 and 11 are null, and no data row uses them.
        const QString Par_Gen_Fields::*const fields[] = {&Par_Gen_Fields::LoRa_JoinEUI,
                                                         nullptr,
                                                         &Par_Gen_Fields::LoRa_Device_Address,
                                                         &Par_Gen_Fields::LoRa_Network_Session_Key,
                                                         nullptr,
                                                         &Par_Gen_Fields::LoRa_Application_Key};
        // The member pointers point to const QString, so the const is cast away to write the row's
        // text into f.
        const_cast<QString&>(f.*fields[row - 7]) = text;
        Text_Table texts;
        // Parameter_Rows and Shown_Value take their captions and notes from the default texts.
        texts.Fill_Default_Texts();
        const QList<Field_Row> rows = Parameter_Rows(f, texts);
        QCOMPARE(Shown_Value(rows[row], show_keys, texts), shown);
    }

    // The four octets of an address are compared one by one: two addresses whose octets join to
    // the same dotted text differ, and are shown so that the octets can be told apart.
    void Address_Octets_Compared_One_By_One_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("equal") << QStringList{"10", "0", "0", "2"}
                               << QStringList{"10", "0", "0", "2"} << QStringList{};
        // Joined with dots, both give "z.z.z.0.2". The device bytes are the same, so no bank line
        // appears, and each octet is quoted so that the two can be told apart.
        QTest::newRow("a dot moved between octets, the same bytes")
            << QStringList{"z.z", "z", "0", "2"} << QStringList{"z", "z.z", "0", "2"}
            << QStringList{"IP Address: \"z.z\".\"z\".\"0\".\"2\" | "
                           "\"z\".\"z.z\".\"0\".\"2\""};
        // Here the octets give other bytes, so bank 1 differs in the address and the checksum: 3
        // bytes.
        QTest::newRow("a dot moved between octets, other bytes")
            << QStringList{"1.2", "x", "0", "2"} << QStringList{"1", "2.x", "0", "2"}
            << QStringList{"IP Address: \"1.2\".\"x\".\"0\".\"2\" | "
                           "\"1\".\"2.x\".\"0\".\"2\"",
                           "bank1.bin: 3 bytes differ, in: IP address, Checksum"};
        // When no octet holds a dot, the dotted text is shown without quotes.
        QTest::newRow("one octet")
            << QStringList{"10", "0", "0", "2"} << QStringList{"10", "0", "0", "3"}
            << QStringList{"IP Address: 10.0.0.2 | 10.0.0.3",
                           "bank1.bin: 2 bytes differ, in: IP address, Checksum"};
    }
    void Address_Octets_Compared_One_By_One()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, lines);
        Temp_Program fx;
        Par_Gen_Fields a = Base_Fields();
        Par_Gen_Fields b = Base_Fields();
        // Four texts are copied over the four octets, so each data row must give exactly four.
        std::copy(first.begin(), first.end(), a.Ethernet_IP.begin());
        std::copy(second.begin(), second.end(), b.Ethernet_IP.begin());
        fx.Write_File("A/ParGen.xml", Par_Gen_Bytes(a));
        fx.Write_File("B/ParGen.xml", Par_Gen_Bytes(b));
        Configuration_Comparison comparison;
        QCOMPARE(
            Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, false, comparison),
            std::nullopt);
        QCOMPARE(Comparison_Differences(comparison, fx.State->Texts), lines);
        // Differs() must be true exactly when some line is printed.
        QCOMPARE(comparison.Differs(), !lines.isEmpty());
    }

    void Unreadable_Files_Are_Not_Compared()
    {
        Temp_Program fx;
        // The first folder has only a parameter file, and the second only an unclosed rules file.
        // The fault must name that rules file after the common prefix.
        fx.Write_File("A/ParGen.xml", Par_Gen_Bytes(Base_Fields()));
        fx.Write_File("B/LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access>");
        Configuration_Comparison comparison;
        const auto fault =
            Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, false, comparison);
        QVERIFY(fault);
        const QString said = fx.State->Text(*fault);
        QVERIFY2(said.startsWith("Error! The configurations cannot be compared: " +
                                 fx.Path("B/LoRaWAN_SetAccess.xml: ")),
                 qPrintable(said));
        // A folder that was never created is refused as not a configuration folder. The fault is
        // dereferenced directly, so it must be present.
        QCOMPARE(fx.State->Text(*Compare_Configurations(fx.Path("A"), fx.Path("none"),
                                                        fx.State->Texts, false, comparison)),
                 "Error! The configurations cannot be compared: " + fx.Path("none") +
                     ": not a configuration folder");
    }
};

QTEST_GUILESS_MAIN(Test_Config_Compare)
#include "Test_Config_Compare.moc"
