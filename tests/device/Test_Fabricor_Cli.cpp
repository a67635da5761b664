// The command-line tool run for real on configuration folders and image files.

#include "Temp_Program.h"
#include "device/Bank_Images.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

namespace {

struct Run_Result {
    int Exit = -1;
    QString Out;
    QString Err;
};

Run_Result Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(FABRICOR_CLI), args);
    Run_Result r;
    if (!p.waitForFinished(60000))
        return r;
    r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

const QByteArray Rule_Of_9 =
    "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"3\" "
    "NumByte=\"9\" OnCMD=\"Y\" Time=\"45\"/></LoRaWAN_Uplink>"
    "<LoRaWAN_Downlink/></LoRaWAN_Set_Access>";

QByteArray Par_Gen(int payload, const QByteArray& more = {})
{
    return "<Par_Gen><LoRa_Payload_Size>" + QByteArray::number(payload) + "</LoRa_Payload_Size>" +
           more + "</Par_Gen>";
}

} // namespace

class Test_Fabricor_Cli : public QObject {
    Q_OBJECT

private slots:
    void Commands_data();
    void Commands();
    void Build_Writes_What_The_Update_Step_Writes();
    void Hostile_Files_Are_Refused_data();
    void Hostile_Files_Are_Refused();
    void Dump_Tells_The_Fields_data();
    void Dump_Tells_The_Fields();
};

void Test_Fabricor_Cli::Commands_data()
{
    QTest::addColumn<QStringList>("args"); // "DIR" stands for the configuration folder
    QTest::addColumn<QByteArray>("par_gen");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("err"); // start of the error output; empty: none at all

    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0 << "";
    QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << "Usage: fabricor-cli";
    QTest::newRow("unknown command") << QStringList{"flash", "DIR"} << QByteArray() << 2 << "Usage";
    QTest::newRow("check, no such folder") << QStringList{"check", "DIR/none"} << QByteArray() << 2
                                           << "fabricor-cli: no configuration folder";
    QTest::newRow("check, conforming") << QStringList{"check", "DIR"} << Par_Gen(11) << 0 << "";
    QTest::newRow("check, not conforming")
        << QStringList{"check", "DIR"} << Par_Gen(10) << 1
        << "Error in configuration, Num. Byte not conformed with Max Payload Size\n";
    QTest::newRow("check, parameter file not XML")
        << QStringList{"check", "DIR"} << QByteArray("<Par_Gen>") << 1
        << "Error! The configuration files cannot be read: ";
    QTest::newRow("build, not conforming")
        << QStringList{"build", "DIR"} << Par_Gen(10) << 1 << "Error in configuration";
    QTest::newRow("build, key too long")
        << QStringList{"build", "DIR"}
        << Par_Gen(11, "<LoRa_JoinEUI>12345678901234567</LoRa_JoinEUI>") << 1
        << "Error! The configuration files cannot be read: ";
    QTest::newRow("dump, missing file")
        << QStringList{"dump", "DIR/bin/bank1.bin"} << QByteArray() << 1 << "fabricor-cli: ";
    QTest::newRow("dump, not an image") << QStringList{"dump", "DIR/LoRaWAN_SetAccess.xml"}
                                        << QByteArray() << 1 << "fabricor-cli: ";
}

void Test_Fabricor_Cli::Commands()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, par_gen);
    QFETCH(int, exit);
    QFETCH(QString, err);
    Temp_Program fx;
    const QString dir = fx.Path("Conf");
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    if (!par_gen.isNull())
        fx.Write_File("Conf/ParGen.xml", par_gen);
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    const Run_Result r = Cli(args);
    QVERIFY2(r.Exit == exit, qPrintable(QString::number(r.Exit) + ": " + r.Err));
    QVERIFY2(err.isEmpty() ? r.Err.isEmpty() : r.Err.startsWith(err), qPrintable(r.Err));
    if (exit != 0 && args.value(0) == QLatin1String("build"))
        QVERIFY(!QFile::exists(dir + "/bin/bank1.bin"));
    if (args == QStringList{"--help"})
        for (const char* command : {"check DIR", "build DIR", "dump FILE"})
            QVERIFY2(r.Out.contains(QLatin1String(command)), command);
}

