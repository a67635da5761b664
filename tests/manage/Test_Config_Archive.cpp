// Configurations exported to an archive and imported from one, on real folders; hostile archives
// are built here with the same zip library.

#include "Fields_With_Keys.h"
#include "Full_Disk.h"
#include "Make_Zip.h"
#include "Temp_Program.h"
#include "common/File_Access.h"
#include "common/Identity.h"
#include "manage/Config_Archive.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Read and write for the owner and the current user only. QFile::permissions reports both sets for
// a file the user owns, so any group or other bit makes the comparison fail.
const QFile::Permissions Owner_Only =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// The manifest entry for archives built by hand below. The "another model" row changes its
// software code to check that a foreign model is refused.
const QByteArray Manifest = "<Fabricor_Configuration><Software_Code>CFX4410</Software_Code>"
                            "<Software_Version>1.002</Software_Version>"
                            "<Keys_Included>1</Keys_Included></Fabricor_Configuration>";

// An escaped ampersand, indentation and a trailing comment let the byte-for-byte comparisons show
// that the rules file travels unchanged.
const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Tank &amp; pump\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n"
                         "<!--SW_VERSION = 1.002-->\n";

// The site's parameters, its Modbus address and the payload of its data rate set too.
Par_Gen_Fields Site_Fields()
{
    Par_Gen_Fields f = Fields_With_Keys();
    f.Modbus_Slave_IDDevice = "17";
    // The payload size is set to the maximum for the fields' own band and data rate, so the site
    // passes the checks that an import runs.
    f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
    return f;
}

// What the message of a fault says, in English; empty for none.
QString Said(const std::optional<Fault>& fault)
{
    Text_Table texts;
    texts.Fill_Default_Texts();
    return fault ? texts.Text(*fault) : QString();
}

// The prefix of every refusal that an import gives for the archive itself in these tests.
const QString Not_An_Archive = "Error! The file is not a configuration that can be imported: ";

// The notes hold a CRLF, which the round trip must keep byte for byte.
const QByteArray Sheet = "<Commissioning><DevEUI>70B3D57ED0001234</DevEUI><Site>Plant A</Site>"
                         "<Notes>hall 3\r\nline 2</Notes></Commissioning>";

// Members are initialised in declaration order. Fx must come first because Folder reads Fx.State.
struct Site {
    Temp_Program Fx;
    QString Folder = Fx.State->Projects_Folder + "/Site A";
    QByteArray Par_Gen = Par_Gen_Bytes(Site_Fields());

    Site()
    {
        Fx.Write_File("PROJECTS/Site A/ParGen.xml", Par_Gen);
        Fx.Write_File("PROJECTS/Site A/LoRaWAN_SetAccess.xml", Rules);
        Fx.Write_File("PROJECTS/Site A/Commissioning.xml", Sheet);
        // An image under bin is present so that the round trip can show images are not exported.
        Fx.Write_File("PROJECTS/Site A/bin/bank1.bin", QByteArray(2048, '\0'));
    }
};

} // namespace

