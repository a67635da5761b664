// The command-line tool run for real on configuration folders and image files.

#include "Fields_With_Keys.h"
#include "Full_Disk.h"
#include "Run_Program.h"
#include "Temp_Program.h"
#include "common/Identity.h"
#include "common/Xml_Doc.h"
#include "device/Bank_Images.h"
#include "device/Program_Kind.h"
#include "device/Update_History.h"
#include "params/Par_Gen_Help.h"
#include "rules/Budget_Report.h"
#include "rules/ULoRa_Set_Access.h"
#include "rules/URules_Budget.h"
#include "state/Settings_File.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the tool; with a file limit, on a disk that fills up once a file reaches that size.
Run_Result Cli(const QStringList& args, qint64 file_limit = -1)
{
    // A locale that Qt would remark upon.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Runs the built command-line tool as a child process and checks its exit code, its output,
    // its error output and the files it writes or leaves alone. Each test lays out a configuration
    // folder in a Temp_Program from Par_Gen, Rule_Of_9 or Rules_Of, then calls Cli or Run_Program.
    // Expected texts carry markers, DIR, PROGRAM or USAGE, which are replaced by real paths or by
    // the usage text before comparing. Exit 0 means success, 1 a failing configuration or file,
    // and 2 a wrong command line. The update tests copy the tool beside an updater program and a
    // settings file, then read the job and each Updates.log.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    std::function<void()> in_child;
    // in_child stays empty unless a limit is given, and Run_Program receives it either way.
    if (file_limit >= 0)
        in_child = [file_limit] { Limit_File_Size(file_limit); };
    return Run_Program(QStringLiteral(FABRICOR_CLI), args, environment, in_child);
}

// One enabled uplink rule of 9 bytes from start byte 3, sent on command, with an empty downlink
// list. The Commands rows show that it conforms with Par_Gen(11) and fails the check with
// Par_Gen(10).
const QByteArray Rule_Of_9 =
    "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"3\" "
    "NumByte=\"9\" OnCMD=\"Y\" Time=\"45\"/></LoRaWAN_Uplink>"
    "<LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

// A parameter file with complete keys; an element of more comes before them and is the one read.
QByteArray Par_Gen(int payload, const QByteArray& more = {})
{
    // The size is written as a plain number, so Par_Gen(-1) and Par_Gen(300) give sizes the tool
    // must reject. The result is never null, unlike no_par, so Commands always writes it.
    return "<Par_Gen><LoRa_Payload_Size>" + QByteArray::number(payload) + "</LoRa_Payload_Size>" +
           more + Complete_Keys + "</Par_Gen>";
}

QByteArray Rules_Of(int num_byte)
{
    // One enabled timer rule of num_byte bytes from start byte 0, every 3600 s. Rules_Of(250)
    // conforms with a payload of 255, while Rules_Of(12) with Par_Gen(11) cannot be built, which
    // the fleet test relies on.
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"" +
           QByteArray::number(num_byte) +
           "\" OnTimer=\"Y\" Time=\"3600\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/>"
           "</LoRaWAN_Set_Access>";
}

} // namespace

class Test_Fabricor_Cli : public QObject {
    Q_OBJECT

private slots:
    void Commands_data();
    void Commands();
    void Dump_Refuses_A_Large_File_Before_Reading_It();
    void Build_Writes_What_The_Update_Step_Writes();
    void Warnings_Fail_Only_With_Strict_data();
    void Warnings_Fail_Only_With_Strict();
    void Hostile_Files_Are_Refused_data();
    void Hostile_Files_Are_Refused();
    void Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images_data();
    void Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images();
    void Dump_Tells_The_Fields_data();
    void Dump_Tells_The_Fields();
    void Budget_Matches_The_Window_data();
    void Budget_Matches_The_Window();
    void Output_Into_A_Full_Disk_Fails_data();
    void Output_Into_A_Full_Disk_Fails();
    void Update_data();
    void Update();
    void Update_With_A_Windows_Updater();
    void Fleet_Update_Tries_All_data();
    void Fleet_Update_Tries_All();
};

