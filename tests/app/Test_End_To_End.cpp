// One walk through the product as an engineer uses it: a new configuration, its parameters, its
// rules, then the update with a device that answers and a stand-in for the external updater.
// Every file the walk produces is checked.

#include "Fake_Edges.h"
#include "Find_Child.h"
#include "app/UFabricoreFirmWare.h"
#include "app/UNew_Project.h"
#include "common/Identity.h"
#include "common/Xml_Doc.h"
#include "device/Icmp_Echo.h"
#include "device/System_Program_Runner.h"
#include "device/UBoot.h"
#include "params/UParGen.h"
#include "rules/ULoRa_Set_Access.h"
#include "state/Settings_File.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

class Answering_Device : public Echo_Client {
public:
    Echo_Result Echo(const QString& host, const QByteArray& data, int) override
    {
        Hosts << host;
        // Every echo succeeds with as many bytes as were sent, and the host is recorded for the
        // address check.
        return Echo_Result::Reply(static_cast<int>(data.size()));
    }
    QStringList Hosts;
};

QByteArray Read(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so the size checks below fail instead of
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs body inside the next modal loop that starts.
void While_Modal(QObject* context, std::function<void()> body)
{
    // Must be called before the click that opens the dialog, because that click blocks in the
    // dialog's own loop.
    QTimer::singleShot(0, context, std::move(body));
}

// Types a cell's text, or ticks or clears a check-box cell ("Y" / "N"), as the user would.
void Edit_Cell(QTableView* table, int row, int column, const QString& text)
{
    QAbstractItemModel* model = table->model();
    // Rows are counted from 1 here and from 0 in the model; columns are passed as they are.
    const QModelIndex cell = model->index(row - 1, column);
    if (model->flags(cell) & Qt::ItemIsUserCheckable) {
        // An empty text leaves a check box as it is.
        if (!text.isEmpty())
            model->setData(cell, text == "Y" ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    } else {
        model->setData(cell, text, Qt::EditRole);
    }
}

// A window that refused its OK stays open; close it so the test reports the refusal.
void Close_If_Open(QDialog* dialog)
{
    // A dialog that accepted its OK is already hidden and is left alone.
    if (dialog->isVisible())
        dialog->reject();
}

quint32 U32(const QByteArray& b, int offset)
{
    // Reads four bytes at offset as little-endian; no bounds check, so the caller must know the
    // buffer is long enough.
    return qFromLittleEndian<quint32>(b.constData() + offset);
}
quint16 U16(const QByteArray& b, int offset)
{
    return qFromLittleEndian<quint16>(b.constData() + offset);
}

} // namespace

class Test_End_To_End : public QObject {
    Q_OBJECT

private slots:
    void Configure_And_Update();
};

void Test_End_To_End::Configure_And_Update()
{
    QTemporaryDir dir;
    const QString program = dir.path();
    // STAND_IN_UPDATER is copied under the name the program launches in its own folder.
    QVERIFY(QFile::copy(STAND_IN_UPDATER, program + "/Ethernet_Update.exe"));
    // The firmware that "Firmware + Configuration" sends, as installed.
    QVERIFY(QDir().mkpath(program + "/MASTER"));
    QFile firmware(program + "/MASTER/SimX4410.sim");
    QVERIFY(firmware.open(QIODevice::WriteOnly) && firmware.write("firmware") == 8);
    firmware.close();
    const QString record = program + "/updater-record.txt";
    qputenv("FAB_STAND_IN_RECORD", record.toLocal8Bit());
    qputenv("FAB_STAND_IN_MS", "50");

    Fake_Edges fakes;
    Answering_Device device;
    System_Program_Runner runner;
    Qt_Clock clock; // a real updater, real time
    const Edges edges{fakes.Messages, device,        runner, fakes.Version,
                      fakes.Urls,     fakes.Chooser, clock};
    // Held by a pointer so reset() can destroy the window before the settings file is read.
    auto w = std::make_unique<TFFabricoreFirmWare>(program, edges);
    const auto step = [&](const char* name) { w->Btn_Click(Child<QPushButton>(w.get(), name)); };

    // Step 1: a new configuration.
    auto* fresh = w->findChild<TFNew_Project*>();
    While_Modal(fresh, [&] {
        Child<QLineEdit>(fresh, "E_New_Proj")->setText("Boiler House");
        fresh->Btn_OKClick();
    });
    // The name was accepted, so the new configuration folder with its bin subfolder must exist.
    step("Btn_New");
    const QString conf = program + "/PROJECTS/Boiler House";
    QVERIFY(QDir(conf + "/bin").exists());

    // Step 2: parameters.
    auto* par = w->findChild<TFParGen*>();
    QString app_session_key;
    While_Modal(par, [&] {
        Child<QComboBox>(par, "CB_LoRa_RF_Band")->setCurrentText("EU868");
        Child<QComboBox>(par, "CB_LoRa_DataRate")->setCurrentIndex(3); // payload 115
        Child<QComboBox>(par, "CB_LoRa_Network_Type")->setCurrentText("Public");
        Child<QLineEdit>(par, "E_LoRa_Device_Address")->setText("12AB34CD");
        Child<QLineEdit>(par, "E_LoRa_JoinEUI")->setText("0102030405060708");
        // A session key one digit short, another generated: OK asks, and Yes saves them.
        QTest::keyClicks(Child<QLineEdit>(par, "E_LoRa_Network_Session_Key"),
                         "2b7e151628aed2a6abf7158809cf4f3");
        Child<QLineEdit>(par, "E_LoRa_Application_Session_Key")
            ->findChild<QAction*>("Generate")
            ->trigger();
        app_session_key = Child<QLineEdit>(par, "E_LoRa_Application_Session_Key")->text();
        fakes.Messages.Expect_Question(
            "These fields are shorter than they should be; the device image will pad them with "
            "leading zeros:\n\nNetwork Session Key (15½ of 16 bytes)\n\nA padded value differs "
            "from the one registered on the network server. Save anyway?",
            true);
        Child<QComboBox>(par, "CB_ModbusSlave_Baudrate")->setCurrentText("9600");
        Child<QLineEdit>(par, "E_ModbusSlave_IDDevice")->setText("17");
        const char* ip[] = {"E_Ethernet_IP1", "E_Ethernet_IP2", "E_Ethernet_IP3", "E_Ethernet_IP4"};
        const char* octets[] = {"10", "0", "0", "77"};
        for (int k = 0; k < 4; ++k)
            Child<QLineEdit>(par, ip[k])->setText(octets[k]);
        // OK raises the question declared above; answering Yes saves and closes the window.
        par->Btn_OKClick();
        // If OK refused, the dialog is closed anyway, and the check after the step reports the
        // refusal.
        Close_If_Open(par);
    });
    step("Btn_Prm_Gen");
    QVERIFY(!par->isVisible());
    pugi::xml_document doc;
    QCOMPARE(Xml_Load(conf + "/ParGen.xml", doc), Xml_Load_Result::Loaded);
    const pugi::xml_node par_root = Xml_First_Node(doc);
    QCOMPARE(QString(par_root.name()), QString("Par_Gen"));
    QCOMPARE(Xml_Child_Text_Or(par_root, "LoRa_Payload_Size", "?"), QString("115"));
    QCOMPARE(Xml_Child_Text_Or(par_root, "LoRa_DataRate", "?"),
             QString("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"));
    // The baud rate is saved as the code 3, not as the 9600 that was chosen.
    QCOMPARE(Xml_Child_Text_Or(par_root, "MODBUS_SLAVE_BAUDRATE", "?"), QString("3"));
    // The node after the root is a comment whose text must equal Project_File_Comment.
    QCOMPARE(QString(par_root.next_sibling().value()), Project_File_Comment);

    // Step 3: rules.
    auto* rules = w->findChild<TFLoRa_Set_Access*>();
    While_Modal(rules, [&] {
        auto* up = Child<QTableView>(rules, "ACG_LoRa_Uplink");
        const QStringList rule1{"Y", "10", "4", "Y", "N", "Y", "60", "", "Tank level <&>"};
        // Each array holds the nine values for columns 1 to 9; Y and N tick or clear check-box
        // columns, and "" leaves them alone.
        for (int c = 1; c <= 9; ++c)
            Edit_Cell(up, 1, c, rule1[c - 1]);
        const QStringList rule2{"N", "abc", "", "", "", "", "", "", "kept, not checked"};
        for (int c = 1; c <= 9; ++c)
            Edit_Cell(up, 2, c, rule2[c - 1]);
        auto* down = Child<QTableView>(rules, "ACG_LoRa_Downlink");
        const QStringList rule3{"Y", "100", "8", "", "Setpoint"};
        for (int c = 1; c <= 5; ++c)
            Edit_Cell(down, 1, c, rule3[c - 1]);
        rules->Btn_OKClick();
        Close_If_Open(rules);
    });
    step("Btn_LoRaWAN_Access");
    QVERIFY(!rules->isVisible());
    QCOMPARE(Xml_Load(conf + "/LoRaWAN_SetAccess.xml", doc), Xml_Load_Result::Loaded);
    const pugi::xml_node up_list = Xml_First_Node(doc).child("LoRaWAN_Uplink");
    // The disabled second rule is saved even though its start "abc" is not a number.
    QCOMPARE(std::distance(up_list.begin(), up_list.end()), 2);
    QCOMPARE(QString(up_list.first_child().attribute("Mnemonic").value()),
             QString("Tank level <&>"));
    // Attributes keep their order, with Enable first.
    QCOMPARE(QString(up_list.first_child().first_attribute().name()), QString("Enable"));

    // Step 4: update, firmware and configuration, with read-back.
    auto* boot = w->findChild<TFBoot*>();
    While_Modal(boot, [&] {
        const char* ip[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
        const char* octets[] = {"10", "0", "0", "77"};
        for (int k = 0; k < 4; ++k)
            Child<QLineEdit>(boot, ip[k])->setText(octets[k]);
        Child<QComboBox>(boot, "CB_Update_Options")->setCurrentIndex(0);
        Child<QCheckBox>(boot, "CB_Update_Option_Read_Back")->setChecked(true);
        boot->Btn_UpdateClick();
        // Waits, processing events, up to 20 seconds for the update sequence to finish before the
        // dialog is closed.
        QTRY_VERIFY_WITH_TIMEOUT(!boot->findChild<Update_Sequence*>()->Is_Busy(), 20000);
        boot->reject();
    });
    // The short key is asked about again before the images are written.
    fakes.Messages.Expect_Question(
        "These fields are shorter than they should be; the device image will pad them with "
        "leading zeros:\n\nNetwork Session Key (15½ of 16 bytes)\n\nA padded value differs "
        "from the one registered on the network server. Save anyway?",
        true);
    // One click both asks the short-key question and opens the update dialog whose actions were
    // queued above.
    step("Btn_CreateBin");
    qunsetenv("FAB_STAND_IN_RECORD");
    qunsetenv("FAB_STAND_IN_MS");
    // The first echo went to the address typed as four octets in the update dialog.
    QCOMPARE(device.Hosts.value(0), QString("10.0.0.77"));
    QCOMPARE(w->State().Device_IP_Address, QString("10.0.0.77"));

    const QByteArray bank1 = Read(conf + "/bin/bank1.bin");
    QCOMPARE(bank1.size(), 2048);
    quint32 sum = 0;
    // Sums the bytes from 0 to 0x7FB into 32 bits; the sum is stored at 0x7FC, the last four of
    // the 2048 bytes.
    for (int i = 0; i < 0x7FC; ++i)
        sum += static_cast<quint8>(bank1[i]);
    QCOMPARE(U32(bank1, 0x7FC), sum);
    // Holds the four octets 10, 0, 0, 77 of the Ethernet address typed in step 2.
    QCOMPARE(bank1.mid(0x28, 4), QByteArray("\x0a\x00\x00\x4d", 4));
    QCOMPARE(U32(bank1, 0x18), 17u);
    QCOMPARE(U32(bank1, 0x190), 9600u);
    // The value equals the start address that bank2 gets in the update job below.
    QCOMPARE(U32(bank1, 0x65C), 0x80000u);

    const QByteArray bank2 = Read(conf + "/bin/bank2.bin");
    QCOMPARE(bank2.size(), 8192);
    QCOMPARE(static_cast<int>(bank2[0x00]), 5);   // EU868
    QCOMPARE(static_cast<int>(bank2[0x01]), 1);   // public
    QCOMPARE(static_cast<int>(bank2[0x03]), 3);   // data rate
    QCOMPARE(static_cast<int>(bank2[0x42]), 115); // payload
    QCOMPARE(bank2.mid(0x04, 4), QByteArray("\x12\xab\x34\xcd", 4));
    // The short key padded with a zero in front, the generated one as it was shown.
    QCOMPARE(bank2.mid(0x10, 16), QByteArray::fromHex("02b7e151628aed2a6abf7158809cf4f3"));
    // The generated key is written exactly as the text the field showed.
    QCOMPARE(bank2.mid(0x20, 16), QByteArray::fromHex(app_session_key.toLatin1()));
    QCOMPARE(U16(bank2, 0x50), quint16(1));
    QCOMPARE(U16(bank2, 0x52), quint16(1));
    // The exact bytes of the first uplink rule and, below, of the downlink rule, as the image
    // builder packed them.
    QCOMPARE(bank2.mid(0x400, 12),
             QByteArray("\x0a\x00\x04\x00\x05\x02\x00\x00\x3c\x00\x00\x00", 12));
    QCOMPARE(bank2.mid(0x1000, 12),
             QByteArray("\x64\x00\x08\x00\x00\x02\x00\x00\x00\x00\x00\x00", 12));

    QCOMPARE(Xml_Load(program + "/Ethernet_Update.xml", doc), Xml_Load_Result::Loaded);
    const pugi::xml_node job = Xml_First_Node(doc);
    QCOMPARE(QString(job.name()), QString("Ethernet_Update"));
    QCOMPARE(Xml_Child_Text_Or(job, "IP_Address_Dev", "?"), QString("10.0.0.77"));
    QStringList files;
    for (const pugi::xml_node& op : job.child("Operations").children("Operation"))
        files << Xml_Child_Text_Or(op, "Ope_FileName", "?") + " @ " +
                     Xml_Child_Text_Or(op, "Ope_Start_Address", "?") + " rb " +
                     Xml_Child_Text_Or(op, "Ope_Read_Back", "?");
    // Each operation lists its file in native separators, its start address and the read-back flag
    // ticked in the update dialog.
    QCOMPARE(
        files,
        (QStringList{QDir::toNativeSeparators(program + "/MASTER/SimX4410.sim") + " @ 0x8000 rb 1",
                     QDir::toNativeSeparators(conf + "/bin/bank1.bin") + " @ 0x07000 rb 1",
                     QDir::toNativeSeparators(conf + "/bin/bank2.bin") + " @ 0x80000 rb 1"}));

    // The updater ran without parameters, in the configurator's working folder, after the job.
    const QByteArray ran = Read(record);
    QVERIFY2(ran.contains("parameters=0\n"), ran.constData());
    QVERIFY2(
        ran.contains("cwd=" + QDir::toNativeSeparators(QDir::currentPath()).toLocal8Bit() + "\n"),
        ran.constData());
    QVERIFY(ran.contains("<IP_Address_Dev>10.0.0.77</IP_Address_Dev>"));

    // Closing records the configuration and the device address for the next start.
    w->close();
    w.reset();
    // The settings are read from the file only after the window has been destroyed.
    const Program_Settings saved = Read_Settings(program + "/Fabricor.xml");
    QCOMPARE(saved.Conf_Name, QString("Boiler House"));
    QCOMPARE(saved.Device_IP_Address, QString("10.0.0.77"));
    // Checked last, because both questions were declared during the walk.
    VERIFY_MESSAGES(fakes.Messages);
}

QTEST_MAIN(Test_End_To_End)
#include "Test_End_To_End.moc"
