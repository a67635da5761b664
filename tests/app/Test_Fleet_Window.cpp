// The Configurations window's fleet parts on real folders: "Create from list…" with its preview
// of what each row makes, its problems marked and Create locked while there is one, the keys
// generated and kept; and the registration file of the configurations selected.

#include "Fields_With_Keys.h"
#include "Find_Child.h"
#include "Temp_Program.h"
#include "app/UConfigurations.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Fleet_Create.h"
#include "manage/Fleet_List.h"
#include "manage/Fleet_Texts.h"
#include "manage/Registration_Export.h"
#include "params/Region_Table.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

namespace {

// The rules file written beside every site's parameters: one uplink row, enabled, and an empty
// downlink section.
const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Tank\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n";

// A site's parameters joining over the air on EU868, its payload fitting its data rate.
Par_Gen_Fields Site_Fields()
{
    // Built from the keyed fields, then set to EU868 with the band's first data rate and the
    // largest payload that rate allows, so the template itself never shows a payload problem in
    // the preview.
    Par_Gen_Fields f = Fields_With_Keys();
    f.LoRa_RF_Band = QStringLiteral("EU868");
    f.LoRa_DataRate = Change_LoRa_DataRate(f.LoRa_RF_Band).first();
    f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
    f.LoRa_Activation_Method = Activation_Method_Items()[1];
    return f;
}

// Returns the permission bits of path, special bits included (mask 07777), or -1 when stat fails;
// a file written owner-only reads as 0600.
int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Runs act on the modal dialog of that class name as soon as it is shown; another dialog, or
// none, fails the test and is closed, so that the test never waits for a click.
void When_Shown(const QString& name, std::function<void(QDialog&)> act)
{
    // A zero-time single shot runs once the event loop turns, which first happens inside the modal
    // dialog's own exec loop, so the dialog is already the active modal widget by then.
    QTimer::singleShot(0, qApp, [name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name) {
            act(*dialog);
            // act may already have closed the dialog (Create accepts it); reject is only needed
            // when it is still open, so that exec returns.
            if (dialog->isVisible())
                dialog->reject();
            return;
        }
        // A wrong dialog is rejected first so that its exec returns and the failure is reported
        // instead of the test hanging.
        if (dialog)
            dialog->reject();
        QFAIL(qPrintable("the dialog " + name + " was not shown"));
    });
}

// One line of the preview table as it is shown.
struct Preview_Line {
    QString Line;
    QStringList Cells; // name, activation, changes, problem
    bool Marked;       // drawn as a row with a problem
};

QList<Preview_Line> Preview(QDialog& dialog)
{
    auto* table = Own_Child<QTableWidget>(&dialog, "TW_Devices");
    QList<Preview_Line> lines;
    for (int r = 0; r < table->rowCount(); ++r) {
        Preview_Line line{
            table->verticalHeaderItem(r)->text(), {}, !table->item(r, 0)->icon().isNull()};
        for (int c = 0; c < table->columnCount(); ++c)
            line.Cells.append(table->item(r, c)->text());
        lines.append(line);
    }
    return lines;
}

// A program folder with the configuration "Site A" (parameters, rules, commissioning sheet) and
// the Configurations window on it, shown, "Site A" selected.
struct Fleet_Sites : Temp_Program {
    // Declared before Window so it is set from State before the window is built.
    QString Projects = State->Projects_Folder;
    TFConfigurations Window{*State, *State, *State, Edge};

    Fleet_Sites()
    {
        // The same steps as any later site, so Site A is written, selected and shown the same way
        // as sites added by a test.
        Write_Site("Site A", "0004A30B001C0001");
        Window.show();
    }

    void Write_Site(const QString& name, const QString& dev_eui)
    {
        Write_File("PROJECTS/" + name + "/ParGen.xml", Par_Gen_Bytes(Site_Fields()));
        Write_File("PROJECTS/" + name + "/LoRaWAN_SetAccess.xml", Rules);
        QDir().mkpath(Projects + u'/' + name + "/bin");
        Commissioning_Sheet sheet;
        sheet.DevEUI = dev_eui;
        sheet.Site = QStringLiteral("Depot");
        // Write_Commissioning returns nothing on success, hence the negation.
        QVERIFY(!Write_Commissioning(Projects + u'/' + name, sheet));
        // The site is selected before the window rebuilds and shows its list, so the new folder is
        // listed and stays selected.
        Window.Selected = name;
        Window.Ensure_Built();
        Window.FormShow();
    }

    // Writes the list of devices outside the program's folder and answers the file dialog with it.
    QString Offer_List(const QByteArray& csv)
    {
        // The path is relative to the temporary folder, outside PROJECTS, so the list itself never
        // appears among the configurations; the queued answer is taken by the next file dialog.
        const QString path = Write_File("lists/devices.csv", csv);
        Chooser.Answers.push_back(path);
        return path;
    }