// An expected error that ends in a space is only a prefix, because the XML reader's own reason
// follows it on the same line.
void Test_Fabricor_Cli::Commands_data()
{
    QTest::addColumn<QStringList>("args"); // "DIR" stands for the configuration folder
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("err"); // the whole error output; "USAGE" stands for the usage

    const QString read_error = QStringLiteral("Error! The configuration files cannot be read: ");
    // no_par is a null QByteArray, so Commands writes no ParGen.xml for the rows that pass it.
    const QByteArray no_par;
    QTest::newRow("help") << QStringList{"--help"} << no_par << Rule_Of_9 << 0 << "";
    QTest::newRow("version") << QStringList{"--version"} << no_par << Rule_Of_9 << 0 << "";
    // A usage error prints one line naming the fault, then the whole usage text, and exits with 2.
    QTest::newRow("no command") << QStringList{} << no_par << Rule_Of_9 << 2
                                << "fabricor-cli: no command given\nUSAGE";
    QTest::newRow("unknown command") << QStringList{"flash", "DIR"} << no_par << Rule_Of_9 << 2
                                     << "fabricor-cli: unknown command: flash\nUSAGE";
    QTest::newRow("check without its folder")
        << QStringList{"check"} << no_par << Rule_Of_9 << 2
        << "fabricor-cli: check takes a configuration folder and --strict at most\nUSAGE";
    QTest::newRow("dump with two files")
        << QStringList{"dump", "a", "b"} << no_par << Rule_Of_9 << 2
        << "fabricor-cli: dump takes one argument, an image file\nUSAGE";
    QTest::newRow("version with an argument")
        << QStringList{"--version", "x"} << no_par << Rule_Of_9 << 2
        << "fabricor-cli: --version takes no argument\nUSAGE";
    // A folder that does not exist, and a file given as the folder, both exit with 1 and the same
    // message.
    QTest::newRow("check, no such folder")
        << QStringList{"check", "DIR/none"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: no configuration folder: DIR/none\n";
    QTest::newRow("build, no such folder")
        << QStringList{"build", "DIR/none"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: no configuration folder: DIR/none\n";
    QTest::newRow("check, a file for a folder")
        << QStringList{"check", "DIR/LoRaWAN_SetAccess.xml"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: no configuration folder: DIR/LoRaWAN_SetAccess.xml\n";
    // Payload 11 conforms with the 9-byte rule while 10 does not. A failing check exits 1 with
    // that single line.
    QTest::newRow("check, conforming")
        << QStringList{"check", "DIR"} << Par_Gen(11) << Rule_Of_9 << 0 << "";
    QTest::newRow("check, not conforming")
        << QStringList{"check", "DIR"} << Par_Gen(10) << Rule_Of_9 << 1
        << "Error in configuration, Num. Byte not conformed with Max Payload Size\n";
    QTest::newRow("check, parameter file not XML")
        << QStringList{"check", "DIR"} << QByteArray("<Par_Gen>") << Rule_Of_9 << 1
        << read_error + "DIR/ParGen.xml: ";
    // What build would refuse, check refuses too.
    QTest::newRow("check, key too long")
        << QStringList{"check", "DIR"}
        << Par_Gen(11, "<LoRa_JoinEUI>12345678901234567</LoRa_JoinEUI>") << Rule_Of_9 << 1
        << read_error + "DIR/ParGen.xml: LoRa_JoinEUI is longer than 16 hexadecimal digits\n";
    QTest::newRow("check, rules without their downlink list")
        << QStringList{"check", "DIR"} << Par_Gen(11)
        << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>") << 1
        << read_error + "DIR/LoRaWAN_SetAccess.xml: no LoRaWAN_Downlink list\n";
    // 257 enabled one-byte rules, one more than the 256 the check accepts. The budget row below
    // reuses them.
    QByteArray many;
    for (int k = 0; k < 257; ++k)
        many += "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"1\"/>";
    QTest::newRow("check, 257 enabled rules")
        << QStringList{"check", "DIR"} << Par_Gen(11)
        << "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + many +
               "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"
        << 1
        << read_error + "DIR/LoRaWAN_SetAccess.xml: LoRaWAN_Uplink enables more than 256 rules\n";
    QTest::newRow("build, not conforming")
        << QStringList{"build", "DIR"} << Par_Gen(10) << Rule_Of_9 << 1
        << "Error in configuration, Num. Byte not conformed with Max Payload Size\n";
    // The payload byte of the image holds no more than 255: a larger size is no size to build.
    const QString too_large = QStringLiteral("Error in configuration, Max Payload Size "
                                             "(LoRa_Payload_Size) %1: the device image holds 0 to "
                                             "255 bytes\n");
    // The message formats the size it was given. 300 and 256 above the limit and -1 below it all
    // fail, while 255 passes even with --strict.
    QTest::newRow("check, payload size over 255")
        << QStringList{"check", "DIR"} << Par_Gen(300) << Rules_Of(250) << 1 << too_large.arg(300);
    QTest::newRow("build, payload size over 255, strict")
        << QStringList{"build", "DIR", "--strict"} << Par_Gen(256) << Rules_Of(9) << 1
        << too_large.arg(256);
    QTest::newRow("check, negative payload size")
        << QStringList{"check", "DIR"} << Par_Gen(-1) << Rule_Of_9 << 1 << too_large.arg(-1);
    QTest::newRow("check, payload size 255")
        << QStringList{"check", "DIR", "--strict"} << Par_Gen(255) << Rules_Of(250) << 0 << "";
    // Giving --strict twice, or giving check the --json of budget, is a usage error.
    QTest::newRow("check with --strict twice")
        << QStringList{"check", "DIR", "--strict", "--strict"} << Par_Gen(11) << Rule_Of_9 << 2
        << "fabricor-cli: check takes a configuration folder and --strict at most\nUSAGE";
    QTest::newRow("build, key too long")
        << QStringList{"build", "DIR"}
        << Par_Gen(11, "<LoRa_JoinEUI>12345678901234567</LoRa_JoinEUI>") << Rule_Of_9 << 1
        << read_error + "DIR/ParGen.xml: LoRa_JoinEUI is longer than 16 hexadecimal digits\n";
    QTest::newRow("budget without its folder")
        << QStringList{"budget"} << no_par << Rule_Of_9 << 2
        << "fabricor-cli: budget takes a configuration folder and --json at most\nUSAGE";
    QTest::newRow("budget with another option")
        << QStringList{"budget", "DIR", "--xml"} << no_par << Rule_Of_9 << 2
        << "fabricor-cli: budget takes a configuration folder and --json at most\nUSAGE";
    QTest::newRow("check with --json")
        << QStringList{"check", "DIR", "--json"} << Par_Gen(11) << Rule_Of_9 << 2
        << "fabricor-cli: check takes a configuration folder and --strict at most\nUSAGE";
    QTest::newRow("budget, no such folder")
        << QStringList{"budget", "DIR/none", "--json"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: no configuration folder: DIR/none\n";
    // Without ParGen.xml, budget reports the system's text for ENOENT, as qt_error_string gives
    // it.
    QTest::newRow("budget, no parameter file")
        << QStringList{"budget", "DIR"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: DIR/ParGen.xml: " + qt_error_string(ENOENT) + "\n";
    QTest::newRow("budget, parameter file not XML")
        << QStringList{"budget", "DIR", "--json"} << QByteArray("<Par_Gen>") << Rule_Of_9 << 1
        << "fabricor-cli: DIR/ParGen.xml: ";
    QTest::newRow("budget, rules without their uplink list")
        << QStringList{"budget", "DIR"} << Par_Gen(11)
        << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>") << 1
        << "fabricor-cli: DIR/LoRaWAN_SetAccess.xml: no LoRaWAN_Uplink list\n";
    // Findings inform: a data rate that is not the band's leaves no figures, and exit 0.
    QTest::newRow("budget, findings keep exit 0")
        << QStringList{"budget", "DIR", "--json"} << Par_Gen(11) << Rule_Of_9 << 0 << "";
    // With 257 rules budget still exits 0. It names on the error output the count of rules it
    // leaves out, and that count is compared exactly.
    QTest::newRow("budget, more rules than the table holds")
        << QStringList{"budget", "DIR"} << Par_Gen(11, "<LoRa_FPort>Variable</LoRa_FPort>")
        << "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + many +
               "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>"
        << 0
        << "fabricor-cli: rules beyond the capacity of the tables are left out, as in the rules "
           "editor: 34\n";
    QTest::newRow("dump, missing file")
        << QStringList{"dump", "DIR/bin/bank1.bin"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: DIR/bin/bank1.bin: " + qt_error_string(ENOENT) + "\n";
    // An empty file name fails as a missing file, so the message has nothing between the prefix
    // and the colon.
    QTest::newRow("dump, empty name") << QStringList{"dump", ""} << no_par << Rule_Of_9 << 1
                                      << "fabricor-cli: : " + qt_error_string(ENOENT) + "\n";
    QTest::newRow("dump, a folder") << QStringList{"dump", "DIR"} << no_par << Rule_Of_9 << 1
                                    << "fabricor-cli: DIR: not a regular file\n";
    // /dev/zero exists but is not a regular file, so dump must refuse it by its type. Reading it
    // would never reach the end of the file.
    QTest::newRow("dump, a device") << QStringList{"dump", "/dev/zero"} << no_par << Rule_Of_9 << 1
                                    << "fabricor-cli: /dev/zero: not a regular file\n";
    // Any size other than 2048 or 8192 bytes is no image. The message names the size, here the
    // length of Rule_Of_9.
    QTest::newRow("dump, not an image")
        << QStringList{"dump", "DIR/LoRaWAN_SetAccess.xml"} << no_par << Rule_Of_9 << 1
        << "fabricor-cli: DIR/LoRaWAN_SetAccess.xml: " + QString::number(Rule_Of_9.size()) +
               " bytes: neither a parameter image (2048 bytes) nor a LoRaWAN image (8192 bytes)\n";
}

void Test_Fabricor_Cli::Commands()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, par_gen);
    QFETCH(QByteArray, rules);
    QFETCH(int, exit);
    QFETCH(QString, err);
    Temp_Program fx;
    const QString dir = fx.Path("Conf");
    // The rules file is written in every row, so only ParGen.xml may be missing.
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", rules);
    if (!par_gen.isNull())
        fx.Write_File("Conf/ParGen.xml", par_gen);
    // args and err both get the real folder. USAGE is replaced by the standard output of a
    // separate --help run, so a usage error must print exactly that text on the error output after
    // its line.
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    err.replace(QStringLiteral("DIR"), dir);
    err.replace(QStringLiteral("USAGE"), Cli({"--help"}).Out);
    const Run_Result r = Cli(args);
    QVERIFY2(r.Exit == exit, qPrintable(QString::number(r.Exit) + ": " + r.Err));
    if (err.endsWith(u' ')) // a reason from the XML reader follows
        QVERIFY2(r.Err.startsWith(err) && r.Err.count(u'\n') == 1, qPrintable(r.Err));
    else
        QCOMPARE(r.Err, err);
    // A failing command must not leave a bank1.bin behind.
    if (exit != 0)
        QVERIFY(!QFile::exists(dir + "/bin/bank1.bin"));
    // The help must name each command's form and the meaning of each exit code.
    if (args == QStringList{"--help"})
        for (const char* line :
             {"  check DIR", "  build DIR", "  budget DIR [--json]", "  dump FILE", "  --version",
              "  update DIR [--address A.B.C.D] [--option firmware|configuration|both] "
              "[--read-back]",
              "  0  all is well.", "  1  the configuration or the file fails",
              "  2  the command line is wrong"})
            QVERIFY2(r.Out.contains(QLatin1String(line)), line);
    // --version prints the tool name and Software_Version on one line.
    if (args == QStringList{"--version"})
        QCOMPARE(r.Out, "fabricor-cli " + Software_Version + u'\n');
    // Both budget rows with exit 0 have a parameter file without a data rate, so the report must
    // carry the unknown_data_rate finding.
    if (args.value(0) == QLatin1String("budget") && exit == 0)
        QVERIFY2(r.Out.contains(QLatin1String("unknown_data_rate")), qPrintable(r.Out));
    // A conforming check prints one line with the folder and writes no image.
    if (args.value(0) == QLatin1String("check") && exit == 0) {
        QCOMPARE(r.Out, dir + ": the rules conform to the maximum payload size and the images "
                              "can be built\n");
        QVERIFY(!QFile::exists(dir + "/bin/bank1.bin")); // check writes nothing
    }
}

void Test_Fabricor_Cli::Dump_Refuses_A_Large_File_Before_Reading_It()
{
    Temp_Program fx;
    QFile big(fx.Path("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(200LL * 1024 * 1024)); // sparse: takes no room on the disk
    big.close();
    // The file is 200 MiB, that is 209715200 bytes. dump must refuse it from its size alone, so
    // the message gives that size and the standard output stays empty.
    const Run_Result r = Cli({"dump", big.fileName()});
    QCOMPARE(r.Exit, 1);
    QCOMPARE(r.Err, "fabricor-cli: " + big.fileName() +
                        ": 209715200 bytes: neither a parameter image (2048 bytes) nor a LoRaWAN "
                        "image (8192 bytes)\n");
    QVERIFY(r.Out.isEmpty());
}

void Test_Fabricor_Cli::Build_Writes_What_The_Update_Step_Writes()
{
    Temp_Program fx;
    fx.Write_File("Conf/ParGen.xml", Par_Gen(11, "<Ethernet_IP4>77</Ethernet_IP4>"));
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    // build prints the two image paths, bank1 then bank2, one per line.
    const Run_Result r = Cli({"build", fx.Path("Conf")});
    QVERIFY2(r.Exit == 0, qPrintable(r.Err));
    QCOMPARE(r.Out, fx.Path("Conf/bin/bank1.bin") + u'\n' + fx.Path("Conf/bin/bank2.bin") + u'\n');

    Bin_Images expected;
    // Build_Bin_Images, run in this process on the same parameter file, rules file and output
    // folder, gives the bytes the tool must have written.
    QVERIFY(Build_Bin_Images(
        {fx.Path("Conf/ParGen.xml"), fx.Path("Conf/LoRaWAN_SetAccess.xml"), fx.Path("Conf/bin")},
        expected));
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank1.bin")), expected.Bank1_Output);
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank2.bin")), expected.Bank2_Output);
}

// What the update step asks about is a warning line on the error output: check and build go on,
// and fail only with --strict (build then writes nothing).
void Test_Fabricor_Cli::Warnings_Fail_Only_With_Strict_data()
{
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<QByteArray>("rules");
    // An empty list means no warning at all, so every run of check and build must exit 0 and print
    // nothing on the error output.
    QTest::addColumn<QStringList>("warnings"); // what the warning lines hold, in order; "KEYS":
                                               // one line per key the window asks about

    QTest::newRow("nothing to warn about") << Par_Gen(11) << Rule_Of_9 << QStringList();
    QTest::newRow("keys of personalisation missing")
        << QByteArray("<Par_Gen><LoRa_Payload_Size>11</LoRa_Payload_Size>"
                      "<LoRa_Device_Address>12AB</LoRa_Device_Address></Par_Gen>")
        << Rule_Of_9 << QStringList{"KEYS"};
    // The folder exists but holds neither file. The key warnings still appear, because the image's
    // keys are empty.
    QTest::newRow("no parameter file: the image's keys are empty")
        << QByteArray() << QByteArray() << QStringList{"KEYS"};
    const QByteArray us915 = "<LoRa_RF_Band>US915</LoRa_RF_Band><LoRa_DataRate>";
    // On US915 a rule sent at data rate 8 gets this line. A payload of 51 against the band's 53
    // gets the next row's line, and 53 gets none.
    QTest::newRow("uplink on a downlink-only data rate")
        << Par_Gen(33, us915 + "8  -\tLoRa: SF12/500kHz 980 [bit/s]</LoRa_DataRate>") << Rules_Of(9)
        << QStringList{"Error: Rule 0: Data rates 8 to 13 of this band are for downlinks only: no "
                       "uplink is sent with them. Data rate: 8"};
    QTest::newRow("payload size other than the band's")
        << Par_Gen(51, us915 + "1  -\tLoRa: SF9/125kHz 1760 [bit/s]</LoRa_DataRate>") << Rules_Of(9)
        << QStringList{
               "Max Payload Size (LoRa_Payload_Size) 51 differs from the 53 bytes of the RF "
               "band for the data rate"};
    QTest::newRow("payload size of the band's data rate")
        << Par_Gen(53, us915 + "1  -\tLoRa: SF9/125kHz 1760 [bit/s]</LoRa_DataRate>") << Rules_Of(9)
        << QStringList();
}

void Test_Fabricor_Cli::Warnings_Fail_Only_With_Strict()
{
    QFETCH(QByteArray, par_gen);
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, warnings);
    Temp_Program fx;
    const QString dir = fx.Path("Conf");
    // mkpath makes the folder even in the row where neither file is written.
    QVERIFY(QDir().mkpath(dir));
    if (!par_gen.isNull())
        fx.Write_File("Conf/ParGen.xml", par_gen);
    if (!rules.isNull())
        fx.Write_File("Conf/LoRaWAN_SetAccess.xml", rules);
    QStringList expected;
    // Literal warnings are kept as they are. KEYS expands into one line for each key Key_Warnings
    // names, in its order, worded by Key_Warning_Text with the default texts.
    for (const QString& warning : warnings) {
        if (warning != QLatin1String("KEYS")) {
            expected << warning;
            continue;
        }
        // One line a key, as the parameter window's key question names them.
        Text_Table texts;
        texts.Fill_Default_Texts();
        // The same ParGen.xml the tool reads is read here, even when it is absent, so the expected
        // key lines match the tool's. QVERIFY requires at least one such line.
        const Par_Gen_Read read = Read_Par_Gen(dir + "/ParGen.xml");
        const QList<Key_Warning> keys = Key_Warnings(read.Fields);
        QVERIFY(!keys.isEmpty());
        for (const Key_Warning& key : keys)
            expected << Key_Warning_Text(texts, read.Fields, key);
    }
    QString err;
    for (const QString& line : expected)
        err += "fabricor-cli: warning: " + line + u'\n';

    // Each command runs with and without --strict on the same folder. bin is removed first, so the
    // presence of bank2.bin tells about this run alone.
    for (const char* command : {"check", "build"}) {
        for (const bool strict : {false, true}) {
            QDir(dir + "/bin").removeRecursively();
            QStringList args{QLatin1String(command), dir};
            if (strict)
                args << QStringLiteral("--strict");
            const Run_Result r = Cli(args);
            // Only --strict together with at least one warning gives exit 1. The error output is
            // the same warning lines in all four runs, and build writes its images only when it
            // exits 0.
            const int exit = strict && !expected.isEmpty() ? 1 : 0;
            QVERIFY2(r.Exit == exit, qPrintable(args.join(u' ') + ": " + r.Err));
            QCOMPARE(r.Err, err);
            QCOMPARE(QFile::exists(dir + "/bin/bank2.bin"),
                     exit == 0 && command == QLatin1String("build"));
        }
    }
}

// The tool reads as the configurator does: no link, FIFO or device is read, with the reason.
// A folder named on the command line may itself be a link: that is the user's choice.
void Test_Fabricor_Cli::Hostile_Files_Are_Refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("par_gen"); // "zero": link to /dev/zero, "fifo", "file"
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("err"); // "DIR" stands for the configuration folder
    const QString read_error = QStringLiteral("Error! The configuration files cannot be read: ");
    // A parameter file that is a link to /dev/zero is refused as a symbolic link, before its
    // target is read.
    QTest::newRow("check, parameter file links to /dev/zero")
        << QStringList{"check", "DIR"} << "zero" << 1
        << read_error + "DIR/ParGen.xml: a symbolic link\n";
    // A FIFO is refused as not a regular file. Opening it for reading would wait for a writer that
    // never comes.
    QTest::newRow("build, parameter file is a FIFO")
        << QStringList{"build", "DIR"} << "fifo" << 1
        << read_error + "DIR/ParGen.xml: not a regular file\n";
    QTest::newRow("dump of a device") << QStringList{"dump", "/dev/zero"} << "file" << 1
                                      << "fabricor-cli: /dev/zero: not a regular file\n";
    // LINK is a symbolic link to the configuration folder. A build through it succeeds and writes
    // the images into the folder it points to.
    QTest::newRow("build through a folder named as a link")
        << QStringList{"build", "LINK"} << "file" << 0 << "";
}

void Test_Fabricor_Cli::Hostile_Files_Are_Refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, par_gen);
    QFETCH(int, exit);
    QFETCH(QString, err);
    Temp_Program fx;
    const QString dir = fx.Path("Conf");
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    const QString par = dir + "/ParGen.xml";
    if (par_gen == QLatin1String("zero"))
        QVERIFY(QFile::link("/dev/zero", par));
    else if (par_gen == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(par).constData(), 0600), 0);
    else
        fx.Write_File("Conf/ParGen.xml", Par_Gen(11));
    // The link to the folder is made in every row, even where no argument names it.
    QVERIFY(QFile::link(dir, fx.Path("Link")));
    args.replaceInStrings(QStringLiteral("LINK"), fx.Path("Link"));
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    const Run_Result r = Cli(args);
    QVERIFY2(r.Exit == exit, qPrintable(QString::number(r.Exit) + ": " + r.Err));
    QCOMPARE(r.Err, QString(err).replace(QStringLiteral("DIR"), dir));
    // Only a successful build leaves bank1.bin in the real folder.
    QCOMPARE(QFile::exists(dir + "/bin/bank1.bin"), exit == 0 && args[0] == QLatin1String("build"));
}

void Test_Fabricor_Cli::Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("failing"); // the image the message names
    // Limits 0 and 1000 lie below the 2048 bytes of bank1.bin, so its write fails. 4096 lets
    // bank1.bin's 2048 bytes through and stops bank2.bin's 8192.
    QTest::newRow("first byte") << qint64(0) << "bank1.bin";
    QTest::newRow("middle of the parameter image") << qint64(1000) << "bank1.bin";
    QTest::newRow("middle of the rules image") << qint64(4096) << "bank2.bin";
}

