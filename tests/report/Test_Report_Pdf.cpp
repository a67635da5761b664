// The commissioning report written as a PDF and read back with pdftotext.

#include "Run_Program.h"
#include "Temp_Program.h"
#include "common/Identity.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"
#include "report/Report_Pdf.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray Rules =
    "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
    "<row Enable=\"Y\" StartByte=\"10\" NumByte=\"4\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
    "Time=\"900\" FPort=\"77\" Mnemonic=\"Tank &amp; &lt;pump&gt;\"/>"
    "<row Enable=\"N\" StartByte=\"321\" NumByte=\"2\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" "
    "Time=\"\" FPort=\"78\" Mnemonic=\"Valve\"/>"
    "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

} // namespace

class Test_Report_Pdf : public QObject {
    Q_OBJECT

private slots:
    void Report_Holds_The_Values_data()
    {
        QTest::addColumn<bool>("with_keys");
        QTest::addColumn<QString>("port_mode");
        QTest::newRow("keys masked, fixed port") << false << "Fixed";
        QTest::newRow("keys in clear, own ports") << true << "Variable";
    }
    void Report_Holds_The_Values()
    {
        QFETCH(bool, with_keys);
        QFETCH(QString, port_mode);
        Temp_Program fx;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_RF_Band = "EU868";
        f.LoRa_DataRate = Change_LoRa_DataRate("EU868").value(5);
        f.LoRa_Payload_Size = "242";
        f.LoRa_Device_Address = "12AB34CD";
        f.LoRa_JoinEUI = "70B3D57ED0000001";
        f.LoRa_Network_Session_Key = "000102030405060708090A0B0C0D0E0F";
        f.LoRa_FPort = port_mode;
        f.Modbus_Slave_Serial = 1;
        f.Modbus_Slave_Baudrate = 3;
        f.Modbus_Slave_IDDevice = "17";
        f.Ethernet_IP = {"10", "1", "2", "33"};
        fx.Write_File("Pump Station/ParGen.xml", Par_Gen_Bytes(f));
        fx.Write_File("Pump Station/LoRaWAN_SetAccess.xml", Rules);

        Commissioning_Report report;
        QCOMPARE(Build_Commissioning_Report(fx.Path("Pump Station"), fx.State->Texts, with_keys,
                                            QDateTime(QDate(2024, 5, 6), QTime(7, 8)), report),
                 std::nullopt);
        const QString pdf = fx.Path("report.pdf");
        QString error;
        QVERIFY2(Write_Report_Pdf(report, pdf, &error), qPrintable(error));
        if (with_keys)
            QCOMPARE(QFile::permissions(pdf),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QString text = Pdf_Text(pdf);
        for (const char* value : {"Commissioning Report",
                                  "Configuration",
                                  "Pump Station",
                                  "2024-05-06 07:08",
                                  "EU868",
                                  "5 - LoRa: SF7/125kHz 5470 [bit/s]",
                                  "Activation by Personalization [ABP]",
                                  "70B3D57ED0000001",
                                  "12AB34CD",
                                  "RS485",
                                  "9600",
                                  "17",
                                  "10.1.2.33",
                                  "255.255.255.0",
                                  "LoRaWAN Uplink",
                                  "LoRaWAN Downlink",
                                  "No rules",
                                  "Start Byte",
                                  "Tank &",
                                  "<pump>",
                                  "321",
                                  "Valve",
                                  "900"})
            QVERIFY2(text.contains(QLatin1String(value)), value);
        QVERIFY(text.contains(Software_Code + u' ' + Software_Version));
        // The airtime budget of the enabled uplink rule, with its figures, and the data-area map
        // under its title.
        QCOMPARE(report.Tables.size(), 3);
        const Report_Table& budget = report.Tables[2];
        QCOMPARE(budget.Rows.size(), 1);
        for (const QString& value : QStringList{budget.Title} + budget.Rows[0].mid(0, 3))
            QVERIFY2(text.contains(value), qPrintable(value));
        QVERIFY(!report.Map_Title.isEmpty() && text.simplified().contains(report.Map_Title));
        QCOMPARE(text.contains("000102030405060708090A0B0C0D0E0F"), with_keys);
        QCOMPARE(text.contains("(hidden)"), !with_keys);
        QCOMPARE(text.contains("The keys are not shown in this report."), !with_keys);
        // The rules' own ports only where the rules carry them.
        QCOMPARE(text.contains("FPort") && text.contains("77"), port_mode == "Variable");
    }

    // Beside a key, JoinEUI or device address that the device does not get as written, the bytes
    // it gets; a key not shown only says that they differ.
    void Report_Shows_The_Bytes_The_Device_Gets_data()
    {
        QTest::addColumn<bool>("with_keys");
        QTest::addColumn<QString>("key");
        QTest::newRow("keys masked") << false << "(hidden) (the device gets other bytes)";
        QTest::newRow("keys in clear")
            << true << "0102 (the device gets 00000000000000000000000000000102)";
    }
    void Report_Shows_The_Bytes_The_Device_Gets()
    {
        QFETCH(bool, with_keys);
        QFETCH(QString, key);
        Temp_Program fx;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_Device_Address = "2601 BDA";
        f.LoRa_JoinEUI = "70B3D57E";
        f.LoRa_Network_Session_Key = "0102";
        f.LoRa_Application_Session_Key = "000102030405060708090A0B0C0D0E0F";
        fx.Write_File("Site/ParGen.xml", Par_Gen_Bytes(f));
        Commissioning_Report report;
        QCOMPARE(Build_Commissioning_Report(fx.Path("Site"), fx.State->Texts, with_keys,
                                            QDateTime(QDate(2024, 5, 6), QTime(7, 8)), report),
                 std::nullopt);
        const QString pdf = fx.Path("report.pdf");
        QString error;
        QVERIFY2(Write_Report_Pdf(report, pdf, &error), qPrintable(error));
        const QString text = Pdf_Text(pdf).simplified();
        for (const QString& value :
             {QStringLiteral("2601 BDA (the device gets 260100DA)"),
              QStringLiteral("70B3D57E (the device gets 0000000070B3D57E)"), key})
            QVERIFY2(text.contains(value), qPrintable(value + " in: " + text));
        QCOMPARE(text.contains("000102030405060708090A0B0C0D0E0F"), with_keys);
    }
};

QTEST_MAIN(Test_Report_Pdf)
#include "Test_Report_Pdf.moc"