    QStringList Listed()
    {
        QStringList names;
        auto* list = Own_Child<QListWidget>(&Window, "ListBox1");
        for (int k = 0; k < list->count(); ++k)
            names.append(list->item(k)->text());
        return names;
    }

    void Select(const QStringList& names)
    {
        auto* list = Own_Child<QListWidget>(&Window, "ListBox1");
        // Earlier selections are cleared, then each row whose text equals a name exactly is added
        // with Select, which keeps the rows already chosen.
        list->clearSelection();
        for (int k = 0; k < list->count(); ++k)
            if (names.contains(list->item(k)->text())) {
                list->setCurrentRow(k, QItemSelectionModel::Select);
            }
    }

    void Click(const char* button) { Own_Child<QPushButton>(&Window, button)->click(); }
    QString Done() { return Own_Child<QLabel>(&Window, "L_Done")->text(); }
    QString Text(const Fault& fault) const { return State->Text(fault); }
};

} // namespace

class Test_Fleet_Window : public QObject {
    Q_OBJECT

private slots:
    // The list starts with a UTF-8 byte order mark, uses semicolons and CRLF line ends, and leaves
    // Pump 1's site empty.
    void Preview_Then_Create()
    {
        Fleet_Sites fx;
        fx.Offer_List("\xEF\xBB\xBFname;modbus_id;dev_eui;site\r\n"
                      "Pump 1;5;0004A30B001C1001;\r\n"
                      "Pump 2;6;0004A30B001C1002;North\r\n");
        QList<Preview_Line> preview;
        bool create_enabled = false;
        When_Shown("TFFleet", [&](QDialog& dialog) {
            preview = Preview(dialog);
            auto* create = Own_Child<QPushButton>(&dialog, "Btn_Create");
            create_enabled = create->isEnabled();
            create->click();
        });
        // The information message must report two configurations created; VERIFY_MESSAGES fails on
        // any message not expected.
        fx.Messages.Expect_Information(fx.Text(Fault(Fleet_Text::Created, {2})));
        fx.Click("Btn_Create_From_List");
        VERIFY_MESSAGES(fx.Messages);

        QCOMPARE(fx.Chooser.Asked.size(), 1);
        QVERIFY(
            fx.Chooser.Asked[0].startsWith("open " + fx.Text(Fault(Fleet_Text::Create_From_List))));
        QCOMPARE(preview.size(), 2);
        QCOMPARE(preview[0].Line, QString("2"));
        QCOMPARE(preview[0].Cells, QStringList({"Pump 1", "OTAA", "dev_eui, modbus_id", ""}));
        QCOMPARE(preview[1].Line, QString("3"));
        QCOMPARE(preview[1].Cells, QStringList({"Pump 2", "OTAA", "dev_eui, modbus_id, site", ""}));
        QVERIFY(!preview[0].Marked && !preview[1].Marked);
        QVERIFY(create_enabled);

        QCOMPARE(fx.Listed(), QStringList({"Pump 1", "Pump 2", "Site A"}));
        // Pump 2 takes its Modbus ID and sheet from its row and the application key from Site A,
        // which its row does not name.
        const Par_Gen_Read pump = Read_Par_Gen(fx.Projects + "/Pump 2/ParGen.xml");
        QCOMPARE(pump.Fields.Modbus_Slave_IDDevice, QString("6"));
        QCOMPARE(pump.Fields.LoRa_Application_Key, Site_Fields().LoRa_Application_Key);
        Commissioning_Sheet sheet;
        QVERIFY(!Read_Commissioning(fx.Projects + "/Pump 2", sheet));
        QCOMPARE(sheet.DevEUI, QString("0004A30B001C1002"));
        QCOMPARE(sheet.Site, QString("North"));
        // A created configuration also gets its images built into bin.
        QVERIFY(QFileInfo::exists(fx.Projects + "/Pump 1/bin/bank1.bin"));
    }