void Test_Fabricor_Cli::Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images()
{
    QFETCH(qint64, limit);
    QFETCH(QString, failing);
    Temp_Program fx;
    fx.Write_File("Conf/ParGen.xml", Par_Gen(11));
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    // A first build leaves images whose bytes must survive the failing build.
    QCOMPARE(Cli({"build", fx.Path("Conf")}).Exit, 0);
    const QByteArray bank1 = Read_File(fx.Path("Conf/bin/bank1.bin"));
    const QByteArray bank2 = Read_File(fx.Path("Conf/bin/bank2.bin"));

    // Both images change with the new parameters, yet neither is replaced.
    fx.Write_File("Conf/ParGen.xml",
                  Par_Gen(11, "<LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI>"
                              "<MODBUS_SLAVE_IDDEVICE>17</MODBUS_SLAVE_IDDEVICE>"));
    const Run_Result r = Cli({"build", fx.Path("Conf")}, limit);
    QCOMPARE(r.Exit, 1);
    // The message names the image whose write failed, followed by the reason that
    // File_Too_Large_Reason gives.
    QCOMPARE(r.Err, "Error! The device images cannot be written: " +
                        fx.Path("Conf/bin/" + failing) + ": " + File_Too_Large_Reason() + "\n");
    QVERIFY(r.Out.isEmpty());
    // Both images must keep their old bytes, even in the 4096 row where bank1.bin's new bytes fit
    // in full.
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank1.bin")), bank1);
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank2.bin")), bank2);
    // The listing includes hidden files, so no partial or temporary file may remain beside the two
    // images.
    QCOMPARE(QDir(fx.Path("Conf/bin")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"bank1.bin", "bank2.bin"}));
}

