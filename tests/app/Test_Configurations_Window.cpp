// The window "Configurations" on real folders: each action through its button, the names asked
// for in the real name dialog, the files chosen through the file-dialog stand-in; and the way to
// it from step 1's open dialog.

#include "Fields_With_Keys.h"
#include "Find_Child.h"
#include "Temp_Program.h"
#include "app/UConfigurations.h"
#include "app/UFabricoreFirmWare.h"
#include "app/UOpenConf.h"
#include "params/Region_Table.h"
#include "state/Configurations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray Rules = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" "
                         "StartByte=\"10\" NumByte=\"4\" Mnemonic=\"Tank\" />\n"
                         "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n";

// A site's parameters, with the payload of its data rate: its rules fit and it can be built.
Par_Gen_Fields Site_Fields(const QString& modbus_id)
{
    // Keys come filled in, so the export, compare and report tests have keys to strip, hide or
    // print.
    Par_Gen_Fields f = Fields_With_Keys();
    f.Modbus_Slave_IDDevice = modbus_id;
    f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
    return f;
}

// Runs act on the modal dialog of that class name as soon as it is shown. Another dialog, or
// none, fails the test and is closed, so that the test never waits for a click.
void When_Shown(const QString& name, std::function<void(QDialog&)> act)
{
    // A zero-delay timer fires at the next turn of an event loop, which is the modal loop started
    // by the click that follows, so When_Shown must be called before that click; name and act are
    // captured by value because this function has returned by then.
    QTimer::singleShot(0, qApp, [name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Matching the object name tells the expected dialog apart from any other modal window,
        // such as a message box.
        if (dialog && dialog->objectName() == name) {
            act(*dialog);
            return;
        }
        // Rejecting first lets the blocked exec return, so the click returns and QFAIL's failure
        // is reported instead of the test hanging.
        if (dialog)
            dialog->reject();
        QFAIL(qPrintable("the dialog " + name + " was not shown"));
    });
}

// Answers the next name dialog: each name in turn is typed and confirmed; a name the dialog
// refuses leaves it open for the next one. Cancel after the last one when the dialog is still
// open. start receives what the field held first.
void Answer_Names(const QStringList& names, QString* start = nullptr)
{
    // A name the dialog accepts closes it, so the loop stops early and any later names go unused.
    When_Shown("TFConf_Name", [names, start](QDialog& dialog) {
        auto* field = Own_Child<QLineEdit>(&dialog, "E_New_Proj");
        // Read before typing, so the caller sees the name the dialog proposed, such as "Site A
        // (2)" for a duplicate.
        if (start)
            *start = field->text();
        for (const QString& name : names) {
            if (!dialog.isVisible())
                return;
            field->setText(name);
            Own_Child<QPushButton>(&dialog, "Btn_OK")->click();
        }
        // With an empty list this is the only action taken, which is how the tests cancel the
        // dialog.
        if (dialog.isVisible())
            Own_Child<QPushButton>(&dialog, "Btn_Cancel")->click();
    });
}

// A program folder with the configuration "Site A" (parameters, rules, a device image) and the
// window on it, shown.
struct Sites : Temp_Program {
    // Both members are initialised after the Temp_Program base, so State and Edge already exist.
    QString Projects = State->Projects_Folder;
    TFConfigurations Window{*State, *State, *State, Edge};

    Sites()
    {
        // Written before show() so the first showing already lists it.
        Write_Site("Site A", "17");
        Window.show();
    }

    void Write_Site(const QString& name, const QString& modbus_id)
    {
        Write_File("PROJECTS/" + name + "/ParGen.xml", Par_Gen_Bytes(Site_Fields(modbus_id)));
        Write_File("PROJECTS/" + name + "/LoRaWAN_SetAccess.xml", Rules);
        // Any content will do; the duplicate test compares these 64 bytes one by one.
        Write_File("PROJECTS/" + name + "/bin/bank1.bin", QByteArray(64, '\x5a'));
    }

    QString File_Of(const QString& name, const QString& file) const
    {
        return Projects + u'/' + name + u'/' + file;
    }

