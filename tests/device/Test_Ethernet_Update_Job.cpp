// The job file of the external updater: root children, the operations of each option and the
// 20 children of each operation.

#include "Temp_Program.h"
#include "Tricky_Texts.h"
#include "common/Xml_Doc.h"
#include "device/Ethernet_Update_Job.h"

#include <QDir>
#include <QTest>

namespace {

// Checks the XML job that Build_Update_Job puts into a pugixml document and that Save_Update_Job
// writes to disk: the root's fixed children, the operations each option yields and the children of
// each operation in order. Children flattens an element's children into name=text strings, and
// Operation builds the same form for an expected operation, so whole operations compare as string
// lists. Each test makes a job from a five-member brace list (address, option, read-back flag,
// master folder, configuration folder) and then inspects the result. Operation_Children gives the
// order that every operation's children must follow.
const char* const Operation_Children[] = {"Ope_Protection_Enabled",
                                          "Ope_GoToBoot_Before",
                                          "Ope_GoToApp_Before",
                                          "Ope_IP_Address",
                                          "Ope_Port",
                                          "Ope_Port_Sec",
                                          "Ope_Erase_Memory",
                                          "Ope_FileName",
                                          "Ope_Start_Address",
                                          "Ope_Memory_Type",
                                          "Ope_Bank_Type",
                                          "Ope_Read_Back",
                                          "Ope_Write_CSS",
                                          "Ope_Address_CSS",
                                          "Ope_Command_CSS",
                                          "Ope_Write_Internal_Data",
                                          "Ope_WID_Address",
                                          "Ope_WID_Command",
                                          "Ope_WID_Data",
                                          "Ope_GoToApp_After"};

// name=text for every child of node, in document order; "name" alone for a child without text.
QStringList Children(pugi::xml_node node)
{
    QStringList list;
    for (pugi::xml_node c : node.children()) {
        QString text;
        // The text is looked up by name under node through Xml_Child_Text. A child that holds
        // elements, such as Operations, makes plain false and shows as name=<...>. An empty
        // element has no first child, so it shows as its name alone, as Ope_IP_Address does.
        const bool plain = Xml_Child_Text(node, c.name(), text);
        list << (c.first_child() ? QString::fromUtf8(c.name()) + u'=' + (plain ? text : "<...>")
                                 : QString::fromUtf8(c.name()));
    }
    return list;
}

// The expected children of one operation.
QStringList Operation(const QString& file, const char* start, const char* bank, bool read_back,
                      const char* write_css, const char* internal_data, const char* go_to_app)
{
    // The values that every operation shares are written inline, and only the file, start, bank,
    // read-back, CSS, internal-data and go-to-app values vary. The file goes through
    // QDir::toNativeSeparators, so the expected name uses the platform's separator, as the job
    // does.
    return {"Ope_Protection_Enabled",
            "Ope_GoToBoot_Before=0",
            "Ope_GoToApp_Before=0",
            "Ope_IP_Address",
            "Ope_Port=2008",
            "Ope_Port_Sec=2007",
            "Ope_Erase_Memory=0",
            "Ope_FileName=" + QDir::toNativeSeparators(file),
            QStringLiteral("Ope_Start_Address=") + start,
            "Ope_Memory_Type=0",
            QStringLiteral("Ope_Bank_Type=") + bank,
            QStringLiteral("Ope_Read_Back=") + (read_back ? "1" : "0"),
            QStringLiteral("Ope_Write_CSS=") + write_css,
            "Ope_Address_CSS=0x07A00",
            "Ope_Command_CSS=0x02",
            QStringLiteral("Ope_Write_Internal_Data=") + internal_data,
            "Ope_WID_Address=0x07810",
            "Ope_WID_Command=0x02",
            "Ope_WID_Data=0x00, 0x00, 0x00, 0x01",
            QStringLiteral("Ope_GoToApp_After=") + go_to_app};
}

const QString Master = QStringLiteral("/opt/fab/MASTER");
// Conf holds a space, so the expected bank file names check that such a path reaches the job
// unchanged.
const QString Conf = QStringLiteral("/opt/fab/PROJECTS/Plant 7");

} // namespace