void Test_Fabricor_Cli::Dump_Tells_The_Fields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("corrupt_at"); // -1: as built
    QTest::addColumn<int>("exit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("err");

    QTest::newRow("parameter image")
        << "bank1.bin" << -1 << 0
        << QStringList{"IP address:                  192.168.0.77",
                       "Gateway:                     none (255.255.255.255)",
                       "Serial slot 1:               19200 bit/s, even parity, 2 stop bits, 8 "
                       "data bits",
                       "Serial slot 6:               19200 bit/s, no parity, stop-bit code 1, 8 "
                       "data bits",
                       "Rules image address:         0x80000",
                       "Checksum:                    4521 (valid)"}
        << "";
    // Adding one to the byte at 0x100 makes the bytes add up to 4522 against the stored 4521, so
    // dump exits 1.
    QTest::newRow("parameter image with a changed byte")
        << "bank1.bin" << 0x100 << 1
        << QStringList{"Checksum:                    4521 (INVALID: the bytes add up to 4522)"}
        << "the checksum of the parameter image does not hold";
    QTest::newRow("LoRaWAN image")
        << "bank2.bin" << -1 << 0
        << QStringList{"RF band:                     5 (EU868)",
                       "Data rate:                   5 (LoRa, spreading factor 7, bandwidth 125 "
                       "kHz, 5470 bit/s)",
                       "Maximum payload:             11 bytes",
                       "Uplink table:                0x80400, 1 used",
                       "    1: start byte 3, 9 bytes, port 2, on command, period 45 s",
                       "Downlink table:              0x81000, 0 used"}
        << "";
    // Adding one to the byte at 0x51 turns the uplink count of 1 into 257, which is above the 256
    // the tables hold.
    QTest::newRow("LoRaWAN image with an uplink count above the table")
        << "bank2.bin" << 0x51 << 1
        << QStringList{"Uplink table:                0x80400, 257 used",
                       "Counts above 256 do not fit the tables."}
        << "the rule counts do not fit the tables";
}