    QStringList Listed()
    {
        QStringList names;
        auto* list = Own_Child<QListWidget>(&Window, "ListBox1");
        for (int k = 0; k < list->count(); ++k)
            names.append(list->item(k)->text());
        return names;
    }

    QString Current()
    {
        const QListWidgetItem* item = Own_Child<QListWidget>(&Window, "ListBox1")->currentItem();
        // No current item gives an empty string, which happens after the last configuration is
        // deleted.
        return item ? item->text() : QString();
    }

    void Click(const char* button) { Own_Child<QPushButton>(&Window, button)->click(); }
    // Only ever ticks; no test needs to clear a box.
    void Tick(const char* box) { Own_Child<QCheckBox>(&Window, box)->setChecked(true); }
    QString Done() { return Own_Child<QLabel>(&Window, "L_Done")->text(); }

    // Refreshes the window as a new showing does.
    void Show_Again(const QString& selected)
    {
        // Selected must be set before FormShow, which chooses the current item from it.
        Window.Selected = selected;
        Window.FormShow();
    }
};

} // namespace

class Test_Configurations_Window : public QObject {
    Q_OBJECT

private slots:
    void List_Sorted_Ignoring_Case_With_The_Exact_Name_Selected()
    {
        Sites fx;
        // ".hidden" begins with a dot and never appears in the list; "plant_1" and "Plant_1"
        // differ only in case.
        for (const char* name : {"plant_1", "Plant_1", "beta", ".hidden"})
            QDir().mkpath(fx.Projects + u'/' + name);
        fx.Show_Again("plant_1");
        QCOMPARE(fx.Listed(), QStringList({"beta", "Plant_1", "plant_1", "Site A"}));
        QCOMPARE(fx.Current(), QString("plant_1"));
        // With no exact match, the case-blind search settles on "Plant_1", the first of the two
        // equal names in the list.
        fx.Show_Again("PLANT_1"); // no exact match: the first one ignoring case
        QCOMPARE(fx.Current(), QString("Plant_1"));
    }

    void Duplicate_data()
    {
        // In the second row, "Site A" already exists, "bad:name" holds a colon, " " is blank and
        // ".hidden" begins with a dot, so four errors come before "Site B" is taken.
        QTest::addColumn<QStringList>("names"); // typed in turn; the last one is taken
        QTest::addColumn<int>("refusals");      // of the names before it
        QTest::newRow("new name") << QStringList{"Site B"} << 0;
        QTest::newRow("refused names, then a good one")
            << QStringList{"Site A", "bad:name", " ", ".hidden", "Site B"} << 4;
    }
    void Duplicate()
    {
        QFETCH(QStringList, names);
        QFETCH(int, refusals);
        Sites fx;
        for (int k = 0; k < refusals; ++k)
            fx.Messages.Expect_Error(
                fx.State->Text(*Check_New_Configuration(fx.Projects, names[k])));
        QString start;
        Answer_Names(names, &start);
        fx.Click("Btn_Duplicate");
        VERIFY_MESSAGES(fx.Messages);

        QCOMPARE(start, QString("Site A (2)")); // a free name is proposed
        QCOMPARE(fx.Listed(), QStringList({"Site A", "Site B"}));
        QCOMPARE(fx.Current(), QString("Site B"));
        // All three files, including the one in bin, must match byte for byte.
        for (const char* file : {"ParGen.xml", "LoRaWAN_SetAccess.xml", "bin/bank1.bin"})
            QCOMPARE(Read_File(fx.File_Of("Site B", file)), Read_File(fx.File_Of("Site A", file)));
    }

    void Cancelled_Names_Change_Nothing()
    {
        Sites fx;
        fx.State->Activate_Configuration("Site A");
        // A listing of the whole program folder, so any file created, moved or removed makes the
        // later comparison fail.
        const QStringList before = Everything_Below(fx.Dir.path());
        for (const char* button : {"Btn_Duplicate", "Btn_Rename"}) {
            // An empty list cancels the dialog at once, first for Duplicate and then for Rename.
            Answer_Names({});
            fx.Click(button);
        }
        QCOMPARE(Everything_Below(fx.Dir.path()), before);
        QCOMPARE(fx.State->Active_Conf_Name, QString("Site A"));
    }

