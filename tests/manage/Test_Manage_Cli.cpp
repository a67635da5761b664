// fabricor-cli's commands on configurations as wholes, run for real: export, import, diff and
// report.

#include "Make_Zip.h"
#include "Run_Program.h"
#include "Temp_Program.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

namespace {

Run_Result Cli(const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool needs no display of its own
    return Run_Program(QStringLiteral(FABRICOR_CLI), args, environment);
}

const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Level\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n";

struct Site {
    Temp_Program Fx;
    QString Dir = Fx.State->Projects_Folder + "/Site A";
    QByteArray Par_Gen;

    Site()
    {
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_Network_Session_Key = "000102030405060708090A0B0C0D0E0F";
        f.LoRa_Device_Address = "12AB34CD";
        f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
        Par_Gen = Par_Gen_Bytes(f);
        Fx.Write_File("PROJECTS/Site A/ParGen.xml", Par_Gen);
        Fx.Write_File("PROJECTS/Site A/LoRaWAN_SetAccess.xml", Rules);
    }
};

} // namespace

class Test_Manage_Cli : public QObject {
    Q_OBJECT

private slots:
    void Wrong_Command_Lines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err"); // the first line; the usage follows
        QTest::newRow("export without its file")
            << QStringList{"export", "DIR"}
            << "fabricor-cli: export takes a configuration folder and an archive file";
        QTest::newRow("export with an option of report")
            << QStringList{"export", "DIR", "f", "--with-keys"}
            << "fabricor-cli: export: unknown option: --with-keys";
        QTest::newRow("export with its option twice")
            << QStringList{"export", "DIR", "f", "--without-keys", "--without-keys"}
            << "fabricor-cli: export: unknown option: --without-keys";
        QTest::newRow("import without a name")
            << QStringList{"import", "f", "DIR"}
            << "fabricor-cli: import takes an archive file, a projects folder and a name";
        QTest::newRow("diff of three") << QStringList{"diff", "a", "b", "c"}
                                       << "fabricor-cli: diff takes two configuration folders";
        QTest::newRow("report without its file")
            << QStringList{"report", "DIR"}
            << "fabricor-cli: report takes a configuration folder and a PDF file";
    }
    void Wrong_Command_Lines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        Site s;
        args.replaceInStrings("DIR", s.Dir);
        const QStringList before = Everything_Below(s.Fx.Dir.path());
        const Run_Result r = Cli(args);
        QCOMPARE(r.Exit, 2);
        QCOMPARE(r.Err, err + '\n' + Cli({"--help"}).Out);
        QVERIFY(r.Out.isEmpty());
        QCOMPARE(Everything_Below(s.Fx.Dir.path()), before);
    }

    void Help_Tells_The_Commands()
    {
        const Run_Result r = Cli({"--help"});
        QCOMPARE(r.Exit, 0);
        for (const char* line :
             {"  export DIR FILE [--without-keys]", "  import FILE PROJECTS_DIR NAME",
              "  diff DIR1 DIR2", "  report DIR FILE.pdf [--with-keys]", "diff exits with 1"})
            QVERIFY2(r.Out.contains(QLatin1String(line)), line);
    }

    void Export_Then_Import_Gives_The_Same_Files()
    {
        Site s;
        const QString file = s.Fx.Path("Site A.fabricor");
        Run_Result r = Cli({"export", s.Dir, file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        QCOMPARE(r.Out, file + '\n');

        r = Cli({"import", file, s.Fx.State->Projects_Folder, "Site B"});
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        const QString copy = s.Fx.State->Projects_Folder + "/Site B";
        QCOMPARE(r.Out, copy + '\n');
        QCOMPARE(Read_File(copy + "/ParGen.xml"), s.Par_Gen);
        QCOMPARE(Read_File(copy + "/LoRaWAN_SetAccess.xml"), Rules);

        r = Cli({"diff", s.Dir, copy});
        QCOMPARE(r.Exit, 0);
        QCOMPARE(r.Out, QString());

        // Once more: the name is taken now.
        r = Cli({"import", file, s.Fx.State->Projects_Folder, "Site B"});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, "Error! Name project is not valid because directory already exists\n");
    }

    void Export_Without_Keys_Then_Diff_Names_The_Keys()
    {
        Site s;
        const QString file = s.Fx.Path("shared.fabricor");
        QCOMPARE(Cli({"export", s.Dir, file, "--without-keys"}).Exit, 0);
        QCOMPARE(Cli({"import", file, s.Fx.State->Projects_Folder, "Shared"}).Exit, 0);
        const Run_Result r = Cli({"diff", s.Dir, s.Fx.State->Projects_Folder + "/Shared"});
        QCOMPARE(r.Exit, 1);
        QVERIFY(r.Err.isEmpty());
        const QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.mid(0, 2),
                 (QStringList{"Device Address: 12AB34CD | (the device gets 00000000)",
                              "Network Session Key: different"}));
        QVERIFY(!r.Out.contains("0E0F"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[2].startsWith("bank2.bin: "));
    }

    // What check refuses, import refuses: the configuration could not be built.
    void Import_Refuses_What_Check_Refuses()
    {
        Site s;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_Payload_Size = "300";
        const QString file = s.Fx.Write_File(
            "large.fabricor",
            Make_Zip({{"Manifest.xml", "<Fabricor_Configuration><Software_Code>CFX4410"
                                       "</Software_Code></Fabricor_Configuration>"},
                      {"ParGen.xml", Par_Gen_Bytes(f)},
                      {"LoRaWAN_SetAccess.xml", Rules}}));
        const Run_Result r = Cli({"import", file, s.Fx.State->Projects_Folder, "Large"});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, "Error! The file is not a configuration that can be imported: " + file +
                            ": Error in configuration, Max Payload Size (LoRa_Payload_Size) 300: "
                            "the device image holds 0 to 255 bytes\n");
        QCOMPARE(QDir(s.Fx.State->Projects_Folder)
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Site A"});
    }

    void Import_Of_A_Hostile_Archive_Creates_Nothing()
    {
        Site s;
        const QString file = s.Fx.Write_File(
            "evil.fabricor",
            Make_Zip({{"Manifest.xml", "<Fabricor_Configuration/>"}, {"../evil", "x"}}));
        const QStringList before = Everything_Below(s.Fx.Dir.path());
        const Run_Result r = Cli({"import", file, s.Fx.State->Projects_Folder, "Evil"});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, "Error! The file is not a configuration that can be imported: " + file +
                            ": \"../evil\": not a file of a configuration\n");
        QCOMPARE(Everything_Below(s.Fx.Dir.path()), before);
        QCOMPARE(Cli({"import", file, s.Fx.Path("nowhere"), "Evil"}).Err,
                 "fabricor-cli: no projects folder: " + s.Fx.Path("nowhere") + '\n');
    }

    // Addresses whose octets join to the same dotted text differ: diff names the address and
    // fails, whether or not the images differ.
    void Diff_Compares_Address_Octets_One_By_One_data()
    {
        QTest::addColumn<QStringList>("first"); // Ethernet_IP1 and Ethernet_IP2
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("out");
        QTest::newRow("same bytes")
            << QStringList{"z.z", "z"} << QStringList{"z", "z.z"}
            << "IP Address: \"z.z\".\"z\".\"0\".\"10\" | \"z\".\"z.z\".\"0\".\"10\"\n";
        QTest::newRow("other bytes")
            << QStringList{"1.2", "x"} << QStringList{"1", "2.x"}
            << "IP Address: \"1.2\".\"x\".\"0\".\"10\" | \"1\".\"2.x\".\"0\".\"10\"\n"
               "bank1.bin: 3 bytes differ, the first at: 0x0028, 0x07FC, 0x07FD\n";
    }
    void Diff_Compares_Address_Octets_One_By_One()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, out);
        Site s;
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.Ethernet_IP = {first[0], first[1], "0", "10"};
        s.Fx.Write_File("PROJECTS/First/ParGen.xml", Par_Gen_Bytes(f));
        f.Ethernet_IP = {second[0], second[1], "0", "10"};
        s.Fx.Write_File("PROJECTS/Second/ParGen.xml", Par_Gen_Bytes(f));
        const Run_Result r = Cli({"diff", s.Fx.State->Projects_Folder + "/First",
                                  s.Fx.State->Projects_Folder + "/Second"});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, QString());
        QCOMPARE(r.Out, out);
    }

    // Names that would not survive the trip to another desktop's folders are refused before
    // anything is written: one that differs from a configuration only in case, and bytes that are
    // no UTF-8, passed as they are on the command line.
    void Import_Refuses_Names_That_Do_Not_Travel_data()
    {
        QTest::addColumn<QByteArray>("name"); // printf's format for the raw bytes
        QTest::addColumn<QString>("error");
        QTest::newRow("differs only in case")
            << QByteArray("SITE a")
            << "Error! Name project is not valid: it differs only in the "
               "case of its letters from the configuration Site A\n";
        QTest::newRow("not UTF-8") << QByteArray("Site \\377")
                                   << "Error! Name project is not valid: it is not valid UTF-8 "
                                      "text\n";
    }
    void Import_Refuses_Names_That_Do_Not_Travel()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, error);
        Site s;
        const QString file = s.Fx.Path("Site A.fabricor");
        QCOMPARE(Cli({"export", s.Dir, file}).Exit, 0);
        const QStringList before = Everything_Below(s.Fx.Dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const Run_Result r = Run_Program(
            QStringLiteral("/bin/sh"),
            {"-c",
             "exec \"$0\" import \"$1\" \"$2\" \"$(printf '" + QString::fromLatin1(name) + "')\"",
             QStringLiteral(FABRICOR_CLI), file, s.Fx.State->Projects_Folder},
            environment);
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, error);
        QCOMPARE(Everything_Below(s.Fx.Dir.path()), before);
    }

    // A projects folder the program may not write into: the message names it with the reason.
    void Import_Into_A_Read_Only_Folder_Names_It()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        Site s;
        const QString file = s.Fx.Path("Site A.fabricor");
        QCOMPARE(Cli({"export", s.Dir, file}).Exit, 0);
        const QString projects = s.Fx.State->Projects_Folder;
        const QFile::Permissions mode = QFile::permissions(projects);
        QVERIFY(QFile::setPermissions(projects, QFile::ReadOwner | QFile::ExeOwner));
        const Run_Result r = Cli({"import", file, projects, "Site B"});
        QFile::setPermissions(projects, mode);
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, "Error! The configuration cannot be imported: " +
                            QDir::toNativeSeparators(projects) + ": Permission denied\n");
    }

    void Diff_Of_An_Unreadable_Configuration_Fails()
    {
        Site s;
        s.Fx.Write_File("PROJECTS/Broken/ParGen.xml", "<Par_Gen>");
        const Run_Result r = Cli({"diff", s.Dir, s.Fx.State->Projects_Folder + "/Broken"});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Err.startsWith("Error! The configurations cannot be compared: " +
                                  s.Fx.State->Projects_Folder + "/Broken/ParGen.xml: "),
                 qPrintable(r.Err));
        QVERIFY(r.Out.isEmpty());
    }

    void Report_Writes_The_Pdf()
    {
        Site s;
        const QString pdf = s.Fx.Path("Site A.pdf");
        Run_Result r = Cli({"report", s.Dir, pdf});
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        QCOMPARE(r.Out, pdf + '\n');
        QCOMPARE(r.Err, QString()); // no remark of the platform it lays the text out on
        QString text = Pdf_Text(pdf);
        QVERIFY(text.contains("Commissioning Report") && text.contains("Site A") &&
                text.contains("12AB34CD") && text.contains("Level"));
        QVERIFY(!text.contains("0E0F"));

        QCOMPARE(Cli({"report", s.Dir, pdf, "--with-keys"}).Exit, 0);
        QVERIFY(Pdf_Text(pdf).contains("000102030405060708090A0B0C0D0E0F"));

        r = Cli({"report", s.Dir, s.Fx.Path("no/such/folder/x.pdf")});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Err.startsWith("Error! The report cannot be written: "), qPrintable(r.Err));
    }
};

QTEST_GUILESS_MAIN(Test_Manage_Cli)
#include "Test_Manage_Cli.moc"