void Test_Fabricor_Cli::Dump_Tells_The_Fields()
{
    QFETCH(QString, file);
    QFETCH(int, corrupt_at);
    QFETCH(int, exit);
    QFETCH(QStringList, lines);
    QFETCH(QString, err);
    Temp_Program fx;
    // These fields set the values that the expected dump lines report: address, serial settings,
    // band and data rate.
    fx.Write_File("Conf/ParGen.xml",
                  Par_Gen(11, "<Ethernet_IP4>77</Ethernet_IP4><MODBUS_SLAVE_BAUDRATE>4"
                              "</MODBUS_SLAVE_BAUDRATE><MODBUS_SLAVE_PARITY>2</MODBUS_SLAVE_PARITY>"
                              "<MODBUS_SLAVE_STOPBITS>1</MODBUS_SLAVE_STOPBITS>"
                              "<LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_DataRate>5 -\tLoRa: "
                              "SF7/125kHz 5470 [bit/s]</LoRa_DataRate>"));
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    QCOMPARE(Cli({"build", fx.Path("Conf")}).Exit, 0);
    const QString path = fx.Path("Conf/bin/" + file);
    // One byte of the built image is raised by one and written back, to make exactly one change.
    if (corrupt_at >= 0) {
        QByteArray bytes = Read_File(path);
        bytes[corrupt_at] = static_cast<char>(bytes[corrupt_at] + 1);
        fx.Write_File("Conf/bin/" + file, bytes);
    }
    const Run_Result r = Cli({"dump", path});
    QCOMPARE(r.Exit, exit);
    // The error output is empty when err is; otherwise it is one line naming the file.
    QCOMPARE(r.Err, err.isEmpty() ? QString() : "fabricor-cli: " + path + ": " + err + '\n');
    const QStringList out = r.Out.split(u'\n');
    // Lines are looked up in the split output, so neither their order nor any other line is
    // checked.
    for (const QString& line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + "\n---\n" + r.Out));
}

// The rules editor opened on a configuration and the tool run on its folder give the same budget:
// the figures and details the window shows are those of the JSON report, the plain report is the
// window's budget put in words.
void Test_Fabricor_Cli::Budget_Matches_The_Window_data()
{
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<QString>("totals_text");
    QTest::addColumn<QStringList>("rule_findings"); // of each rule, keys joined by ","
    QTest::addColumn<QStringList>("findings");
    // A timer rule, a disabled one, an event rule, one over the duty cycle, a byte count that is
    // no number, then a blank Start Byte that ends the list before the last rule.
    QTest::newRow("EU868 SF12 fixed, confirmed, public network")
        << QByteArray("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_Network_Type>Public"
                      "</LoRa_Network_Type><LoRa_Adaptive_DataRate>0</LoRa_Adaptive_DataRate>"
                      "<LoRa_DataRate>0 -\tLoRa: SF12/125kHz 250 [bit/s]</LoRa_DataRate>"
                      "<LoRa_Transmission_Type>Confirmed</LoRa_Transmission_Type>"
                      "<LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
                      "</Par_Gen>")
        << QStringLiteral("Total per day: %1 frames, %2 s on air (fair use: 30 s)")
        << QStringList{"", "", "duty_cycle", "", "over_payload"}
        << QStringList{"duty_cycle_hourly", "fixed_sf_fair_use", "fair_use", "confirmed_downlinks"};
    // AS923 with adaptive data rate. The first, third and fifth rules get adr_lowest_rate, and the
    // totals text has no fair-use part.
    QTest::newRow("AS923 data rate 6 with adaptive data rate, private network")
        << QByteArray("<Par_Gen><LoRa_RF_Band>AS923</LoRa_RF_Band><LoRa_Network_Type>Private"
                      "</LoRa_Network_Type><LoRa_Adaptive_DataRate>1</LoRa_Adaptive_DataRate>"
                      "<LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>"
                      "<LoRa_Transmission_Type>Unconfirmed</LoRa_Transmission_Type>"
                      "<LoRa_Payload_Size>230</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
                      "</Par_Gen>")
        << QStringLiteral("Total per day: %1 frames, %2 s on air")
        << QStringList{"adr_lowest_rate", "", "adr_lowest_rate", "", "adr_lowest_rate"}
        << QStringList{"not_default_channel", "adaptive_data_rate"};
}

void Test_Fabricor_Cli::Budget_Matches_The_Window()
{
    QFETCH(QByteArray, par_gen);
    QFETCH(QString, totals_text);
    QFETCH(QStringList, rule_findings);
    QFETCH(QStringList, findings);
    Temp_Program fx;
    // The configuration named Plant is made active. The tool gets the folder of its parameter
    // file, so the window and the tool read the same two files, which are written next.
    fx.Make_Active_Configuration(QStringLiteral("Plant"));
    const QString dir = QFileInfo(fx.State->Files.Par_Gen).path();
    fx.Write_File("PROJECTS/Plant/ParGen.xml", par_gen);
    // Eight rows, but the blank StartByte ends the list before the last row. Five rules reach the
    // budget, matching the five entries of rule_findings.
    fx.Write_File("PROJECTS/Plant/LoRaWAN_SetAccess.xml",
                  "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                  "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"10\" OnTimer=\"Y\" Time=\"900\"/>"
                  "<row Enable=\"N\" StartByte=\"10\" NumByte=\"4\" OnTimer=\"Y\" Time=\"30\"/>"
                  "<row Enable=\"Y\" StartByte=\"20\" NumByte=\"4\" OnChange=\"Y\"/>"
                  "<row Enable=\" Y\" StartByte=\"30\" NumByte=\"49\" OnTimer=\"Y\" Time=\"30\"/>"
                  "<row StartByte=\"90\" NumByte=\"x\" OnTimer=\"Y\" Time=\"60\"/>"
                  "<row Enable=\"Y\" StartByte=\"99\" NumByte=\"50\" OnTimer=\"Y\" Time=\"60\"/>"
                  "<row Enable=\"Y\" StartByte=\"\" NumByte=\"1\"/>"
                  "<row Enable=\"Y\" StartByte=\"100\" NumByte=\"1\" OnTimer=\"Y\" Time=\"30\"/>"
                  "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");

    TFLoRa_Set_Access window(*fx.State, *fx.State, *fx.State, fx.Edge);
    window.show();
    const auto* view = window.findChild<Rules_Budget_View*>(QStringLiteral("P_Rules_Budget"));
    const auto* table = window.findChild<QTableView*>(QStringLiteral("ACG_Budget"));
    const auto* radio = window.findChild<QLabel*>(QStringLiteral("L_Budget_Radio"));
    const auto* totals = window.findChild<QLabel*>(QStringLiteral("L_Budget_Totals"));
    // All four widgets must be found by their object names before anything is compared.
    QVERIFY(view && table && radio && totals);

    const Run_Result r = Cli({"budget", dir, "--json"});
    QCOMPARE(r.Exit, 0);
    QCOMPARE(r.Err, QString());
    const QJsonObject json = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    // A null JSON value gives an empty cell, and a number goes through Budget_Figure, so figures
    // compare as text.
    const auto figure = [](const QJsonValue& v) {
        return v.isNull() ? QString() : Budget_Figure(v.toDouble());
    };
    const auto keys = [](const QList<Budget_Finding>& findings) {
        QJsonArray out;
        for (const Budget_Finding& f : findings)
            out.append(Budget_Finding_Key(f.Kind));
        return out;
    };

    // The radio label is rebuilt from the JSON band, data rate, spreading factor and bandwidth.
    QCOMPARE(radio->text(), QStringLiteral("%1  Data rate %2  SF%3/%4 kHz")
                                .arg(json["band"].toString())
                                .arg(json["data_rate"].toInt())
                                .arg(json["spreading_factor"].toInt())
                                .arg(json["bandwidth_khz"].toInt()));
    const QJsonArray rules = json["rules"].toArray();
    QCOMPARE(rules.size(), rule_findings.size());
    QCOMPARE(table->model()->rowCount(), rules.size());
    // Each table row must match the JSON rule at the same index, figure by figure.
    for (int i = 0; i < rules.size(); ++i) {
        const QJsonObject rule = rules[i].toObject();
        const auto cell = [table, i](int column, int role = Qt::DisplayRole) {
            return table->model()->index(i, column).data(role).toString();
        };
        QCOMPARE(cell(Budget_Col::N), QString::number(rule["rule"].toInt()));
        QCOMPARE(cell(Budget_Col::Time_On_Air), figure(rule["time_on_air_ms"]));
        // A rule without period_s shows "on event" if it is rule 2, and an empty cell otherwise.
        // Any other period is a formatted figure.
        QCOMPARE(cell(Budget_Col::Period), rule["period_s"].isNull()
                                               ? (cell(Budget_Col::N) == "2" ? "on event" : "")
                                               : figure(rule["period_s"]));
        QCOMPARE(cell(Budget_Col::Airtime_Per_Day), figure(rule["airtime_per_day_s"]));
        // Findings are compared three ways: the window's budget, the JSON, and the row's expected
        // keys.
        QCOMPARE(keys(view->Budget().Rules[i].Findings), rule["findings"].toArray());
        QCOMPARE(QJsonArray::fromStringList(rule_findings[i].split(u',', Qt::SkipEmptyParts)),
                 rule["findings"].toArray());
        // The details beside the figures: MAC answers and one retry per confirmed frame.
        const QString with_fopts = figure(rule["time_on_air_with_fopts_ms"]);
        // The tooltip is empty exactly when the JSON has no figure, and otherwise contains that
        // figure.
        QCOMPARE(cell(Budget_Col::Time_On_Air, Qt::ToolTipRole).isEmpty(), with_fopts.isEmpty());
        QVERIFY(cell(Budget_Col::Time_On_Air, Qt::ToolTipRole).contains(with_fopts));
        const QString with_retry = figure(rule["airtime_per_day_with_retry_s"]);
        QCOMPARE(cell(Budget_Col::Airtime_Per_Day, Qt::ToolTipRole).isEmpty(),
                 with_retry.isEmpty());
        QVERIFY(cell(Budget_Col::Airtime_Per_Day, Qt::ToolTipRole).contains(with_retry));
    }
    const QJsonObject total = json["totals"].toObject();
    // The totals label fills the row's text with the frames and airtime per day, and its tooltip
    // must hold the total with retries.
    QCOMPARE(totals->text(),
             totals_text.arg(figure(total["frames_per_day"]), figure(total["airtime_per_day_s"])));
    QVERIFY(totals->toolTip().contains(figure(total["airtime_per_day_with_retry_s"])));
    QCOMPARE(keys(view->Budget().Findings), json["findings"].toArray());
    QCOMPARE(json["findings"].toArray(), QJsonArray::fromStringList(findings));

    // The plain report is the window's budget in words.
    const Run_Result plain = Cli({"budget", dir});
    QCOMPARE(plain.Exit, 0);
    QCOMPARE(plain.Out, Budget_Text(view->Budget()));
}