    void Rename_Takes_The_Active_Configuration_Along()
    {
        Sites fx;
        fx.Write_Site("Other", "3");
        fx.State->Activate_Configuration("Site A");
        fx.Show_Again("Site A");
        // "Other" already exists and is refused; "Site C" is then accepted.
        fx.Messages.Expect_Error(fx.State->Text(*Check_New_Configuration(fx.Projects, "Other")));
        Answer_Names({"Other", "Site C"});
        fx.Click("Btn_Rename");
        VERIFY_MESSAGES(fx.Messages);

        QCOMPARE(fx.Listed(), QStringList({"Other", "Site C"}));
        QCOMPARE(fx.Current(), QString("Site C"));
        QCOMPARE(fx.State->Active_Conf_Name, QString("Site C"));
        QCOMPARE(fx.State->Active_Conf_Folder, fx.Projects + "/Site C");
        // The state's file paths follow the folder to its new name, and the file is really there.
        QCOMPARE(fx.State->Files.Par_Gen, fx.Projects + "/Site C/ParGen.xml");
        QVERIFY(QFileInfo::exists(fx.State->Files.Par_Gen));

        // Renaming another configuration leaves the active one as it is.
        fx.Show_Again("Other");
        Answer_Names({"Site D"});
        fx.Click("Btn_Rename");
        QCOMPARE(fx.Listed(), QStringList({"Site C", "Site D"}));
        QCOMPARE(fx.State->Active_Conf_Name, QString("Site C"));
    }

    void Delete_data()
    {
        QTest::addColumn<bool>("has_trash");
        QTest::addColumn<bool>("first_answer");
        QTest::addColumn<bool>("second_answer"); // asked only when there is no trash
        QTest::addColumn<bool>("deleted");
        // Traced: with a trash, Yes to the first question deletes it. With no trash, Yes then No
        // keeps it, and Yes then Yes removes it for good.
        QTest::newRow("to the trash") << true << true << false << true;
        QTest::newRow("answered No") << true << false << false << false;
        QTest::newRow("no trash, kept") << false << true << false << false;
        QTest::newRow("no trash, removed for good") << false << true << true << true;
    }
    void Delete()
    {
        QFETCH(bool, has_trash);
        QFETCH(bool, first_answer);
        QFETCH(bool, second_answer);
        QFETCH(bool, deleted);
        Sites fx;
        fx.Write_Site("Other", "3");
        // The trash lives under XDG_DATA_HOME/Trash, so where this path points decides whether a
        // trash can be used.
        const QString data_home = fx.Path("home-data");
        if (has_trash)
            QDir().mkpath(data_home);
        else
            fx.Write_File("home-data", "x"); // the trash cannot be made there
        qputenv("XDG_DATA_HOME", data_home.toLocal8Bit());
        fx.State->Activate_Configuration("Site A");
        fx.Show_Again("Site A");

        fx.Messages.Expect_Question("Move this configuration to the trash? Site A", first_answer);
        if (!has_trash)
            fx.Messages.Expect_Question(
                "Error! The configuration cannot be moved to the trash: no trash folder: " +
                    data_home +
                    "/Trash\n\nDelete it for good instead? This cannot be undone: "
                    "Site A",
                second_answer);
        fx.Click("Btn_Delete");
        VERIFY_MESSAGES(fx.Messages);

        QCOMPARE(QFileInfo::exists(fx.Projects + "/Site A"), !deleted);
        QCOMPARE(fx.State->Has_Active_Configuration(), !deleted);
        QCOMPARE(fx.State->Active_Conf_Name, deleted ? QString() : QString("Site A"));
        // After a deletion the only one left, "Other", becomes current.
        QCOMPARE(fx.Listed(), deleted ? QStringList{"Other"} : QStringList({"Other", "Site A"}));
        QCOMPARE(fx.Current(), deleted ? QString("Other") : QString("Site A"));
        // The trash keeps moved items under files/, so the configuration's parameters end up there
        // only when a trash existed and the answer was Yes.
        QCOMPARE(QFileInfo::exists(data_home + "/Trash/files/Site A/ParGen.xml"),
                 has_trash && deleted);
    }