void Test_Fabricor_Cli::Build_Writes_What_The_Update_Step_Writes()
{
    Temp_Program fx;
    fx.Write_File("Conf/ParGen.xml", Par_Gen(11, "<Ethernet_IP4>77</Ethernet_IP4>"));
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    const Run_Result r = Cli({"build", fx.Path("Conf")});
    QVERIFY2(r.Exit == 0, qPrintable(r.Err));
    QCOMPARE(r.Out, fx.Path("Conf/bin/bank1.bin") + u'\n' + fx.Path("Conf/bin/bank2.bin") + u'\n');

    Bin_Images expected;
    QVERIFY(Build_Bin_Images(
        {fx.Path("Conf/ParGen.xml"), fx.Path("Conf/LoRaWAN_SetAccess.xml"), fx.Path("Conf/bin")},
        expected));
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank1.bin")), expected.Bank1_Output);
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank2.bin")), expected.Bank2_Output);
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
    QTest::newRow("check, parameter file links to /dev/zero")
        << QStringList{"check", "DIR"} << "zero" << 1
        << read_error + "DIR/ParGen.xml: a symbolic link\n";
    QTest::newRow("build, parameter file is a FIFO")
        << QStringList{"build", "DIR"} << "fifo" << 1
        << read_error + "DIR/ParGen.xml: not a regular file\n";
    QTest::newRow("dump of a device") << QStringList{"dump", "/dev/zero"} << "file" << 1
                                      << "fabricor-cli: /dev/zero: not a regular file\n";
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
    QVERIFY(QFile::link(dir, fx.Path("Link")));
    args.replaceInStrings(QStringLiteral("LINK"), fx.Path("Link"));
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    const Run_Result r = Cli(args);
    QVERIFY2(r.Exit == exit, qPrintable(QString::number(r.Exit) + ": " + r.Err));
    QCOMPARE(r.Err, QString(err).replace(QStringLiteral("DIR"), dir));
    QCOMPARE(QFile::exists(dir + "/bin/bank1.bin"), exit == 0 && args[0] == QLatin1String("build"));
}

void Test_Fabricor_Cli::Dump_Tells_The_Fields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("corrupt_at"); // -1: as built
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("parameter image")
        << "bank1.bin" << -1
        << QStringList{"IP address:                  192.168.0.77",
                       "Gateway:                     none (255.255.255.255)",
                       "Rules image address:         0x80000",
                       "Checksum:                    4637 (valid)"};
    QTest::newRow("parameter image with a changed byte")
        << "bank1.bin" << 0x100
        << QStringList{"Checksum:                    4637 (INVALID: the bytes add up to 4638)"};
    QTest::newRow("LoRaWAN image")
        << "bank2.bin" << -1
        << QStringList{"Maximum payload:             11 bytes",
                       "Uplink table:                0x80400, 1 used",
                       "    1: start byte 3, 9 bytes, port 2, on command, period 45",
                       "Downlink table:              0x81000, 0 used"};
}

void Test_Fabricor_Cli::Dump_Tells_The_Fields()
{
    QFETCH(QString, file);
    QFETCH(int, corrupt_at);
    QFETCH(QStringList, lines);
    Temp_Program fx;
    fx.Write_File("Conf/ParGen.xml", Par_Gen(11, "<Ethernet_IP4>77</Ethernet_IP4>"));
    fx.Write_File("Conf/LoRaWAN_SetAccess.xml", Rule_Of_9);
    QCOMPARE(Cli({"build", fx.Path("Conf")}).Exit, 0);
    const QString path = fx.Path("Conf/bin/" + file);
    if (corrupt_at >= 0) {
        QByteArray bytes = Read_File(path);
        bytes[corrupt_at] = static_cast<char>(bytes[corrupt_at] + 1);
        fx.Write_File("Conf/bin/" + file, bytes);
    }
    const Run_Result r = Cli({"dump", path});
    QCOMPARE(r.Exit, 0);
    const QStringList out = r.Out.split(u'\n');
    for (const QString& line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + "\n---\n" + r.Out));
}

QTEST_GUILESS_MAIN(Test_Fabricor_Cli)
#include "Test_Fabricor_Cli.moc"