void Test_Fabricor_Cli::Update_data()
{
    QTest::addColumn<QStringList>("options"); // after the configuration folder
    QTest::addColumn<QByteArray>("updater_exit");
    QTest::addColumn<bool>("updater"); // the stand-in is where the updater belongs
    QTest::addColumn<int>("exit");
    // The whole error output ("PROGRAM" stands for the program folder); for a wrong command line,
    // the line before the usage.
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("job"); // the job's address, then each operation's file and
                                          // read-back flag; empty: no job

    const QString bank1 = QStringLiteral("PROGRAM/PROJECTS/Plant/bin/bank1.bin");
    const QString bank2 = QStringLiteral("PROGRAM/PROJECTS/Plant/bin/bank2.bin");
    const QString firmware = QStringLiteral("PROGRAM/MASTER/SimX4410.sim");
    // With no options the address remembered in Fabricor.xml is used, and the firmware and both
    // banks go without read-back.
    QTest::newRow("the remembered address, both")
        << QStringList{} << QByteArray("0") << true << 0 << ""
        << QStringList{"127.0.0.1", firmware + " 0", bank1 + " 0", bank2 + " 0"};
    // The address with leading zeros reaches the job as 127.0.0.1. --option firmware gives the
    // firmware operation alone, with read-back set to 1.
    QTest::newRow("firmware to an address named, read back")
        << QStringList{"--option", "firmware", "--read-back", "--address", "127.000.0.01"}
        << QByteArray("0") << true << 0 << "" << QStringList{"127.0.0.1", firmware + " 1"};
    // The updater's exit code 3 makes the command exit 1, after the job with both banks was
    // written.
    QTest::newRow("the updater ends with exit code 3")
        << QStringList{"--option", "configuration"} << QByteArray("3") << true << 1
        << "fabricor-cli: 127.0.0.1: Updater ended with exit code 3\n"
        << QStringList{"127.0.0.1", bank1 + " 0", bank2 + " 0"};
    // Without the updater program the job is still written. The start fails with the system's
    // reason on its own line, and the command exits 1.
    QTest::newRow("no updater")
        << QStringList{} << QByteArray("0") << false << 1
        << "fabricor-cli: 127.0.0.1: Error!!! The updater cannot be started: "
           "PROGRAM/Ethernet_Update.exe\nNo such file or directory\n"
        << QStringList{"127.0.0.1", firmware + " 0", bank1 + " 0", bank2 + " 0"};
    // A wrong update command line gives this line followed by the usage. No job and no history
    // entry follow.
    const auto usage = [](const char* what) {
        return QStringLiteral("fabricor-cli: update: ") + QLatin1String(what) + u'\n';
    };
    QTest::newRow("unknown option value")
        << QStringList{"--option", "flash"} << QByteArray("0") << true << 2
        << usage("--option takes firmware, configuration or both: flash") << QStringList{};
    QTest::newRow("not an address")
        << QStringList{"--address", "127.0.0.256"} << QByteArray("0") << true << 2
        << usage("--address takes an IPv4 address A.B.C.D: 127.0.0.256") << QStringList{};
    QTest::newRow("address without its value")
        << QStringList{"--address"} << QByteArray("0") << true << 2
        << usage("--address takes a value") << QStringList{};
    QTest::newRow("an option twice")
        << QStringList{"--read-back", "--read-back"} << QByteArray("0") << true << 2
        << usage("unknown or repeated option: --read-back") << QStringList{};
}