class Test_Config_Archive : public QObject {
    Q_OBJECT

private slots:
    void Round_Trip_Gives_The_Same_Files()
    {
        Site s;
        const QString file = s.Fx.Path("Site A.fabricor");
        QCOMPARE(Said(Export_Configuration(s.Folder, file, true)), QString());
        // The exported archive is created with owner-only permissions.
        QCOMPARE(QFile::permissions(file), Owner_Only);
        QCOMPARE(Archive_Configuration_Name(file), QStringLiteral("Site A"));

        Configuration_Archive archive;
        QCOMPARE(Said(Read_Configuration_Archive(file, archive)), QString());
        QCOMPARE(archive.Manifest.Software_Code, QStringLiteral("CFX4410"));
        QCOMPARE(archive.Manifest.Software_Version, Software_Version);
        QVERIFY(archive.Manifest.Keys_Included);
        QVERIFY(QDateTime::fromString(archive.Manifest.Date, Qt::ISODate).isValid());
        // Only the three configuration files are among Files. Neither the manifest nor the bin
        // image is listed.
        QCOMPARE(archive.Files.keys(),
                 (QStringList{"Commissioning.xml", "LoRaWAN_SetAccess.xml", "ParGen.xml"}));

        // Imports beside the original under a new name.
        QCOMPARE(Said(Import_Configuration(file, s.Fx.State->Projects_Folder, "Site B")),
                 QString());
        const QString copy = s.Fx.State->Projects_Folder + "/Site B";
        QCOMPARE(Read_File(copy + "/ParGen.xml"), s.Par_Gen);
        QCOMPARE(Read_File(copy + "/LoRaWAN_SetAccess.xml"), Rules);
        QCOMPARE(Read_File(copy + "/Commissioning.xml"), Sheet);
        QCOMPARE(QFile::permissions(copy + "/ParGen.xml"), Owner_Only);
        QVERIFY(QFileInfo(copy + "/bin").isDir());
        // The bin folder is recreated on import, but it stays empty.
        QVERIFY(QDir(copy + "/bin").isEmpty()); // images are built again, never carried
        // Exactly the two configurations exist afterwards, hidden folders included, so an import
        // leaves no other folder behind.
        QCOMPARE(QDir(s.Fx.State->Projects_Folder)
                     .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Site A", "Site B"}));
    }

    void Export_Without_Keys_Empties_Keys_And_Address_Only()
    {
        Site s;
        const QString file = s.Fx.Path("shared.fabricor");
        QCOMPARE(Said(Export_Configuration(s.Folder, file, false)), QString());
        Configuration_Archive archive;
        QCOMPARE(Said(Read_Configuration_Archive(file, archive)), QString());
        QVERIFY(!archive.Manifest.Keys_Included);
        const QByteArray par_gen = archive.Files.value("ParGen.xml");
        // Each of the four key and address elements is still written, but written empty.
        for (const char* element : {"LoRa_Device_Address", "LoRa_Network_Session_Key",
                                    "LoRa_Application_Session_Key", "LoRa_Application_Key"})
            QVERIFY2(par_gen.contains("<" + QByteArray(element) + " />"), element);
        // Neither checked fragment of the fields' values survives anywhere in the exported
        // parameters.
        QVERIFY(!par_gen.contains("12AB34CD") && !par_gen.contains("0E0F"));

        QCOMPARE(Said(Import_Configuration(file, s.Fx.State->Projects_Folder, "Shared")),
                 QString());
        // Apart from the four cleared fields, every parameter must come back as exported.
        Par_Gen_Fields expected = Site_Fields();
        expected.LoRa_Device_Address.clear();
        expected.LoRa_Network_Session_Key.clear();
        expected.LoRa_Application_Session_Key.clear();
        expected.LoRa_Application_Key.clear();
        const Par_Gen_Read read = Read_Par_Gen(s.Fx.State->Projects_Folder + "/Shared/ParGen.xml");
        // The parameters were read from the file, not supplied as defaults.
        QCOMPARE(read.Source, Par_Gen_Source::File);
        QVERIFY(read.Fields == expected);
        QCOMPARE(Read_File(s.Fx.State->Projects_Folder + "/Shared/LoRaWAN_SetAccess.xml"), Rules);
        // The sheet holds no key: it goes as it is.
        QCOMPARE(archive.Files.value("Commissioning.xml"), Sheet);
        QCOMPARE(Read_File(s.Fx.State->Projects_Folder + "/Shared/Commissioning.xml"), Sheet);
    }

    void A_Sheet_The_Reader_Refuses_Is_Neither_Exported_Nor_Imported_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another root")
            << QByteArray("<Conf_Settings/>") << "not a commissioning sheet";
        QTest::newRow("markup in a field")
            << QByteArray("<Commissioning><Site><b/></Site></Commissioning>")
            << "an element holds more than plain text: Site";
    }
    void A_Sheet_The_Reader_Refuses_Is_Neither_Exported_Nor_Imported()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, reason);
        Site s;
        s.Fx.Write_File("PROJECTS/Site A/Commissioning.xml", sheet);
        const QString file = s.Fx.Path("x.fabricor");
        // Export names the sheet's path, after the site folder, with the reader's reason, and
        // creates no archive.
        QCOMPARE(Said(Export_Configuration(s.Folder, file, false)),
                 "Error! The configuration cannot be exported: " + s.Folder +
                     "/Commissioning.xml: " + reason);
        QVERIFY(!QFile::exists(file));

        // The same refused sheet, packed by hand into an otherwise good archive, must stop the
        // import as well.
        s.Fx.Write_File("in/site.fabricor", Make_Zip({{"Manifest.xml", Manifest},
                                                      {"ParGen.xml", s.Par_Gen},
                                                      {"LoRaWAN_SetAccess.xml", Rules},
                                                      {"Commissioning.xml", sheet}}));
        const QStringList before = Everything_Below(s.Fx.Dir.path());
        QCOMPARE(Said(Import_Configuration(s.Fx.Path("in/site.fabricor"),
                                           s.Fx.State->Projects_Folder, "Imported")),
                 Not_An_Archive + s.Fx.Path("in/site.fabricor") + ": Commissioning.xml: " + reason);
        // Everything_Below is compared before and after to show that the import created nothing
        // anywhere under the temporary folder.
        QCOMPARE(Everything_Below(s.Fx.Dir.path()), before);
    }

    void Export_Refuses_Files_That_Cannot_Be_Read()
    {
        Site s;
        s.Fx.Write_File("PROJECTS/Site A/LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access>");
        const QString file = s.Fx.Path("x.fabricor");
        const QString said = Said(Export_Configuration(s.Folder, file, true));
        QVERIFY2(said.startsWith("Error! The configuration cannot be exported: " + s.Folder +
                                 "/LoRaWAN_SetAccess.xml: "),
                 qPrintable(said));
        QVERIFY(!QFile::exists(file));
        // A folder that does not exist is refused as not a configuration folder, again without
        // creating the archive.
        QCOMPARE(Said(Export_Configuration(s.Fx.Path("none"), file, true)),
                 "Error! The configuration cannot be exported: " + s.Fx.Path("none") +
                     ": not a configuration folder");
        QVERIFY(!QFile::exists(file));
    }

    void Hostile_Archives_Create_Nothing_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // The reason is only a prefix. An empty reason checks just the opening words and the
        // archive's path.
        QTest::addColumn<QString>("reason"); // what the message says after the archive's path

        const QByteArray par_gen = Par_Gen_Bytes(Site_Fields());
        const Zip_Entry manifest{"Manifest.xml", Manifest};
        const Zip_Entry parameters{"ParGen.xml", par_gen};
        const Zip_Entry rules{"LoRaWAN_SetAccess.xml", Rules};
        const QByteArray good = Make_Zip({manifest, parameters, rules});

        QTest::newRow("entry climbing out") << Make_Zip({manifest, {"../evil", "x"}, parameters})
                                            << "\"../evil\": not a file of a configuration";
        // A known file name does not help an entry whose path leaves the folder.
        QTest::newRow("entry climbing out under a known name")
            << Make_Zip({manifest, {"../ParGen.xml", par_gen}})
            << "\"../ParGen.xml\": not a file of a configuration";
        QTest::newRow("entry in a folder") << Make_Zip({manifest, {"sub/ParGen.xml", par_gen}})
                                           << "\"sub/ParGen.xml\": not a file of a configuration";
        QTest::newRow("absolute path") << Make_Zip({manifest, {"/tmp/ParGen.xml", par_gen}})
                                       << "\"/tmp/ParGen.xml\": not a file of a configuration";
        // A link entry whose target is a system file is refused as not a plain file.
        QTest::newRow("link") << Make_Zip({manifest, {"ParGen.xml", {}, AE_IFLNK, "/etc/passwd"}})
                              << "\"ParGen.xml\": not a plain file";
        // The expected message shows the folder entry's name with a trailing slash.
        QTest::newRow("folder") << Make_Zip({manifest, {"ParGen.xml", {}, AE_IFDIR}})
                                << "\"ParGen.xml/\": not a file of a configuration";
        QTest::newRow("extra file") << Make_Zip({manifest, parameters, rules, {"notes.txt", "x"}})
                                    << "\"notes.txt\": not a file of a configuration";
        QTest::newRow("same entry twice")
            << Make_Zip({manifest, parameters, {"ParGen.xml", "<Par_Gen/>"}})
            << "\"ParGen.xml\": more than once in the archive";
        // Deflate shrinks an entry of Max_File_Size + 1 spaces to a small archive. The entry's own
        // size, 16777216 + 1, is what must be refused, not the archive's.
        QTest::newRow("entry too large")
            << Make_Zip({manifest, {"ParGen.xml", QByteArray(Max_File_Size + 1, ' ')}},
                        Zip_Storage::Compressed)
            << "\"ParGen.xml\": larger than the limit of 16777216 bytes";
        // Cuts the archive 100 bytes into the stored ParGen.xml data, so the entry is incomplete.
        QTest::newRow("truncated entry") << good.left(good.indexOf("<Par_Gen>") + 100) << "";
        QByteArray spoilt = good;
        // Stored entries keep their bytes readable in the archive, so changing one inside the
        // element name alters the entry's data while its recorded checksum stays the same.
        spoilt[spoilt.indexOf("LoRa_JoinEUI") + 2] = 'X'; // stored without compression
        QTest::newRow("checksum wrong") << spoilt << "\"ParGen.xml\": ";
        QTest::newRow("no manifest")
            << Make_Zip({parameters, rules}) << "no manifest of a configuration (Manifest.xml)";
        // Replacing the code in a copy keeps Manifest itself unchanged for the other rows.
        QTest::newRow("another model")
            << Make_Zip({{"Manifest.xml", QByteArray(Manifest).replace("CFX4410", "CFX9999")},
                         parameters})
            << "made for another converter model: CFX9999";
        QTest::newRow("manifest not XML")
            << Make_Zip({{"Manifest.xml", "<Fabricor_Configuration>"}})
            << "no manifest of a configuration (Manifest.xml)";
        QTest::newRow("parameter file not XML")
            << Make_Zip({manifest, {"ParGen.xml", "<Par_Gen><a></Par_Gen>"}}) << "ParGen.xml: ";
        QTest::newRow("rules without their list")
            << Make_Zip({manifest, {"LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access/>"}})
            << "LoRaWAN_SetAccess.xml: no LoRaWAN_Uplink list";
        // Raw XML and an empty file are not zip archives. Only the prefix is checked for them.
        QTest::newRow("not a zip") << par_gen << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void Hostile_Archives_Create_Nothing()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        Temp_Program fx;
        const QString file = fx.Write_File("in/hostile.fabricor", archive);
        const QStringList before = Everything_Below(fx.Dir.path());
        const QString said =
            Said(Import_Configuration(file, fx.State->Projects_Folder, "Imported"));
        QVERIFY2(said.startsWith(Not_An_Archive + file + ": " + reason), qPrintable(said));
        QCOMPARE(Everything_Below(fx.Dir.path()), before);
        // Also looks for a file named evil at the top of the temporary folder.
        QVERIFY(!QFileInfo::exists(fx.Dir.path() + "/evil"));
    }

    // A configuration that check refuses cannot be built: it is not imported, with the reason.
    void Import_Refuses_What_Check_Refuses_data()
    {
        QTest::addColumn<QByteArray>("par_gen");
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("reason"); // what the message says after the archive's path

        // Each row is one step past a limit named in its message. The key gets one digit too many
        // for 32, and the payload size is set to 300 against 255.
        Par_Gen_Fields long_key = Site_Fields();
        long_key.LoRa_Network_Session_Key += "0";
        Par_Gen_Fields large_payload = Site_Fields();
        large_payload.LoRa_Payload_Size = "300";
        Par_Gen_Fields small_payload = Site_Fields();
        small_payload.LoRa_Payload_Size = "11";
        QByteArray many;
        // 300 enabled rules, each one byte at offset 0, against the limit of 256.
        for (int k = 0; k < 300; ++k)
            many += "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"1\"/>";
        const QString unreadable = "Error! The configuration files cannot be read: ";
        QTest::newRow("key too long")
            << Par_Gen_Bytes(long_key) << Rules
            << unreadable +
                   "ParGen.xml: LoRa_Network_Session_Key is longer than 32 hexadecimal digits";
        QTest::newRow("300 enabled rules")
            << Par_Gen_Bytes(small_payload)
            << "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + many +
                   "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"
            << unreadable + "LoRaWAN_SetAccess.xml: LoRaWAN_Uplink enables more than 256 rules";
        // NumByte 10 from StartByte 10 needs 20 bytes, more than the payload size of 11.
        QTest::newRow("rule over the payload")
            << Par_Gen_Bytes(small_payload)
            << QByteArray(Rules).replace("NumByte=\"4\"", "NumByte=\"10\"")
            << "Error in configuration, Num. Byte not conformed with Max Payload Size";
        // These last two messages do not begin with the unreadable prefix. The files read
        // correctly, and it is the check that refuses them.
        QTest::newRow("payload size over 255")
            << Par_Gen_Bytes(large_payload) << Rules
            << "Error in configuration, Max Payload Size (LoRa_Payload_Size) 300: the device "
               "image holds 0 to 255 bytes";
    }
    void Import_Refuses_What_Check_Refuses()
    {
        QFETCH(QByteArray, par_gen);
        QFETCH(QByteArray, rules);
        QFETCH(QString, reason);
        Temp_Program fx;
        const QString file =
            fx.Write_File("in/site.fabricor", Make_Zip({{"Manifest.xml", Manifest},
                                                        {"ParGen.xml", par_gen},
                                                        {"LoRaWAN_SetAccess.xml", rules}}));
        const QStringList before = Everything_Below(fx.Dir.path());
        QCOMPARE(Said(Import_Configuration(file, fx.State->Projects_Folder, "Imported")),
                 Not_An_Archive + file + ": " + reason);
        QCOMPARE(Everything_Below(fx.Dir.path()), before);
    }

    void Files_That_Are_No_Archives_data()
    {
        QTest::addColumn<QString>("path"); // "DIR" stands for the temporary folder
        QTest::addColumn<QString>("reason");
        // The system's own text for a missing file follows the path.
        QTest::newRow("missing") << "DIR/none.fabricor"
                                 << "DIR/none.fabricor: No such file or directory";
        QTest::newRow("folder") << "DIR/PROJECTS"
                                << "DIR/PROJECTS: not a regular file";
        QTest::newRow("device") << "/dev/zero"
                                << "/dev/zero: not a regular file";
        QTest::newRow("link") << "DIR/link.fabricor"
                              << "DIR/link.fabricor: a symbolic link";
        QTest::newRow("too large") << "DIR/big.fabricor"
                                   << "DIR/big.fabricor: larger than the limit of 16777216 bytes";
    }
    void Files_That_Are_No_Archives()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        Temp_Program fx;
        QFile big(fx.Path("big.fabricor"));
        // Creates a file one byte over Max_File_Size, which is the "too large" row and the target
        // of the link.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(Max_File_Size + 1));
        big.close();
        // The link points at the oversized file. The link row's message must report the link
        // rather than the size of what it points to.
        QVERIFY(QFile::link(fx.Path("big.fabricor"), fx.Path("link.fabricor")));
        // DIR is replaced in both the path and the reason.
        path.replace("DIR", fx.Dir.path());
        reason.replace("DIR", fx.Dir.path());
        QCOMPARE(Said(Import_Configuration(path, fx.State->Projects_Folder, "X")),
                 Not_An_Archive + reason);
        // A refused import creates nothing in the projects folder.
        QVERIFY(QDir(fx.State->Projects_Folder).isEmpty());
    }

    void Import_Refuses_Names_As_A_New_Configuration_Does_data()
    {
        QTest::addColumn<QString>("name");
        // The expected fault number, matched in full against the fault that the import returns.
        QTest::addColumn<int>("text");
        QTest::newRow("empty") << "" << 107;
        QTest::newRow("not portable") << "a|b" << 105;
        QTest::newRow("climbing out") << "../x" << 105;
        QTest::newRow("taken") << "Site A" << 106;
        QTest::newRow("bytes that are no UTF-8") << QString::fromUtf8("Site \xff") << 153;
    }
    void Import_Refuses_Names_As_A_New_Configuration_Does()
    {
        QFETCH(QString, name);
        QFETCH(int, text);
        Site s;
        const QString file = s.Fx.Path("a.fabricor");
        QCOMPARE(Said(Export_Configuration(s.Folder, file, true)), QString());
        const QStringList before = Everything_Below(s.Fx.Dir.path());
        const std::optional<Fault> fault =
            Import_Configuration(file, s.Fx.State->Projects_Folder, name);
        // The archive itself is valid, so only the name decides the fault.
        QCOMPARE(fault, std::optional(Fault(text)));
        QCOMPARE(Everything_Below(s.Fx.Dir.path()), before);
    }

    void Import_On_A_Full_Disk_Leaves_Nothing()
    {
        SKIP_WITHOUT_FULL_DISK();
        Site s;
        const QString file = s.Fx.Path("a.fabricor");
        QCOMPARE(Said(Export_Configuration(s.Folder, file, true)), QString());
        const QStringList before = Everything_Below(s.Fx.Dir.path());
        const QString projects = s.Fx.State->Projects_Folder;
        // Only 100 bytes may be written, too few for the import's files.
        const QByteArray result = Run_With_File_Limit(
            100, [&] { return Said(Import_Configuration(file, projects, "Site B")).toUtf8(); });
        // The message names the projects folder in native separators and gives the file-too-large
        // reason. The comparison afterwards shows that no partial configuration is left.
        QCOMPARE(QString::fromUtf8(result), "Error! The configuration cannot be imported: " +
                                                QDir::toNativeSeparators(projects) + ": " +
                                                File_Too_Large_Reason());
        QCOMPARE(Everything_Below(s.Fx.Dir.path()), before);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(Test_Config_Archive)
#include "Test_Config_Archive.moc"