    void Deleting_The_Last_One_Leaves_Nothing_To_Act_On()
    {
        Sites fx;
        // home-data is not made beforehand; only the one trash question is expected, so moving to
        // the trash still succeeds here.
        qputenv("XDG_DATA_HOME", fx.Path("home-data").toLocal8Bit());
        fx.Messages.Expect_Question("Move this configuration to the trash? Site A", true);
        fx.Click("Btn_Delete");
        QVERIFY(fx.Listed().isEmpty());
        QVERIFY(fx.Window.Selected.isEmpty());
        // With no configuration left, only Import still has something to act on.
        for (const char* button : {"Btn_Duplicate", "Btn_Rename", "Btn_Delete", "Btn_Export",
                                   "Btn_Compare", "Btn_Report"})
            QVERIFY2(!Own_Child<QPushButton>(&fx.Window, button)->isEnabled(), button);
        QVERIFY(Own_Child<QPushButton>(&fx.Window, "Btn_Import")->isEnabled());
    }

    void Export_And_Import_data()
    {
        QTest::addColumn<bool>("without_keys");
        QTest::newRow("with the keys") << false;
        QTest::newRow("without the keys") << true;
    }
    void Export_And_Import()
    {
        QFETCH(bool, without_keys);
        Sites fx;
        const QString archive = fx.Path("out/Site A.fabricor");
        QDir().mkpath(fx.Path("out"));
        if (without_keys)
            fx.Tick("CB_Without_Keys");
        // Each file-dialog request takes the next queued answer; once the queue is empty the
        // request counts as cancelled.
        fx.Chooser.Answers = {archive};
        fx.Click("Btn_Export");
        QCOMPARE(fx.Chooser.Asked.size(), 1);
        // The save dialog is offered the configuration's name with the archive extension.
        QVERIFY2(fx.Chooser.Asked[0].startsWith("save Export... | ") &&
                     fx.Chooser.Asked[0].endsWith(
                         "/Site A.fabricor | Configuration archives (*.fabricor)"),
                 qPrintable(fx.Chooser.Asked[0]));
        QVERIFY(QFileInfo(archive).isFile());
        QCOMPARE(fx.Done(), "Written: " + archive);

        // The name offered is the archive's; it is taken, so the user types another.
        fx.Chooser.Answers = {archive};
        fx.Messages.Expect_Error(fx.State->Text(*Check_New_Configuration(fx.Projects, "Site A")));
        QString start;
        Answer_Names({"Site A", "Copy"}, &start);
        fx.Click("Btn_Import");
        VERIFY_MESSAGES(fx.Messages);
        // The name proposed is the archive's base name, "Site A", which is already taken.
        QCOMPARE(start, QString("Site A"));
        // The open dialog starts in the folder the export was just written to.
        QCOMPARE(fx.Chooser.Asked[1],
                 "open Import... | " + fx.Path("out") + " | Configuration archives (*.fabricor)");
        QCOMPARE(fx.Listed(), QStringList({"Copy", "Site A"}));
        QCOMPARE(fx.Current(), QString("Copy"));
        QCOMPARE(Read_File(fx.File_Of("Copy", "LoRaWAN_SetAccess.xml")), Rules);
        QVERIFY(QFileInfo(fx.File_Of("Copy", "bin")).isDir());
        const QByteArray par_gen = Read_File(fx.File_Of("Copy", "ParGen.xml"));
        if (without_keys) {
            // Without keys, neither the sample session key nor the device address is left in the
            // imported parameters, while other fields such as the Modbus id survive.
            QVERIFY(!par_gen.contains(Sample_Network_Session_Key.toLatin1()));
            QVERIFY(!par_gen.contains(Sample_Device_Address.toLatin1()));
            QCOMPARE(Read_Par_Gen(fx.File_Of("Copy", "ParGen.xml")).Fields.Modbus_Slave_IDDevice,
                     QString("17"));
        } else {
            // With keys, the parameters file arrives unchanged.
            QCOMPARE(par_gen, Read_File(fx.File_Of("Site A", "ParGen.xml")));
        }
        // Nothing of the unpacking is left behind.
        QCOMPARE(
            QDir(fx.Projects).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Copy", "Site A"}));
    }

    void Imports_That_Create_Nothing()
    {
        Sites fx;
        const QString archive = fx.Path("out/Site A.fabricor");
        QDir().mkpath(fx.Path("out"));
        fx.Chooser.Answers = {archive};
        fx.Click("Btn_Export");
        const QStringList before = Everything_Below(fx.Projects);

        // The name dialog cancelled.
        fx.Chooser.Answers = {archive};
        Answer_Names({});
        fx.Click("Btn_Import");
        QCOMPARE(Everything_Below(fx.Projects), before);

        // The file dialog cancelled: no name is asked for.
        fx.Click("Btn_Import");
        QCOMPARE(Everything_Below(fx.Projects), before);

        // A file that is no archive: refused before a name is asked for.
        const QString spoilt = fx.Write_File("out/spoilt.fabricor", "PK\x03\x04 not a zip");
        fx.Chooser.Answers = {spoilt};
        fx.Messages.Expect_Error("Error! The file is not a configuration that can be imported: " +
                                 spoilt + ": Truncated ZIP file header");
        fx.Click("Btn_Import");
        VERIFY_MESSAGES(fx.Messages);
        QCOMPARE(Everything_Below(fx.Projects), before);
    }

    void Export_Failure_Is_Shown_And_Writes_Nothing()
    {
        Sites fx;
        // The folder "missing" is never created, so the write fails.
        const QString target = fx.Path("missing/Site A.fabricor");
        fx.Chooser.Answers = {target};
        fx.Messages.Expect_Error("Error! The configuration cannot be exported: " + target +
                                 ": No such file or directory");
        fx.Click("Btn_Export");
        VERIFY_MESSAGES(fx.Messages);
        // L_Done stays empty, so a failed export is never reported as written.
        QVERIFY(fx.Done().isEmpty());
        QVERIFY(!QFileInfo::exists(target));
    }

    void Compare_Marks_What_Differs()
    {
        Sites fx;
        fx.Write_Site("Site B", "42");
        fx.Show_Again("Site A");
        QStringList first_column;
        // Only the second column is checked for a mark; column 0 holds the caption and column 1
        // the first configuration's value.
        QStringList marked; // "caption: first | second" of every marked row
        QString differences;
        When_Shown("TFConf_Compare", [&](QDialog& dialog) {
            QCOMPARE(Own_Child<QComboBox>(&dialog, "CB_First")->currentText(), QString("Site A"));
            QCOMPARE(Own_Child<QComboBox>(&dialog, "CB_Second")->currentText(), QString("Site B"));
            const auto* table = Own_Child<QTableWidget>(&dialog, "ACG_Parameters");
            for (int row = 0; row < table->rowCount(); ++row) {
                const QTableWidgetItem* second = table->item(row, 2);
                // A background other than the default brush marks a row whose values differ.
                if (second && second->background() != QBrush())
                    marked.append(table->item(row, 0)->text() + ": " + table->item(row, 1)->text() +
                                  " | " + second->text());
                // Key rows are collected to check that their values are never shown.
                if (table->item(row, 1) && table->item(row, 0)->text().contains("Key"))
                    first_column.append(table->item(row, 1)->text());
            }
            differences = Own_Child<QLabel>(&dialog, "L_Differences")->text();
            dialog.accept();
        });
        fx.Click("Btn_Compare");
        // The sites differ only in their Modbus id, 17 against 42, so exactly one parameter row is
        // marked.
        QCOMPARE(marked.size(), 1);
        QVERIFY2(marked[0].endsWith(": 17 | 42"), qPrintable(marked[0]));
        QVERIFY(!first_column.isEmpty());
        for (const QString& key : first_column)
            QCOMPARE(key, QString("(hidden)"));
        // The Modbus address is in the device images too.
        QCOMPARE(differences, QString("Differences: 2"));
    }

    void Report_Is_Written_Where_Chosen()
    {
        Sites fx;
        const QString pdf = fx.Path("Site A.pdf");
        // No answer is queued, so this records the first request and cancels it; the second
        // request is therefore Asked[1].
        fx.Click("Btn_Report"); // the file dialog cancelled
        QVERIFY(!QFileInfo::exists(pdf));
        fx.Tick("CB_With_Keys");
        fx.Chooser.Answers = {pdf};
        fx.Click("Btn_Report");
        QVERIFY2(fx.Chooser.Asked[1].endsWith("/Site A.pdf | PDF documents (*.pdf)"),
                 qPrintable(fx.Chooser.Asked[1]));
        QVERIFY(Read_File(pdf).startsWith("%PDF"));
        QCOMPARE(fx.Done(), "Written: " + pdf);
        // Keys in it: for its owner's eyes alone.
        QCOMPARE(QFileInfo(pdf).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }

    void Reached_From_The_Open_Dialog()
    {
        // A bare program folder with no Configurations window of its own; the main window builds
        // its dialogs itself.
        Temp_Program fx;
        qputenv("XDG_DATA_HOME", fx.Path("home-data").toLocal8Bit());
        for (const char* name : {"Kept", "Old"})
            QDir().mkpath(fx.State->Projects_Folder + "/" + name + "/bin");
        TFFabricoreFirmWare main_window(fx.Dir.path(), fx.Edge);
        main_window.State().Activate_Configuration("Old");
        // The same open-dialog object is reused at every showing, so its Name_Conf can be read
        // after Manage returns.
        auto& open = *main_window.findChild<TFOpenConf*>();

        // Rename the active configuration, then open it under its new name.
        When_Shown("TFOpenConf", [&](QDialog& dialog) {
            // Queued from inside the open dialog's loop, so it fires once the Configurations
            // window's own loop starts after Btn_Manage is clicked.
            When_Shown("TFConfigurations", [&](QDialog& manage) {
                QCOMPARE(Own_Child<QListWidget>(&manage, "ListBox1")->currentItem()->text(),
                         QString("Old"));
                Answer_Names({"Renamed"});
                Own_Child<QPushButton>(&manage, "Btn_Rename")->click();
                Own_Child<QPushButton>(&manage, "Btn_Close")->click();
            });
            Own_Child<QPushButton>(&dialog, "Btn_Manage")->click();
            // The open dialog's chosen name follows the rename of the active configuration.
            QCOMPARE(open.Name_Conf, QString("Renamed"));
            QCOMPARE(Own_Child<QListWidget>(&dialog, "ListBox1")->count(), 2);
            dialog.accept();
        });
        // Blocks until the queued actions accept the open dialog, which then opens "Renamed".
        main_window.Btn_Click(Own_Child<QPushButton>(&main_window, "Btn_Open"));
        QCOMPARE(main_window.State().Active_Conf_Name, QString("Renamed"));
        QCOMPARE(Own_Child<QLabel>(&main_window, "L_Name_Conf_L2")->text(), QString("Renamed"));

        // Delete the active configuration and cancel the open dialog: none is active.
        When_Shown("TFOpenConf", [&](QDialog& dialog) {
            When_Shown("TFConfigurations", [&](QDialog& manage) {
                fx.Messages.Expect_Question("Move this configuration to the trash? Renamed", true);
                Own_Child<QPushButton>(&manage, "Btn_Delete")->click();
                Own_Child<QPushButton>(&manage, "Btn_Close")->click();
            });
            Own_Child<QPushButton>(&dialog, "Btn_Manage")->click();
            // With "Renamed" gone, the open dialog's choice moves to "Kept", the only one left.
            QCOMPARE(open.Name_Conf, QString("Kept"));
            // Rejecting opens nothing, so no configuration stays active.
            dialog.reject();
        });
        main_window.Btn_Click(Own_Child<QPushButton>(&main_window, "Btn_Open"));
        VERIFY_MESSAGES(fx.Messages);
        QVERIFY(!main_window.State().Has_Active_Configuration());
        QCOMPARE(Own_Child<QLabel>(&main_window, "L_Name_Conf")->text(),
                 QString("None Configuration Opened "));
    }
};

QTEST_MAIN(Test_Configurations_Window)
#include "Test_Configurations_Window.moc"
