// Every file the program writes, on a disk that fills up at the first byte of the new content or
// in its middle, and the two images failing on the second: the writer says so with the system's
// reason and the folder holds exactly what it held before.

#include "Full_Disk.h"
#include "Temp_Program.h"
#include "device/Device_Update_Step.h"
#include "device/Ethernet_Update_Job.h"
#include "device/Update_Step_Texts.h"
#include "params/Par_Gen.h"
#include "rules/Rules_File.h"
#include "state/Settings_File.h"

#include <QDir>
#include <QTest>

namespace {

// One writer of the program: writes its file(s) of the configuration fx, in an older or a newer
// version; returns what it reports (empty: written).
struct Writer {
    const char* Name;
    QString (*Write)(Temp_Program& fx, bool newer);
};

QString Error_Of(bool written, const QString& error)
{
    return written ? QString() : error;
}

QString Write_Settings_File(Temp_Program& fx, bool newer)
{
    Program_Settings s;
    s.Conf_Name = newer ? QStringLiteral("Plant") : QStringLiteral("Line 1");
    s.Enable_Internet = newer;
    QString error;
    return Error_Of(Write_Settings(fx.Path("Fabricor.xml"), s, &error), error);
}

QString Write_Parameters(Temp_Program& fx, bool newer)
{
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_Payload_Size = QStringLiteral("242");
    f.LoRa_Network_Session_Key =
        newer ? QStringLiteral("000102030405060708090A0B0C0D0E0F") : QString();
    f.Modbus_Slave_IDDevice = newer ? QStringLiteral("17") : QStringLiteral("10");
    QString error;
    return Error_Of(Write_Par_Gen(fx.State->Files.Par_Gen, f, &error), error);
}

QString Write_Rules(Temp_Program& fx, bool newer)
{
    Rules_Table up(Rules_Table::Kind::Uplink);
    Rules_Table down(Rules_Table::Kind::Downlink);
    up.Reset(Fixed_Port_Rows);
    down.Reset(Fixed_Port_Rows);
    for (int r = 1; r <= (newer ? 40 : 3); ++r) {
        up.Set_Cell(r, Start_Byte_Column, QString::number(r * 4));
        up.Set_Cell(r, Num_Byte_Column, QStringLiteral("4"));
        down.Set_Cell(r, Start_Byte_Column, QString::number(r));
        down.Set_Cell(r, Num_Byte_Column, QStringLiteral("1"));
    }
    QString error;
    return Error_Of(Save_Rules_File(fx.State->Files.Set_Access, up, down, &error), error);
}

QString Message_Of(const AppState& state, const std::optional<Fault>& fault)
{
    return fault ? state.Texts.Text(*fault) : QString();
}

// The update step up to the dialog: both images built, written and read back. The older ones
// come from older parameters, which have changed since.
QString Write_Images(Temp_Program& fx, bool newer)
{
    Bin_Images images;
    if (newer)
        return Message_Of(*fx.State, Prepare_Update(fx.State->Files, images));
    Write_Parameters(fx, false);
    const QString error = Message_Of(*fx.State, Prepare_Update(fx.State->Files, images));
    Write_Parameters(fx, true);
    return error;
}

QString Write_Job(Temp_Program& fx, bool newer)
{
    const Update_Job_Fields fields{newer ? QStringLiteral("10.0.0.7") : QStringLiteral("1.2.3.4"),
                                   newer ? 0 : 1, newer, fx.State->Master_Folder,
                                   fx.State->Active_Conf_Folder};
    QString error;
    return Error_Of(Save_Update_Job(fx.Path("Ethernet_Update.xml"), fields, &error), error);
}

const Writer Writers[] = {
    {"Fabricor.xml", Write_Settings_File},  {"ParGen.xml", Write_Parameters},
    {"LoRaWAN_SetAccess.xml", Write_Rules}, {"bank1.bin and bank2.bin", Write_Images},
    {"Ethernet_Update.xml", Write_Job},
};
constexpr int Images = 3;

// Where the disk fills up: at the first byte of the new content, in its middle, or in the middle
// of the second image once the first is written.
enum class Where { First_Byte, Middle, Second_File };

// The bytes of all files below folder.
qint64 Bytes_Below(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        bytes += entry.isDir() ? Bytes_Below(entry.filePath()) : entry.size();
    return bytes;
}

// Every file below folder with its content, in path order.
QByteArray Snapshot(const QString& folder)
{
    QByteArray text;
    const QDir root(folder);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir()) {
            text += root.relativeFilePath(entry.filePath()).toUtf8() + "/\n" +
                    Snapshot(entry.filePath());
            continue;
        }
        text += root.relativeFilePath(entry.filePath()).toUtf8() + ' ' +
                Read_File(entry.filePath()).toBase64() + '\n';
    }
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Where)

class Test_Full_Disk : public QObject {
    Q_OBJECT

private slots:
    void Every_Writer_Keeps_What_Was_There_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<Where>("where");
        for (int w = 0; w < int(std::size(Writers)); ++w) {
            QTest::addRow("%s, first byte", Writers[w].Name) << w << Where::First_Byte;
            QTest::addRow("%s, middle", Writers[w].Name) << w << Where::Middle;
        }
        QTest::addRow("bank1.bin and bank2.bin, middle of the second")
            << Images << Where::Second_File;
    }
    void Every_Writer_Keeps_What_Was_There()
    {
        QFETCH(int, writer);
        QFETCH(Where, where);
        const Writer& w = Writers[writer];

        // The size of the new content, from a folder where it may be written.
        Temp_Program scratch;
        scratch.Make_Active_Configuration(QStringLiteral("Plant"));
        QCOMPARE(w.Write(scratch, true), QString());

        Temp_Program fx;
        fx.Make_Active_Configuration(QStringLiteral("Plant"));
        QCOMPARE(w.Write(fx, false), QString());
        const QByteArray before = Snapshot(fx.Dir.path());

        const QString bank1 = fx.State->Files.Bin_Folder + QStringLiteral("/bank1.bin");
        const QString bank2 = fx.State->Files.Bin_Folder + QStringLiteral("/bank2.bin");
        qint64 limit = 0;
        if (where == Where::Second_File)
            limit = Bank1_Size + 100;
        else if (where == Where::Middle)
            limit = writer == Images ? Bank1_Size / 2 : Bytes_Below(scratch.Dir.path()) / 2;
        const QString reported = QString::fromUtf8(
            Run_With_File_Limit(limit, [&] { return w.Write(fx, true).toUtf8(); }));

        QString expected = File_Too_Large_Reason();
        if (writer == Images)
            expected = fx.State->Text(Update_Step_Text::Images_Not_Written) +
                       QDir::toNativeSeparators(where == Where::Second_File ? bank2 : bank1) +
                       QStringLiteral(": ") + expected;
        QCOMPARE(reported, expected);
        QCOMPARE(Snapshot(fx.Dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(Test_Full_Disk)
#include "Test_Full_Disk.moc"