class Test_Ethernet_Update_Job : public QObject {
    Q_OBJECT

private slots:
    void Operations_Follow_The_Option_data();
    void Operations_Follow_The_Option();
    void Root_Holds_Device_And_Ports();
    void Operation_Children_In_Order();
    void Second_Job_Replaces_The_First();
    void Texts_Read_Back_As_Written_data();
    void Texts_Read_Back_As_Written();
};

// The option chooses the operations: 0 gives firmware then both banks, 1 firmware only, and 2 both
// banks only. In each row only the last operation has Ope_GoToApp_After=1. Only the firmware
// operation writes CSS, and only the bank1 operation writes internal data. The read-back flag
// lands in every operation.
void Test_Ethernet_Update_Job::Operations_Follow_The_Option_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("read_back");
    QTest::addColumn<QList<QStringList>>("operations");

    const QString fw = Master + "/SimX4410.sim";
    const QString b1 = Conf + "/bin/bank1.bin";
    const QString b2 = Conf + "/bin/bank2.bin";
    QTest::newRow("firmware and configuration")
        << 0 << true
        << QList<QStringList>{Operation(fw, "0x8000", "1", true, "1", "0", "0"),
                              Operation(b1, "0x07000", "2", true, "0", "1", "0"),
                              Operation(b2, "0x80000", "2", true, "0", "0", "1")};
    QTest::newRow("firmware only, read back")
        << 1 << true << QList<QStringList>{Operation(fw, "0x8000", "1", true, "1", "0", "1")};
    QTest::newRow("configuration only, no read back")
        << 2 << false
        << QList<QStringList>{Operation(b1, "0x07000", "2", false, "0", "1", "0"),
                              Operation(b2, "0x80000", "2", false, "0", "0", "1")};
    // Options outside 0 to 2, and -1 too, give no operation at all.
    QTest::newRow("unknown option") << 3 << true << QList<QStringList>{};
    QTest::newRow("no option selected") << -1 << true << QList<QStringList>{};
}

void Test_Ethernet_Update_Job::Operations_Follow_The_Option()
{
    QFETCH(int, option);
    QFETCH(bool, read_back);
    QFETCH(QList<QStringList>, operations);
    pugi::xml_document doc;
    Build_Update_Job(doc, {"192.168.2.205", option, read_back, Master, Conf});
    const pugi::xml_node ops = Xml_First_Node(doc).child("Operations");
    // The Operations element must exist even when the option yields no operation.
    QVERIFY(ops);
    QList<QStringList> found;
    for (pugi::xml_node op : ops.children()) {
        // Every child of Operations must be named Operation. The lists are then compared in order,
        // so an extra, missing or reordered operation fails.
        QCOMPARE(QString::fromUtf8(op.name()), QStringLiteral("Operation"));
        found << Children(op);
    }
    QCOMPARE(found, operations);
}

void Test_Ethernet_Update_Job::Root_Holds_Device_And_Ports()
{
    pugi::xml_document doc;
    // The root children checked here are fixed, whatever the option or read-back flag.
    Build_Update_Job(doc, {"10.0.0.7", 2, false, Master, Conf});
    const pugi::xml_node root = Xml_First_Node(doc);
    QCOMPARE(QString::fromUtf8(root.name()), QStringLiteral("Ethernet_Update"));
    QCOMPARE(root.next_sibling(), pugi::xml_node()); // nothing but the root
    QStringList children = Children(root);
    // takeLast checks that Operations is the last root child and removes it, so the rest compares
    // as the eight children before it, in order.
    QCOMPARE(children.takeLast(), QStringLiteral("Operations=<...>"));
    QCOMPARE(children, (QStringList{"Version=1000", "Title=Tarnwell - CFX4410 Ethernet Update",
                                    "IP_Address_Dev=10.0.0.7", "Application_Port=10000",
                                    "Boot_Port=2008", "Boot_Port_Sec=2007",
                                    "Address_Protection=0x07800", "Protections=<...>"}));
    // Protections must hold exactly one child, with this text.
    QCOMPARE(Children(root.child("Protections")), QStringList{"Protection=0x2C8"});
}