// The tool in a program folder of its own, with the stand-in updater beside it and the device on
// loopback, answering with the system's echo.
void Test_Fabricor_Cli::Update()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, updater_exit);
    QFETCH(bool, updater);
    QFETCH(int, exit);
    QFETCH(QString, err);
    QFETCH(QStringList, job);
    Temp_Program fx;
    // The tool is copied into its own program folder with MASTER, the updater when the row wants
    // it, and Fabricor.xml, which holds the address used when no --address is given.
    const QString program = fx.Path("Program");
    const QString tool = program + "/fabricor-cli";
    QVERIFY(QDir().mkpath(program + "/MASTER"));
    QVERIFY(QFile::copy(QStringLiteral(FABRICOR_CLI), tool));
    if (updater)
        QVERIFY(QFile::copy(QStringLiteral(STAND_IN_UPDATER), program + "/Ethernet_Update.exe"));
    Program_Settings settings;
    settings.Device_IP_Address = QStringLiteral("127.0.0.1");
    QVERIFY(Write_Settings(program + "/Fabricor.xml", settings));
    fx.Write_File("Program/PROJECTS/Plant/ParGen.xml", Par_Gen(11));
    fx.Write_File("Program/PROJECTS/Plant/LoRaWAN_SetAccess.xml", Rule_Of_9);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These two variables reach the updater program: the file it records into, and the exit code
    // the row expects it to end with.
    environment.insert(QStringLiteral("FAB_STAND_IN_RECORD"), program + "/record.txt");
    environment.insert(QStringLiteral("FAB_STAND_IN_EXIT"), QString::fromLatin1(updater_exit));
    const Run_Result r = Run_Program(
        tool, QStringList{"update", program + "/PROJECTS/Plant"} + options, environment);
    // A failed echo request makes the tool report this text. The test then skips, since this
    // machine cannot reach the loopback device that way.
    if (r.Err.contains(QLatin1String("Error!!! Check the Ip Address")))
        QSKIP(qPrintable("this machine sends no echo request to 127.0.0.1: " + r.Err));
    err.replace(QStringLiteral("PROGRAM"), program);
    QVERIFY2(r.Exit == exit, qPrintable(QString::number(r.Exit) + ": " + r.Err));
    // For exit 2 only the first line is compared exactly; the usage that follows must start with
    // "Usage: fabricor-cli".
    if (exit == 2)
        QVERIFY2(r.Err.startsWith(err + "Usage: fabricor-cli"), qPrintable(r.Err));
    else
        QCOMPARE(r.Err, err);
    if (exit == 0)
        QCOMPARE(r.Out, program + "/PROJECTS/Plant: 127.0.0.1: Updater finished (exit 0)\n");

    // The run went into the configuration's history; a wrong command line made no run.
    const QString outcome = exit == 2                                   ? QString()
                            : err.contains("exit code 3")               ? "exit 3"
                            : err.contains("updater cannot be started") ? "not-started"
                                                                        : "updated";
    QList<Update_Entry> history;
    // Read_Update_History returns std::nullopt when reading succeeds. Each run of the updater adds
    // one entry with the device address.
    QCOMPARE(Read_Update_History(program + "/PROJECTS/Plant/Updates.log", history), std::nullopt);
    QCOMPARE(history.size(), outcome.isEmpty() ? 0 : 1);
    if (!outcome.isEmpty()) {
        QCOMPARE(history[0].Outcome, outcome);
        QCOMPARE(history[0].Address, QStringLiteral("127.0.0.1"));
    }

    // The job the updater found beside itself, or none.
    const QString job_path = program + "/Ethernet_Update.xml";
    // The job file lies beside the updater whenever the command line was valid, even when the
    // updater cannot be started.
    QCOMPARE(QFile::exists(job_path), !job.isEmpty());
    if (job.isEmpty())
        return;
    pugi::xml_document doc;
    QCOMPARE(Xml_Load(job_path, doc), Xml_Load_Result::Loaded);
    const pugi::xml_node root = Xml_First_Node(doc);
    QStringList found{Xml_Child_Text_Or(root, "IP_Address_Dev", {})};
    // Only Operation children count, each as its file name and Ope_Read_Back joined by a space.
    for (const pugi::xml_node& op : root.child("Operations").children("Operation"))
        found << Xml_Child_Text_Or(op, "Ope_FileName", {}) + u' ' +
                     Xml_Child_Text_Or(op, "Ope_Read_Back", {});
    job.replaceInStrings(QStringLiteral("PROGRAM"), program);
    QCOMPARE(found, job);
    // The record the updater program wrote must contain parameters=0.
    if (updater)
        QVERIFY(Read_File(program + "/record.txt").contains("parameters=0"));
    // The images the job sends are the configuration's.
    QCOMPARE(Read_File(program + "/PROJECTS/Plant/bin/bank2.bin").size(), 8192);
}

void Test_Fabricor_Cli::Fleet_Update_Tries_All_data()
{
    QTest::addColumn<QStringList>("folders"); // below PROJECTS, in the command's order
    QTest::addColumn<QByteArray>("updater_exit");
    QTest::addColumn<QStringList>("out"); // a line per device ("PROGRAM" for the program folder)
    QTest::addColumn<QStringList>("outcomes"); // the outcome appended to each history; "" none

    const QString P = QStringLiteral("PROGRAM/PROJECTS/");
    QTest::newRow("all updated") << QStringList{"Plant A", "Plant B"} << QByteArray("0")
                                 << QStringList{P + "Plant A: 127.0.0.1: Updater finished (exit 0)",
                                                P + "Plant B: 127.0.0.1: Updater finished (exit 0)"}
                                 << QStringList{"updated", "updated"};
    // Too Big has a 12-byte rule against a payload of 11, so it cannot be built. It is reported as
    // not updated and gets no history entry, and the devices before and after it are still
    // updated.
    QTest::newRow("a configuration that cannot be built, between two")
        << QStringList{"Plant A", "Too Big", "Plant B"} << QByteArray("0")
        << QStringList{P + "Plant A: 127.0.0.1: Updater finished (exit 0)",
                       P + "Too Big: not updated",
                       P + "Plant B: 127.0.0.1: Updater finished (exit 0)"}
        << QStringList{"updated", "", "updated"};
    // A missing folder first does not stop the folders after it.
    QTest::newRow("no such folder first")
        << QStringList{"Gone", "Plant A"} << QByteArray("0")
        << QStringList{P + "Gone: not updated", P + "Plant A: 127.0.0.1: Updater finished (exit 0)"}
        << QStringList{"", "updated"};
    QTest::newRow("the updater fails for each")
        << QStringList{"Plant A", "Plant B"} << QByteArray("3")
        << QStringList{P + "Plant A: 127.0.0.1: Updater ended with exit code 3",
                       P + "Plant B: 127.0.0.1: Updater ended with exit code 3"}
        << QStringList{"exit 3", "exit 3"};
}

