// The command-line tool run for real on configuration folders and image files.

#include "Full_Disk.h"
#include "Temp_Program.h"
#include "device/Bank_Images.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

struct Run_Result {
    int Exit = -1;
    QString Out;
    QString Err;
};

// Runs the tool; with a file limit, on a disk that fills up once a file reaches that size.
Run_Result Cli(const QStringList& args, qint64 file_limit = -1)
{
    QProcess p;
    if (file_limit >= 0)
        p.setChildProcessModifier([file_limit] { Limit_File_Size(file_limit); });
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
    void Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images_data();
    void Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images();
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

void Test_Fabricor_Cli::Build_On_A_Full_Disk_Fails_And_Keeps_Both_Images_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("failing"); // the image the message names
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
    QCOMPARE(Cli({"build", fx.Path("Conf")}).Exit, 0);
    const QByteArray bank1 = Read_File(fx.Path("Conf/bin/bank1.bin"));
    const QByteArray bank2 = Read_File(fx.Path("Conf/bin/bank2.bin"));

    // Both images change with the new parameters, yet neither is replaced.
    fx.Write_File("Conf/ParGen.xml",
                  Par_Gen(11, "<LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI>"
                              "<MODBUS_SLAVE_IDDEVICE>17</MODBUS_SLAVE_IDDEVICE>"));
    const Run_Result r = Cli({"build", fx.Path("Conf")}, limit);
    QCOMPARE(r.Exit, 1);
    QCOMPARE(r.Err, "Error! The device images cannot be written: " +
                        fx.Path("Conf/bin/" + failing) + ": " + File_Too_Large_Reason() + "\n");
    QVERIFY(r.Out.isEmpty());
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank1.bin")), bank1);
    QCOMPARE(Read_File(fx.Path("Conf/bin/bank2.bin")), bank2);
    QCOMPARE(QDir(fx.Path("Conf/bin")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"bank1.bin", "bank2.bin"}));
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