void Test_Ethernet_Update_Job::Operation_Children_In_Order()
{
    pugi::xml_document doc;
    // Option 0 gives three operations, so each kind of operation is checked.
    Build_Update_Job(doc, {"1.2.3.4", 0, true, Master, Conf});
    for (pugi::xml_node op : Xml_First_Node(doc).child("Operations").children()) {
        int k = 0;
        // QCOMPARE on two const char* compares their contents, not the pointers.
        for (pugi::xml_node c : op.children())
            QCOMPARE(c.name(), Operation_Children[k++]);
        // k counts the children, so every operation must have exactly the twenty names of
        // Operation_Children.
        QCOMPARE(k, 20);
    }
}

void Test_Ethernet_Update_Job::Second_Job_Replaces_The_First()
{
    Temp_Program fx;
    const QString path = fx.Path("Ethernet_Update.xml");
    // The old file is 20000 spaces plus an element, far longer than a job. If saving kept the old
    // length, its tail would remain and the byte comparison below would fail.
    fx.Write_File("Ethernet_Update.xml", QByteArray(20000, ' ') + "<old/>");
    QVERIFY(Save_Update_Job(path, {"192.168.2.205", 0, true, Master, Conf}));
    // The second save changes the address, the option and the read-back flag, so the file must
    // equal a freshly built second job, not the first one.
    QVERIFY(Save_Update_Job(path, {"192.168.2.206", 1, false, Master, Conf}));
    pugi::xml_document fresh;
    Build_Update_Job(fresh, {"192.168.2.206", 1, false, Master, Conf});
    QCOMPARE(Read_File(path), Xml_To_Bytes(fresh));

    QString error;
    // A path inside a folder that does not exist makes Save_Update_Job return false and fill the
    // error text.
    QVERIFY(!Save_Update_Job(fx.Path("no such folder/Ethernet_Update.xml"),
                             {"1.2.3.4", 0, true, Master, Conf}, &error));
    QVERIFY(!error.isEmpty());
}

void Test_Ethernet_Update_Job::Texts_Read_Back_As_Written_data()
{
    // The rows and their text column come from Add_Tricky_Text_Rows.
    Add_Tricky_Text_Rows();
}

// The address as typed and the folders the files lie in, whatever they hold, reach the updater
// as they are.
void Test_Ethernet_Update_Job::Texts_Read_Back_As_Written()
{
    QFETCH(QString, text);
    Temp_Program fx;
    const QString path = fx.Path("Ethernet_Update.xml");
    // The text goes into the address and into both folder names, so it must reach IP_Address_Dev
    // and all three file names unchanged.
    const QString master = "/opt/" + text + "/MASTER";
    const QString conf = "/opt/fab/PROJECTS/" + text;
    QVERIFY(Save_Update_Job(path, {text, 0, false, master, conf}));
    pugi::xml_document doc;
    QCOMPARE(Xml_Load(path, doc), Xml_Load_Result::Loaded);
    const pugi::xml_node root = Xml_First_Node(doc);
    QCOMPARE(Xml_Child_Text_Or(root, "IP_Address_Dev", QString()), text);
    QStringList found;
    for (pugi::xml_node op : root.child("Operations").children())
        found << Children(op);
    // Option 0 without read-back gives three operations, in the order firmware, bank1, bank2.
    QCOMPARE(found, Operation(master + "/SimX4410.sim", "0x8000", "1", false, "1", "0", "0") +
                        Operation(conf + "/bin/bank1.bin", "0x07000", "2", false, "0", "1", "0") +
                        Operation(conf + "/bin/bank2.bin", "0x80000", "2", false, "0", "0", "1"));
}

QTEST_GUILESS_MAIN(Test_Ethernet_Update_Job)
#include "Test_Ethernet_Update_Job.moc"