// The devices one after another, each at its configuration's own address, with the stand-in
// updater and the system's echo on loopback: a line per device, each run appended to its
// history, and exit 1 when any failed, after trying all.
void Test_Fabricor_Cli::Fleet_Update_Tries_All()
{
    QFETCH(QStringList, folders);
    QFETCH(QByteArray, updater_exit);
    QFETCH(QStringList, out);
    QFETCH(QStringList, outcomes);
    Temp_Program fx;
    const QString program = fx.Path("Program");
    const QString tool = program + "/fabricor-cli";
    QVERIFY(QDir().mkpath(program + "/MASTER"));
    QVERIFY(QFile::copy(QStringLiteral(FABRICOR_CLI), tool));
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_UPDATER), program + "/Ethernet_Update.exe"));
    // The address remembered by the program is none of the devices'.
    Program_Settings settings;
    settings.Device_IP_Address = QStringLiteral("192.0.2.1");
    QVERIFY(Write_Settings(program + "/Fabricor.xml", settings));
    // Each configuration's own address is set in ParGen.xml as four parts that make up loopback,
    // so every job must go there.
    const QByteArray loopback = "<Ethernet_IP1>127</Ethernet_IP1><Ethernet_IP2>0</Ethernet_IP2>"
                                "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>1</Ethernet_IP4>";
    // Each configuration has an earlier run in its history, which stays before the new one.
    const Update_Entry earlier{"2020-01-01T00:00:00", "127.0.0.1", "both", "-", "-", "updated"};
    for (const char* name : {"Plant A", "Plant B"}) {
        fx.Write_File(QStringLiteral("Program/PROJECTS/%1/ParGen.xml").arg(name),
                      Par_Gen(11, loopback));
        fx.Write_File(QStringLiteral("Program/PROJECTS/%1/LoRaWAN_SetAccess.xml").arg(name),
                      Rule_Of_9);
        // Append_Update_History returns std::nullopt on success. Too Big gets no earlier entry.
        QCOMPARE(Append_Update_History(program + "/PROJECTS/" + name + "/Updates.log", earlier),
                 std::nullopt);
    }
    fx.Write_File("Program/PROJECTS/Too Big/ParGen.xml", Par_Gen(11, loopback));
    fx.Write_File("Program/PROJECTS/Too Big/LoRaWAN_SetAccess.xml", Rules_Of(12));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FAB_STAND_IN_RECORD"), program + "/record.txt");
    environment.insert(QStringLiteral("FAB_STAND_IN_EXIT"), QString::fromLatin1(updater_exit));
    // Folders are passed in the row's order, so the output lines follow that order.
    QStringList args{"fleet-update"};
    for (const QString& folder : folders)
        args.append(program + "/PROJECTS/" + folder);
    const Run_Result r = Run_Program(tool, args, environment);
    // Here the echo failure is looked for on the standard output, where each device's line goes.
    if (r.Out.contains(QLatin1String("Error!!! Check the Ip Address")))
        QSKIP(qPrintable("this machine sends no echo request to 127.0.0.1: " + r.Out));
    out.replaceInStrings(QStringLiteral("PROGRAM"), program);
    // The standard output holds exactly one line per device, with nothing else.
    QCOMPARE(r.Out, out.join(u'\n') + u'\n');
    // The command fails when any folder was not updated or the updater exits with a code other
    // than 0. The output still shows a line for every folder.
    const bool failed = outcomes.contains(QString()) || updater_exit != "0";
    QVERIFY2(r.Exit == (failed ? 1 : 0), qPrintable(QString::number(r.Exit) + ": " + r.Err));

    for (int k = 0; k < folders.size(); ++k) {
        QList<Update_Entry> history;
        const QString log = program + "/PROJECTS/" + folders[k] + "/Updates.log";
        QCOMPARE(Read_Update_History(log, history), std::nullopt);
        // Gone and Too Big had no earlier entry, so at most one entry admits them.
        if (outcomes[k].isEmpty()) {
            QVERIFY(history.size() <= 1); // nothing appended
            continue;
        }
        // An updated folder holds the earlier entry first and the new run second, at loopback.
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0], earlier);
        QCOMPARE(history[1].Outcome, outcomes[k]);
        QCOMPARE(history[1].Address, QStringLiteral("127.0.0.1"));
    }
}

// A Windows updater is started through Wine, with its job beside it, and its exit code is the
// command's report.
void Test_Fabricor_Cli::Update_With_A_Windows_Updater()
{
#ifndef STAND_IN_WINDOWS_UPDATER
    QSKIP("x86_64-w64-mingw32-gcc was not found to build the stand-in Windows updater");
#else
    // Find_Wine searches PATH, and without Wine the test skips.
    if (Find_Wine(qgetenv("PATH")).isEmpty())
        QSKIP("Wine is not installed (apt install wine64)");
    Temp_Program fx;
    // A fresh temporary prefix keeps this run apart from any other prefix, and QTemporaryDir
    // removes it when the test ends.
    QTemporaryDir prefix;
    const QString program = fx.Path("Program");
    const QString tool = program + "/fabricor-cli";
    QVERIFY(QDir().mkpath(program + "/MASTER"));
    QVERIFY(QFile::copy(QStringLiteral(FABRICOR_CLI), tool));
    QVERIFY(
        QFile::copy(QStringLiteral(STAND_IN_WINDOWS_UPDATER), program + "/Ethernet_Update.exe"));
    // exit_code.txt lies beside the Windows updater and holds 3, the exit code that the run below
    // expects to see reported.
    fx.Write_File("Program/exit_code.txt", "3");
    Program_Settings settings;
    settings.Device_IP_Address = QStringLiteral("127.0.0.1");
    QVERIFY(Write_Settings(program + "/Fabricor.xml", settings));
    fx.Write_File("Program/PROJECTS/Plant/ParGen.xml", Par_Gen(11));
    fx.Write_File("Program/PROJECTS/Plant/LoRaWAN_SetAccess.xml", Rule_Of_9);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix.path());
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // mscoree and mshtml are left disabled in the new prefix.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    const Run_Result r = Run_Program(tool, {"update", program + "/PROJECTS/Plant"}, environment);
    if (r.Err.contains(QLatin1String("Error!!! Check the Ip Address")))
        QSKIP(qPrintable("this machine sends no echo request to 127.0.0.1: " + r.Err));
    // Wine may say on the shared error output that it made its prefix.
    QVERIFY2(
        r.Err.endsWith(QStringLiteral("fabricor-cli: 127.0.0.1: Updater ended with exit code 3\n")),
        qPrintable(r.Err));
    QCOMPARE(r.Exit, 1);
    const QByteArray record = Read_File(program + "/record.txt");
    // The record starts with started=1 and ends with the job's full text, so the updater found the
    // job file beside it.
    QVERIFY2(record.startsWith("started=1\n"), record.constData());
    QVERIFY(record.endsWith("job=" + Read_File(program + "/Ethernet_Update.xml")));
    // The Wine server of the prefix ends with the test.
    const QString server = QFileInfo(Find_Wine(qgetenv("PATH"))).path() + "/wineserver";
    // wineserver -k is run only when it lies beside wine and can be executed.
    if (QFileInfo(server).isExecutable())
        Run_Program(server, {"-k"}, environment);
#endif
}

QTEST_MAIN(Test_Fabricor_Cli)
#include "Test_Fabricor_Cli.moc"

// A script must not take a cut listing for a whole one: an output that cannot be written fails
// the command.
void Test_Fabricor_Cli::Output_Into_A_Full_Disk_Fails_data()
{
    QTest::addColumn<QStringList>("args"); // "DIR" stands for the configuration folder
    // Each row is a command that succeeds with a normal output and must fail once its output
    // cannot be written.
    QTest::newRow("budget") << QStringList{"budget", "DIR"};
    QTest::newRow("budget as JSON") << QStringList{"budget", "DIR", "--json"};
    QTest::newRow("dump") << QStringList{"dump", "DIR/bin/bank2.bin"};
}

void Test_Fabricor_Cli::Output_Into_A_Full_Disk_Fails()
{
    QFETCH(QStringList, args);
    Temp_Program fx;
    fx.Write_File("Conf/ParGen.xml", Par_Gen(11));
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    // The images are built first so dump has a file, and each command must succeed normally before
    // its output is taken away.
    QCOMPARE(Cli({"build", fx.Path("Conf")}).Exit, 0);
    args.replaceInStrings(QStringLiteral("DIR"), fx.Path("Conf"));
    QCOMPARE(Cli(args).Exit, 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // In the child the standard output is pointed at /dev/full, where every write fails for lack
    // of space. If /dev/full cannot be opened, the output stays as it was.
    const Run_Result r = Run_Program(QStringLiteral(FABRICOR_CLI), args, environment, [] {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full >= 0)
            ::dup2(full, STDOUT_FILENO);
    });
    QCOMPARE(r.Exit, 1);
    // Exit 1 with this one line is required, so a cut output never passes as a whole one.
    QCOMPARE(r.Err, "fabricor-cli: the output cannot be written: No space left on device\n");
}
