// fabricor-cli's fleet and register, run for real: a list of devices into configurations, and
// those into a registration file for the network server.

#include "Owner_Only.h"
#include "Run_Program.h"
#include "Temp_Program.h"
#include "manage/Commissioning_Sheet.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"

#include <QDir>
#include <QTest>

namespace {

// Runs the built fabricor-cli, whose path comes from the FABRICOR_CLI macro, with the test's
// environment minus QT_QPA_PLATFORM. This keeps the test run's platform setting from reaching the
// tool.
Run_Result Cli(const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return Run_Program(QStringLiteral(FABRICOR_CLI), args, environment);
}

// The access rules of the template: one enabled uplink row of four bytes from byte 10, named
// Level, and no downlink rows.
const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Level\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n";

// A program folder with the over-the-air template PROJECTS/Template.
struct Site {
    // Projects and Template are initialised from Fx in declaration order, so Fx must stay the
    // first member.
    Temp_Program Fx;
    QString Projects = Fx.State->Projects_Folder;
    QString Template = Projects + "/Template";

    Site()
    {
        // The template has to pass the tool's checks. So the data rate is the first one the US915
        // band offers, and the payload size is the largest that band and rate allow. The dry run
        // below reports its activation as OTAA.
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_RF_Band = QStringLiteral("US915");
        f.LoRa_Frequency_SubBand = QStringLiteral("2");
        f.LoRa_DataRate = Change_LoRa_DataRate(f.LoRa_RF_Band).first();
        f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
        f.LoRa_Activation_Method = Activation_Method_Items()[1];
        // This JoinEUI comes back unchanged in each row of the registration file.
        f.LoRa_JoinEUI = QStringLiteral("0000000000000000");
        Fx.Write_File("PROJECTS/Template/ParGen.xml", Par_Gen_Bytes(f));
        Fx.Write_File("PROJECTS/Template/LoRaWAN_SetAccess.xml", Rules);
    }
};

} // namespace

