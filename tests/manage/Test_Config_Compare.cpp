// Two configuration folders compared: a table of changes, each naming exactly what changed.

#include "Fields_With_Keys.h"
#include "Temp_Program.h"
#include "manage/Config_Compare.h"
#include "params/Par_Gen.h"

#include <QTest>

namespace {

Par_Gen_Fields Base_Fields()
{
    Par_Gen_Fields f = Fields_With_Keys();
    f.LoRa_Payload_Size = "230";
    return f;
}

QByteArray Rules(const QByteArray& uplink, const QByteArray& downlink = {})
{
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" +
           downlink + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
}

const QByteArray Rule_0 = "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"4\" OnChange=\"Y\" "
                          "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"Tank\"/>";

} // namespace

class Test_Config_Compare : public QObject {
    Q_OBJECT

private slots:
    void Changes_Are_Named_data()
    {
        QTest::addColumn<QByteArray>("from"); // replaced in the second parameter file
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("rules"); // the second rules file
        QTest::addColumn<QStringList>("lines");
        const QByteArray rules = Rules(Rule_0);
        QTest::newRow("identical") << QByteArray() << QByteArray() << rules << QStringList{};
        QTest::newRow("Modbus address")
            << QByteArray("<MODBUS_SLAVE_IDDEVICE>10<") << QByteArray("<MODBUS_SLAVE_IDDEVICE>17<")
            << rules
            << QStringList{"ID Device: 10 | 17",
                           "bank1.bin: 2 bytes differ, the first at: 0x0018, 0x07FC"};
        QTest::newRow("key, shown only as different")
            << QByteArray("0E0F<") << QByteArray("0E0E<") << rules
            << QStringList{"Network Session Key: different",
                           "bank2.bin: 1 bytes differ, the first at: 0x001F"};
        QTest::newRow("gateway not in use: the images stay equal")
            << QByteArray("<Ethernet_GAT4>1<") << QByteArray("<Ethernet_GAT4>2<") << rules
            << QStringList{"Gateway Address: 192.168.0.1 | 192.168.0.2"};
        QTest::newRow("two cells of a rule")
            << QByteArray() << QByteArray()
            << Rules(QByteArray(Rule_0)
                         .replace("NumByte=\"4\"", "NumByte=\"6\"")
                         .replace("OnTimer=\"N\" Time=\"\"", "OnTimer=\"Y\" Time=\"60\""))
            << QStringList{"Uplink rule 0: Num. Byte, On Timer, Time (s)",
                           "bank2.bin: 3 bytes differ, the first at: 0x0402, 0x0404, 0x0408"};
        QTest::newRow("a description only: the images stay equal")
            << QByteArray() << QByteArray() << Rules(QByteArray(Rule_0).replace("Tank", "Tank 2"))
            << QStringList{"Uplink rule 0: Mnemonic"};
        QTest::newRow("a rule more")
            << QByteArray() << QByteArray()
            << Rules(Rule_0, "<row Enable=\"N\" StartByte=\"0\" NumByte=\"1\" FPort=\"\" "
                             "Mnemonic=\"\"/>")
            << QStringList{"Downlink rule 0: only in the second configuration"};
        QTest::newRow("a rule less")
            << QByteArray() << QByteArray() << Rules({})
            << QStringList{"Uplink rule 0: only in the first configuration",
                           "bank2.bin: 6 bytes differ, the first at: 0x0050, 0x0400, 0x0402, "
                           "0x0404, 0x0405, 0x0408"};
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
        const QByteArray par_gen = Par_Gen_Bytes(Base_Fields());
        QVERIFY(from.isEmpty() || par_gen.contains(from));
        fx.Write_File("A/ParGen.xml", par_gen);
        fx.Write_File("A/LoRaWAN_SetAccess.xml", Rules(Rule_0));
        fx.Write_File("B/ParGen.xml", QByteArray(par_gen).replace(from, to));
        fx.Write_File("B/LoRaWAN_SetAccess.xml", rules);
        lines.replaceInStrings("DIR", fx.Dir.path());

        Configuration_Comparison comparison;
        QCOMPARE(
            Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, false, comparison),
            std::nullopt);
        QCOMPARE(Comparison_Differences(comparison, fx.State->Texts), lines);
        QCOMPARE(comparison.Differences(), lines.size());
        QCOMPARE(comparison.Fields.size(), 26);
        QVERIFY(comparison.Uplink.size() >= 1);
    }

    void Keys_In_Clear_Only_When_Asked()
    {
        Temp_Program fx;
        Par_Gen_Fields b = Base_Fields();
        b.LoRa_Application_Session_Key.clear();
        fx.Write_File("A/ParGen.xml", Par_Gen_Bytes(Base_Fields()));
        fx.Write_File("B/ParGen.xml", Par_Gen_Bytes(b));
        for (const bool show : {false, true}) {
            Configuration_Comparison comparison;
            QCOMPARE(Compare_Configurations(fx.Path("A"), fx.Path("B"), fx.State->Texts, show,
                                            comparison),
                     std::nullopt);
            const Compared_Field& nwk = comparison.Fields[10];
            const Compared_Field& apps = comparison.Fields[11];
            QCOMPARE(nwk.Caption, QStringLiteral("Network Session Key"));
            QCOMPARE(apps.Caption, QStringLiteral("Application Session Key"));
            QVERIFY(!nwk.Differs && apps.Differs);
            QCOMPARE(apps.Second, QString()); // an empty key is no secret
            QCOMPARE(nwk.First, show ? Base_Fields().LoRa_Network_Session_Key : "(hidden)");
            QCOMPARE(apps.First, show ? Base_Fields().LoRa_Application_Session_Key : "(hidden)");
            QCOMPARE(Comparison_Differences(comparison, fx.State->Texts).first(),
                     show ? "Application Session Key: 101112131415161718191A1B1C1D1E1F | "
                          : "Application Session Key: different");
        }
    }

    void Unreadable_Files_Are_Not_Compared()
    {
        Temp_Program fx;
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
        QCOMPARE(fx.State->Text(*Compare_Configurations(fx.Path("A"), fx.Path("none"),
                                                        fx.State->Texts, false, comparison)),
                 "Error! The configurations cannot be compared: " + fx.Path("none") +
                     ": not a configuration folder");
    }
};

QTEST_GUILESS_MAIN(Test_Config_Compare)
#include "Test_Config_Compare.moc"
