// fabricor-cli's commands on configurations as wholes, run for real: export, import, diff and
// report.

#include "Make_Zip.h"
#include "Run_Program.h"
#include "Temp_Program.h"
#include "device/Update_History.h"
#include "manage/Commissioning_Sheet.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unistd.h>

namespace {

// Runs the built fabricor-cli, whose path comes from the FABRICOR_CLI macro, with the test's own
// environment.
Run_Result Cli(const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool needs no display of its own
    return Run_Program(QStringLiteral(FABRICOR_CLI), args, environment);
}

// The command with its standard output on a full disk.
Run_Result Cli_Into_Full_Disk(const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The function given to Run_Program puts /dev/full in place of standard output, where every
    // write fails with no space left. If /dev/full cannot be opened, standard output stays as it
    // was.
    return Run_Program(QStringLiteral(FABRICOR_CLI), args, environment, [] {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full >= 0)
            ::dup2(full, STDOUT_FILENO);
    });
}

// The permission bits, including setuid, setgid and sticky, of what path leads to after links are
// followed. The result is -1 when stat fails.
int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The kind of what is at path, as lstat sees it; 0 when nothing is there.
mode_t Kind(const QString& path)
{
    struct stat info {};
    // lstat reports a link as a link rather than as what it points to.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// The access rules of the configuration: one enabled uplink row of four bytes from byte 10, named
// Level, and no downlink rows.
const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Level\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n";

// A configuration "Site A" with a session key and a device address set, so export, diff and report
// have keys to keep or mask. Par_Gen keeps the exact bytes written, so an imported copy can be
// compared byte for byte.
struct Site {
    Temp_Program Fx;
    // Dir is initialised from Fx in declaration order, so Fx must stay the first member.
    QString Dir = Fx.State->Projects_Folder + "/Site A";
    QByteArray Par_Gen;

    Site()
    {
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.LoRa_Network_Session_Key = "000102030405060708090A0B0C0D0E0F";
        f.LoRa_Device_Address = "12AB34CD";
        // The payload size is the largest the default band and rate allow, so the configuration
        // passes check and import.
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
    // Here the expected message includes the "fabricor-cli: " prefix, and the whole usage text is
    // compared after it.
    void Wrong_Command_Lines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err"); // the first line; the usage follows
        QTest::newRow("export without its file")
            << QStringList{"export", "DIR"}
            << "fabricor-cli: export takes a configuration folder and an archive file";
        // --with-keys is an option of report only, so export treats it as unknown.
        QTest::newRow("export with an option of report")
            << QStringList{"export", "DIR", "f", "--with-keys"}
            << "fabricor-cli: export: unknown option: --with-keys";
        // A repeated --without-keys gets the same message as an unknown option.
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
    // DIR is replaced by a real configuration, so only the shape of the command line is wrong.
    // Standard error must be the message, a newline and exactly what --help prints on standard
    // output. Nothing may be printed on standard output, and nothing under the program folder may
    // change.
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
        // The help must show each command's synopsis and the note on diff's exit status.
        const Run_Result r = Cli({"--help"});
        QCOMPARE(r.Exit, 0);
        for (const char* line :
             {"  export DIR FILE [--without-keys]", "  import FILE PROJECTS_DIR NAME",
              "  diff DIR1 DIR2", "  report DIR FILE.pdf [--with-keys]", "diff exits with 1"})
            QVERIFY2(r.Out.contains(QLatin1String(line)), line);
    }

    // Export and import under a new name: the copy must hold both files byte for byte, and diff
    // must find nothing.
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

        // Equal configurations make diff exit with 0 and print nothing.
        r = Cli({"diff", s.Dir, copy});
        QCOMPARE(r.Exit, 0);
        QCOMPARE(r.Out, QString());

        // Once more: the name is taken now.
        r = Cli({"import", file, s.Fx.State->Projects_Folder, "Site B"});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, "Error! Name project is not valid because directory already exists\n");
    }

    // Export without keys imports as a configuration whose device address is zero and whose
    // session key differs. diff lists both, then the image that differs, and exits with 1.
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
        // The session key differs but is only called different: its last four digits must not
        // appear.
        QVERIFY(!r.Out.contains("0E0F"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[2].startsWith("bank2.bin: "));
    }

    // What check refuses, import refuses: the configuration could not be built.
    void Import_Refuses_What_Check_Refuses()
    {
        // The archive is built by hand with a payload size of 300, so the value does not go
        // through export. Import runs the same check and names the field, the value and the range.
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
        // The Hidden flag makes a left-over hidden folder fail the comparison as well. Only Site A
        // may remain.
        QCOMPARE(QDir(s.Fx.State->Projects_Folder)
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Site A"});
    }

    void Import_Of_A_Hostile_Archive_Creates_Nothing()
    {
        // The archive holds an entry named "../evil", which leads out of the configuration folder.
        // Import refuses it by name before writing anything. The snapshot covers the whole program
        // folder, including the parent where that entry would land.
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
        // A projects folder that does not exist is refused with the tool's own prefix rather than
        // "Error!".
        QCOMPARE(Cli({"import", file, s.Fx.Path("nowhere"), "Evil"}).Err,
                 "fabricor-cli: no projects folder: " + s.Fx.Path("nowhere") + '\n');
    }

    // Addresses whose octets join to the same dotted text differ: diff names the address and
    // fails, whether or not the images differ.
    void Diff_Compares_Address_Octets_One_By_One_data()
    {
        // Only the first two octets vary. The last two are fixed at "0" and "10".
        QTest::addColumn<QStringList>("first"); // Ethernet_IP1 and Ethernet_IP2
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("out");
        // "z.z" and "z" joined with a dot give "z.z.z", and so do "z" and "z.z". The images are
        // equal here, so the address line is the only difference.
        QTest::newRow("same bytes")
            << QStringList{"z.z", "z"} << QStringList{"z", "z.z"}
            << "IP Address: \"z.z\".\"z\".\"0\".\"10\" | \"z\".\"z.z\".\"0\".\"10\"\n";
        // "1.2"+"x" and "1"+"2.x" both join to "1.2.x". Here the images also differ, in three
        // bytes of the IP address and the checksum.
        QTest::newRow("other bytes")
            << QStringList{"1.2", "x"} << QStringList{"1", "2.x"}
            << "IP Address: \"1.2\".\"x\".\"0\".\"10\" | \"1\".\"2.x\".\"0\".\"10\"\n"
               "bank1.bin: 3 bytes differ, in: IP address, Checksum\n";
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
        // printf turns the escape \377 into the single byte 0377, which is not valid UTF-8.
        QTest::addColumn<QByteArray>("name"); // printf's format for the raw bytes
        QTest::addColumn<QString>("error");
        // "SITE a" differs from the existing "Site A" only in the case of its letters.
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
        // A shell runs the tool so that the name reaches its argv as raw bytes, which a QString
        // argument could not carry. $0 is the tool, $1 the archive and $2 the projects folder.
        // exec makes the exit status and standard error those of the tool.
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
        // Root ignores permission bits, so the import would not fail.
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        Site s;
        const QString file = s.Fx.Path("Site A.fabricor");
        QCOMPARE(Cli({"export", s.Dir, file}).Exit, 0);
        const QString projects = s.Fx.State->Projects_Folder;
        const QFile::Permissions mode = QFile::permissions(projects);
        // The owner may list and enter the folder but not create in it.
        QVERIFY(QFile::setPermissions(projects, QFile::ReadOwner | QFile::ExeOwner));
        const Run_Result r = Cli({"import", file, projects, "Site B"});
        // Permissions are restored before any comparison, because a failing QCOMPARE returns at
        // once. Otherwise the folder would be left read-only for the cleanup.
        QFile::setPermissions(projects, mode);
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, "Error! The configuration cannot be imported: " +
                            QDir::toNativeSeparators(projects) + ": Permission denied\n");
    }

    void Diff_Of_An_Unreadable_Configuration_Fails()
    {
        Site s;
        // An unterminated ParGen.xml: diff must fail, name that file and print nothing on standard
        // output.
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
        // By default the report masks the session key, so its last four digits must not appear.
        QVERIFY(!text.contains("0E0F"));

        QCOMPARE(Cli({"report", s.Dir, pdf, "--with-keys"}).Exit, 0);
        QVERIFY(Pdf_Text(pdf).contains("000102030405060708090A0B0C0D0E0F"));

        // Report creates no missing folders on the way to its file, so it fails.
        r = Cli({"report", s.Dir, s.Fx.Path("no/such/folder/x.pdf")});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Err.startsWith("Error! The report cannot be written: "), qPrintable(r.Err));
    }

    // The report carries the configuration's sheet, the last ten runs of its history and its
    // installer as author; a sheet that cannot be read stops it.
    void Report_Carries_The_Sheet_And_History()
    {
        Site s;
        Commissioning_Sheet sheet;
        sheet.Site = "Harbour pump station";
        sheet.Installer = "A. Fitter";
        // Write_Commissioning and Append_Update_History are expected to return a false value when
        // they succeed.
        QVERIFY(!Write_Commissioning(s.Dir, sheet));
        const QString history = Update_History_File_Of(Project_Files_Of(s.Dir));
        // Twelve runs, one per day from 1 to 12 with two-digit days. The report keeps the last
        // ten, so days 3 to 12 must appear and days 1 and 2 must not.
        for (int k = 1; k <= 12; ++k)
            QVERIFY(!Append_Update_History(
                history, {QStringLiteral("2024-05-%1T10:00:00+02:00").arg(k, 2, 10, QChar(u'0')),
                          "192.168.1.20", "configuration", "-", "ABCD", "updated"}));
        const QString pdf = s.Fx.Path("Site A.pdf");
        Run_Result r = Cli({"report", s.Dir, pdf});
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        const QString text = Pdf_Text(pdf);
        QVERIFY2(text.contains("Harbour pump station") && text.contains("A. Fitter"),
                 qPrintable(text));
        QVERIFY(text.contains("2024-05-12T10:00:00") && text.contains("2024-05-03T10:00:00"));
        QVERIFY(!text.contains("2024-05-02T10:00:00") && !text.contains("2024-05-01T10:00:00"));
        // pdfinfo is optional. When it is present, the PDF's Author field must be the installer of
        // the sheet.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            const Run_Result info = Run_Program(QStringLiteral("pdfinfo"), {pdf},
                                                QProcessEnvironment::systemEnvironment());
            QVERIFY2(info.Out.contains(QRegularExpression("Author: +A\\. Fitter\\n")),
                     qPrintable(info.Out));
        }

        // A sheet whose root element is of another kind cannot be read. The report then fails,
        // names the sheet file and leaves no PDF.
        s.Fx.Write_File("PROJECTS/Site A/Commissioning.xml", "<Other/>");
        r = Cli({"report", s.Dir, s.Fx.Path("again.pdf")});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Err.startsWith("Error! The report cannot be written: " +
                                  Commissioning_File_Of(s.Dir)),
                 qPrintable(r.Err));
        QVERIFY(!QFileInfo::exists(s.Fx.Path("again.pdf")));
    }

    // An output the user names replaces a regular file only: a FIFO, a device or a folder of that
    // name is refused with its path and stays as it was. A folder on the way that is a link is
    // followed, whichever folder it is.
    void Outputs_Replace_Only_Regular_Files_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");  // relative to the program folder, or absolute
        QTest::addColumn<QString>("refused"); // the message, "PATH" standing for the target
        // An empty "refused" means that the output must be written.
        const QString report = "Error! The report cannot be written: PATH: ";
        const QString exported = "Error! The configuration cannot be exported: PATH: ";
        QTest::newRow("report into a FIFO") << "report"
                                            << "fifo" << report + "Operation not supported\n";
        QTest::newRow("export into a FIFO") << "export"
                                            << "fifo" << exported + "Operation not supported\n";
        QTest::newRow("export into a device")
            << "export"
            << "/dev/null" << exported + "Operation not supported\n";
        QTest::newRow("report onto a folder") << "report"
                                              << "PROJECTS" << report + "Is a directory\n";
        // desk is a link to elsewhere, so these files must land in elsewhere and in elsewhere/sub.
        QTest::newRow("report into a folder that is a link") << "report"
                                                             << "desk/x.pdf"
                                                             << "";
        QTest::newRow("export below a folder that is a link") << "export"
                                                              << "desk/sub/x.fabricor"
                                                              << "";
    }
    void Outputs_Replace_Only_Regular_Files()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, refused);
        Site s;
        // Each row gets a FIFO, a folder elsewhere/sub and a link desk to elsewhere.
        QCOMPARE(::mkfifo(QFile::encodeName(s.Fx.Path("fifo")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(s.Fx.Path("elsewhere/sub")));
        QVERIFY(QFile::link(s.Fx.Path("elsewhere"), s.Fx.Path("desk")));
        // Absolute targets such as /dev/null are used as they are.
        const QString path = target.startsWith(u'/') ? target : s.Fx.Path(target);
        // The kind before the run, to show that a refused target stays as it was.
        const mode_t kind = Kind(path);
        const Run_Result r = Cli({command, s.Dir, path});
        if (refused.isEmpty()) {
            QVERIFY2(r.Exit == 0, qPrintable(r.Err));
            // The file must be regular through the real folder and through the path with the link.
            QCOMPARE(Kind(QString(path).replace("/desk/", "/elsewhere/")), mode_t(S_IFREG));
            QCOMPARE(Kind(path), mode_t(S_IFREG));
            return;
        }
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.Err, QString(refused).replace("PATH", path));
        QCOMPARE(Kind(path), kind);
    }

    // A file with keys is the owner's alone, also where it replaces one without keys that
    // others could read; one without keys keeps the mode of the file it replaces.
    void Outputs_With_Keys_Are_The_Owners_data()
    {
        QTest::addColumn<QStringList>("args"); // "FILE" stands for the output
        QTest::addColumn<int>("mode");
        // Outputs with keys must end as 0600 and those without as 0644, the mode the earlier file
        // was given.
        QTest::newRow("export with keys") << QStringList{"export", "DIR", "FILE"} << 0600;
        QTest::newRow("export without keys")
            << QStringList{"export", "DIR", "FILE", "--without-keys"} << 0644;
        QTest::newRow("report with keys")
            << QStringList{"report", "DIR", "FILE", "--with-keys"} << 0600;
        QTest::newRow("report with masked keys") << QStringList{"report", "DIR", "FILE"} << 0644;
    }
    void Outputs_With_Keys_Are_The_Owners()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        Site s;
        const QString file = s.Fx.Path("out");
        // The earlier output, written without keys.
        const QStringList keyless = args[0] == QLatin1String("export")
                                        ? QStringList{"export", s.Dir, file, "--without-keys"}
                                        : QStringList{"report", s.Dir, file};
        QCOMPARE(Cli(keyless).Exit, 0);
        // The earlier file is made readable by group and others (0644). Only an output with keys
        // may take that away.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
        args.replaceInStrings("DIR", s.Dir);
        args.replaceInStrings("FILE", file);
        const Run_Result r = Cli(args);
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        QCOMPARE(Mode(file), mode);
    }

    // What diff finds is of no use cut short: an output that cannot be written fails it.
    void Diff_Into_A_Full_Disk_Fails()
    {
        Site s;
        // Other has the default fields, without the keys of Site A, so diff has differences to
        // print into the full disk.
        s.Fx.Write_File("PROJECTS/Other/ParGen.xml", Par_Gen_Bytes(Default_Par_Gen_Fields()));
        s.Fx.Write_File("PROJECTS/Other/LoRaWAN_SetAccess.xml", Rules);
        const Run_Result r =
            Cli_Into_Full_Disk({"diff", s.Dir, s.Fx.State->Projects_Folder + "/Other"});
        QCOMPARE(r.Exit, 1);
        // A diff whose output cannot be written exits with 1, even though differences alone would
        // also give 1. The message gives the reason the system reported.
        QCOMPARE(r.Err, "fabricor-cli: the output cannot be written: No space left on device\n");
    }
};

QTEST_GUILESS_MAIN(Test_Manage_Cli)
#include "Test_Manage_Cli.moc"