class Test_Fleet_Cli : public QObject {
    Q_OBJECT

private slots:
    // Each row holds a command line and the line expected on standard error just before the usage
    // text.
    void Wrong_Command_Lines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err"); // the line before the usage
        QTest::newRow("fleet without its list")
            << QStringList{"fleet", "T", "P"}
            << "fleet takes a template folder, a list of devices and a projects folder";
        QTest::newRow("fleet, an unknown option") << QStringList{"fleet", "T", "L", "P", "--keys"}
                                                  << "fleet: unknown or repeated option: --keys";
        QTest::newRow("register without format")
            << QStringList{"register", "D", "F"} << "register takes --format ttn-csv or ttn-json";
        QTest::newRow("register, an unknown format")
            << QStringList{"register", "D", "--format", "chirpstack", "F"}
            << "register: --format takes ttn-csv or ttn-json: chirpstack";
        QTest::newRow("register without file")
            << QStringList{"register", "D", "--format", "ttn-csv"}
            << "register takes configuration folders and a file";
        QTest::newRow("register, an unknown version")
            << QStringList{"register", "D", "--format", "ttn-csv", "F", "--lorawan-version", "1.1"}
            << "register: --lorawan-version takes 1.0.2 or 1.0.3: 1.1";
        QTest::newRow("fleet-update, two jobs")
            << QStringList{"fleet-update", "D", "--jobs", "2"}
            << "fleet-update: --jobs takes 1: the updater runs one at a time";
        QTest::newRow("fleet-update, an address")
            << QStringList{"fleet-update", "D", "--address", "10.0.0.1"}
            << "fleet-update: each device is updated at the address of its configuration: "
               "--address is no option of fleet-update";
        QTest::newRow("fleet-update, an option of update wrong")
            << QStringList{"fleet-update", "D", "--option", "flash"}
            << "fleet-update: --option takes firmware, configuration or both: flash";
        QTest::newRow("fleet-update without folders")
            << QStringList{"fleet-update", "--read-back"}
            << "fleet-update takes configuration folders and their options";
    }
    // Only the start of standard error is compared: the prefix, the message and the usage header.
    // The rest of the usage text is not checked. Every wrong line must exit with 2.
    void Wrong_Command_Lines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run_Result r = Cli(args);
        QCOMPARE(r.Exit, 2);
        QVERIFY2(r.Err.startsWith("fabricor-cli: " + err + "\nUsage: fabricor-cli"),
                 qPrintable(r.Err));
    }

    // A faulty list names every faulty row and creates nothing; the dry run shows the table.
    void Faulty_List_And_Dry_Run()
    {
        Site site;
        const QString list = site.Fx.Write_File(
            "devices.csv", "name,dev_eui,modbus_id\nA,70B3D57ED0000001,3\nB,70B3,\nC,,300\n");
        // A snapshot of every path under the projects folder, to show that the refused runs create
        // nothing.
        const QStringList before = Everything_Below(site.Projects);
        const Run_Result r = Cli({"fleet", site.Template, list, site.Projects});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err,
                 QStringLiteral("Line 3, column dev_eui: 16 hexadecimal digits are needed\n"
                                "Line 4, column modbus_id: a Modbus ID from 1 to 247 is needed\n"));
        QCOMPARE(Everything_Below(site.Projects), before);

        // The dry run still exits with 1 because the list is faulty. It prints a tab-separated
        // table, one row per device, with what would change and the problem. Even with
        // --generate-keys it creates no configuration folder and no generated copy.
        const Run_Result dry =
            Cli({"fleet", site.Template, list, site.Projects, "--dry-run", "--generate-keys"});
        QCOMPARE(dry.Exit, 1);
        QCOMPARE(
            dry.Out.split(u'\n').mid(0, 3),
            (QStringList{"line\tname\tactivation\tchanges\tproblem",
                         "2\tA\tOTAA\tdev_eui, modbus_id, app_key (generated)\t",
                         "3\tB\tOTAA\tnothing\tLine 3, column dev_eui: 16 hexadecimal digits are "
                         "needed"}));
        QCOMPARE(Everything_Below(site.Projects), before);
        QVERIFY(!QFile::exists(site.Fx.Path("devices.generated.csv")));
    }

    // The list with keys generated, into configurations and from them into the registration
    // file: the keys registered are those of the generated copy, and never on the output.
    void Fleet_Then_Register()
    {
        // A semicolon-separated list. The header of the generated copy keeps the semicolons, so
        // the copy uses the delimiter of the list.
        Site site;
        const QString list = site.Fx.Write_File("devices.csv", "name;dev_eui\n"
                                                               "North;70B3D57ED0000001\n"
                                                               "South;70B3D57ED0000002\n");
        const Run_Result r = Cli({"fleet", site.Template, list, site.Projects, "--generate-keys"});
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        // Standard output names each configuration folder created, one per line, in the order of
        // the list.
        QCOMPARE(r.Out, site.Projects + "/North\n" + site.Projects + "/South\n");
        // The copy with the generated keys lies beside the list, with ".generated" before the
        // extension.
        const QString copy = site.Fx.Path("devices.generated.csv");
        QCOMPARE(r.Err, "The keys generated are kept in " + copy + u'\n');
        // The copy holds keys, so its mode must leave it to its owner alone.
        VERIFY_OWNER_ONLY(copy);
        const QStringList lines = QString::fromUtf8(Read_File(copy)).split(u'\n');
        // The generated app_key is appended as the last column.
        QCOMPARE(lines[0], QStringLiteral("name;dev_eui;app_key"));

        const QString file = site.Fx.Path("devices.ttn.csv");
        const Run_Result reg = Cli({"register", site.Projects + "/North", site.Projects + "/South",
                                    "--format", "ttn-csv", file});
        QVERIFY2(reg.Exit == 0, qPrintable(reg.Err));
        QCOMPARE(reg.Out, file + u'\n');
        VERIFY_OWNER_ONLY(file);
        const QStringList registered = QString::fromUtf8(Read_File(file)).split(u'\n');
        // No --lorawan-version is given, so the versions expected are those of 1.0.2.
        QCOMPARE(registered[0], QStringLiteral("id;dev_eui;join_eui;name;frequency_plan_id;"
                                               "lorawan_version;lorawan_phy_version;app_key"));
        // Rows 1 and 2 of the copy and of the registration file must match in order. The id is the
        // name in lower case, and the frequency plan follows from US915 sub-band 2. The app_key is
        // the one in the copy.
        for (int k = 1; k <= 2; ++k) {
            const QStringList row = lines[k].split(u';');
            const QString name = row[0];
            QCOMPARE(registered[k], name.toLower() + u';' + row[1] + u';' + "0000000000000000;" +
                                        name + ";US_902_928_FSB_2;MAC_V1_0_2;PHY_V1_0_2_REV_B;" +
                                        row[2]);
            // The fleet run must print no generated key on either stream.
            QVERIFY(!r.Out.contains(row[2]) && !r.Err.contains(row[2]));
        }

        // A configuration without DevEUI is refused by its name; nothing is written.
        QVERIFY(QFile::remove(file));
        // Template is a valid configuration but has no DevEUI in its sheet. Register refuses the
        // whole run, names the folder by its last component and writes no file, although North
        // alone could be registered.
        const Run_Result refused = Cli(
            {"register", site.Projects + "/North", site.Template, "--format", "ttn-json", file});
        QCOMPARE(refused.Exit, 1);
        QCOMPARE(refused.Err, QStringLiteral("No DevEUI in the commissioning sheet of Template\n"));
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(Test_Fleet_Cli)
#include "Test_Fleet_Cli.moc"