    void Rows_With_Problems_Create_Nothing_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("faulty"); // the line of the row marked
        QTest::newRow("Modbus ID out of range")
            << QByteArray("name,modbus_id\nP1,5\nP2,300\n") << 3;
        QTest::newRow("an existing configuration's name")
            << QByteArray("name,modbus_id\nsite a,5\nP2,6\n") << 2;
        QTest::newRow("a DevEUI twice")
            << QByteArray("name;dev_eui\nP1;0004A30B001C1001\nP2;0004A30B001C1001\n") << 3;
        // P1's key has 8 digits and is the problem; P2's empty key is no problem, it keeps the
        // template's.
        QTest::newRow("a key with too few digits")
            << QByteArray("name;app_key\nP1;00112233\nP2;\n") << 2;
        QTest::newRow("quoted name with a bad character")
            << QByteArray("name;modbus_id\n\"P;1\";5\n\"a/b\";6\n") << 3;
    }
    void Rows_With_Problems_Create_Nothing()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, faulty);
        Fleet_Sites fx;
        fx.Offer_List(csv);
        // Every entry below PROJECTS is recorded so that anything created, even partly, changes
        // the comparison.
        const QStringList before = Everything_Below(fx.Projects);
        QList<Preview_Line> preview;
        bool create_enabled = true;
        When_Shown("TFFleet", [&](QDialog& dialog) {
            preview = Preview(dialog);
            auto* create = Own_Child<QPushButton>(&dialog, "Btn_Create");
            create_enabled = create->isEnabled();
            // The click still happens so that a button wrongly left enabled would create something
            // and fail the folder comparison.
            create->click(); // a locked button does nothing
        });
        fx.Click("Btn_Create_From_List");
        VERIFY_MESSAGES(fx.Messages);

        QVERIFY(!create_enabled);
        QCOMPARE(preview.size(), 2);
        for (const Preview_Line& line : preview) {
            const bool wrong = line.Line.toInt() == faulty;
            QCOMPARE(line.Marked, wrong);
            // The problem column is filled on the marked row only and empty on the other one.
            QCOMPARE(line.Cells[3].isEmpty(), !wrong);
            if (wrong) // the problem names the row's line
                QVERIFY2(line.Cells[3].contains(QString::number(faulty)),
                         qPrintable(line.Cells[3]));
        }
        QCOMPARE(Everything_Below(fx.Projects), before);
        QCOMPARE(fx.Listed(), QStringList({"Site A"}));
    }

    // P1 leaves its application key empty and P2 gives one; the preview is read before and after
    // Generate keys is checked.
    void Generated_Keys_Are_Kept_And_Taken()
    {
        Fleet_Sites fx;
        const QString list_path =
            fx.Offer_List("name,app_key,dev_eui\nP1,,0004A30B001C1001\n"
                          "P2,000102030405060708090A0B0C0D0E0F,0004A30B001C1002\n");
        QList<Preview_Line> without, with;
        When_Shown("TFFleet", [&](QDialog& dialog) {
            without = Preview(dialog);
            Own_Child<QCheckBox>(&dialog, "CB_Generate_Keys")->setChecked(true);
            with = Preview(dialog);
            Own_Child<QPushButton>(&dialog, "Btn_Create")->click();
        });
        // The generated keys are kept in a copy of the list whose path the information message
        // names after the created count.
        const QString copy = Generated_List_Path(list_path);
        fx.Messages.Expect_Information(fx.Text(Fault(Fleet_Text::Created, {2})
                                                   .Add_Words("\n")
                                                   .Add_Text(Fleet_Text::Keys_Kept_In)
                                                   .Add_Words(QDir::toNativeSeparators(copy))));
        fx.Click("Btn_Create_From_List");
        VERIFY_MESSAGES(fx.Messages);

        // An empty key keeps the template's unless generated.
        QCOMPARE(without[0].Cells[2], QString("dev_eui"));
        // Only P1's key is generated and its change is tagged as such; P2's given key is a plain
        // change.
        QCOMPARE(with[0].Cells[2], "dev_eui, app_key" + fx.Text(Fault(Fleet_Text::Generated)));
        QCOMPARE(with[1].Cells[2], QString("dev_eui, app_key"));

        // The kept list holds keys, so it must be readable by its owner only.
        QCOMPARE(Mode(copy), 0600);
        Fleet_List kept;
        QVERIFY(!Read_Fleet_List(copy, kept));
        QCOMPARE(kept.Rows.size(), 2);
        const QString generated = kept.Value(kept.Rows[0], Fleet_Column::App_Key);
        // 32 hex digits make a 16-byte key; it must differ from the template's and be the one
        // written into P1's parameters.
        QCOMPARE(generated.size(), 32);
        QVERIFY(generated != Site_Fields().LoRa_Application_Key);
        QCOMPARE(Read_Par_Gen(fx.Projects + "/P1/ParGen.xml").Fields.LoRa_Application_Key,
                 generated);
        QCOMPARE(Read_Par_Gen(fx.Projects + "/P2/ParGen.xml").Fields.LoRa_Application_Key,
                 QString("000102030405060708090A0B0C0D0E0F"));
    }

    void Unreadable_List_Or_Template_Is_Shown()
    {
        Fleet_Sites fx;
        const QString path = fx.Offer_List("name;colour\nP1;red\n");
        Fleet_List list;
        // The same list read directly yields the fault whose text the window must show as an
        // error.
        const auto fault = Read_Fleet_List(path, list);
        QVERIFY(fault);
        fx.Messages.Expect_Error(fx.Text(*fault));
        fx.Click("Btn_Create_From_List");
        VERIFY_MESSAGES(fx.Messages);

        // A template without its parameters.
        QFile::remove(fx.Projects + "/Site A/ParGen.xml");
        fx.Offer_List("name\nP1\n");
        Fleet_Template from;
        const auto refused = Read_Fleet_Template(fx.Projects + "/Site A", from);
        QVERIFY(refused);
        fx.Messages.Expect_Error(fx.Text(*refused));
        fx.Click("Btn_Create_From_List");
        VERIFY_MESSAGES(fx.Messages);

        // No answer is queued, so the file dialog returns nothing and no message may follow.
        fx.Click("Btn_Create_From_List"); // the file dialog cancelled: nothing asked
        VERIFY_MESSAGES(fx.Messages);
        QCOMPARE(fx.Listed(), QStringList({"Site A"}));
    }

    void Registration_Of_The_Selected_data()
    {
        QTest::addColumn<QString>("file");
        // The upper-case extension checks that the choice of format ignores case.
        QTest::newRow("CSV") << QString("devices.csv");
        QTest::newRow("JSON") << QString("devices.JSON");
    }
    void Registration_Of_The_Selected()
    {
        QFETCH(QString, file);
        Fleet_Sites fx;
        fx.Write_Site("Site B", "0004A30B001C0002");
        fx.Write_Site("Site C", "0004A30B001C0003");
        fx.Select({"Site A", "Site C"});
        const QString path = fx.Dir.path() + u'/' + file;
        fx.Chooser.Answers.push_back(path);
        fx.Click("Btn_Register");
        VERIFY_MESSAGES(fx.Messages);

        QCOMPARE(fx.Chooser.Asked.size(), 1);
        // The dialog proposes devices.csv whatever the test answers.
        QVERIFY2(fx.Chooser.Asked[0].contains("/devices.csv | "), qPrintable(fx.Chooser.Asked[0]));
        QVERIFY(fx.Done().startsWith(fx.Text(Fault(Fleet_Text::Registration_Written))));
        QCOMPARE(Mode(path), 0600);
        const QByteArray written = Read_File(path);
        QStringList euis;
        if (file.endsWith("csv")) {
            // The CSV holds a header and one row for each of the two selected sites, the DevEUI in
            // the second field.
            const QList<QByteArray> lines = written.trimmed().split('\n');
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines[0].startsWith("id;dev_eui;"));
            for (const QByteArray& line : lines.mid(1))
                euis.append(QString::fromUtf8(line.split(';')[1]).trimmed());
        } else {
            // The JSON form has one device object per line, its DevEUI under ids.
            for (const QByteArray& line : written.trimmed().split('\n')) {
                const QJsonObject device = QJsonDocument::fromJson(line).object();
                QVERIFY2(!device.isEmpty(), line.constData());
                euis.append(device["ids"].toObject()["dev_eui"].toString());
            }
        }
        // Sorted because the order of the written devices is not checked.
        euis.sort();
        QCOMPARE(euis, QStringList({"0004A30B001C0001", "0004A30B001C0003"}));
    }

    void Refused_Registration_Is_Shown_And_Writes_Nothing()
    {
        Fleet_Sites fx;
        // A site written with an empty DevEUI cannot be registered.
        fx.Write_Site("No EUI", "");
        fx.Select({"No EUI", "Site A"});
        const QString path = fx.Dir.path() + "/devices.csv";
        Registration_Options options;
        // Called directly with the same folders and default options to get the expected refusal,
        // and to show that a refusal leaves no file.
        const auto refused =
            Write_Registration({fx.Projects + "/No EUI", fx.Projects + "/Site A"}, options, path);
        QVERIFY(refused);
        QVERIFY(!QFileInfo::exists(path));
        fx.Chooser.Answers.push_back(path);
        fx.Messages.Expect_Error(fx.Text(*refused));
        fx.Click("Btn_Register");
        VERIFY_MESSAGES(fx.Messages);
        QVERIFY(!QFileInfo::exists(path));
        // A refused registration leaves the done label empty.
        QVERIFY(fx.Done().isEmpty());

        // No answer is queued this time, so the dialog is cancelled and nothing is shown.
        fx.Click("Btn_Register"); // the file dialog cancelled
        VERIFY_MESSAGES(fx.Messages);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(Test_Fleet_Window)
#include "Test_Fleet_Window.moc"
