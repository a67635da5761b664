// The commissioning sheet's window on real configuration folders: what OK saves and refuses, what
// Cancel and Escape throw away, a sheet it must not overwrite; the ways to it from the main window
// and the Configurations window; the update history that window shows; and a duplicate, which is
// for another device.

#include "Find_Child.h"
#include "Temp_Program.h"
#include "app/UConfigurations.h"
#include "app/UFabricoreFirmWare.h"
#include "device/Update_History.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/UCommissioning.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const Commissioning_Sheet Full_Sheet = {"70B3D57ED0001234", "SN-0042",   "Harbour pump station",
                                        "Acme Water",       "A. Fitter", "Panel 3\nCabinet B"};

// Runs act on the modal dialog of that class name as soon as it is shown. Another dialog, or
// none, fails the test and is closed, so that the test never waits for a click.
void When_Shown(const QString& name, std::function<void(QDialog&)> act)
{
    QTimer::singleShot(0, qApp, [name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name) {
            act(*dialog);
            return;
        }
        if (dialog)
            dialog->reject();
        QFAIL(qPrintable("the dialog " + name + " was not shown"));
    });
}

// Closes any dialog that shows, and says whether one did.
void Never_Shown(bool& shown)
{
    QTimer::singleShot(0, qApp, [&shown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
}

QLineEdit* Field(QWidget& dialog, const char* element)
{
    return Own_Child<QLineEdit>(&dialog, QStringLiteral("E_") + QLatin1String(element));
}

// Types the sheet into the window's fields, the DevEUI as it is pasted.
void Type_Sheet(QDialog& dialog, const Commissioning_Sheet& sheet, const QString& pasted_deveui)
{
    QLineEdit* deveui = Field(dialog, Commissioning_Element::DevEUI);
    deveui->clear();
    QApplication::clipboard()->setText(pasted_deveui);
    deveui->setFocus();
    QTest::keyClick(deveui, Qt::Key_V, Qt::ControlModifier);
    for (const Commissioning_Field& field : Commissioning_Fields()) {
        if (field.Text == &Commissioning_Sheet::DevEUI)
            continue;
        if (field.Text == &Commissioning_Sheet::Notes) {
            Own_Child<QPlainTextEdit>(&dialog, "M_Notes")->setPlainText(sheet.Notes);
            continue;
        }
        QLineEdit* edit = Field(dialog, field.Element);
        edit->clear();
        QTest::keyClicks(edit, sheet.*(field.Text));
    }
}

struct Sheet_Fixture : Temp_Program {
    TFCommissioning Window{*State, Edge};
    QString Folder;

    Sheet_Fixture()
    {
        Make_Active_Configuration("Site A");
        Folder = State->Active_Conf_Folder;
    }

    Commissioning_Sheet Saved() const
    {
        Commissioning_Sheet sheet;
        const auto fault = Read_Commissioning(Folder, sheet);
        if (fault)
            qWarning("%s", qPrintable(State->Text(*fault)));
        return sheet;
    }
};

} // namespace

class Test_Commissioning_Window : public QObject {
    Q_OBJECT

private slots:
    // The DevEUI pasted as consoles and the key fields' copies show it enters as its digits; the
    // count under it follows.
    void Saves_What_Is_Typed_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("digits") << "70B3D57ED0001234";
        QTest::newRow("console, lower case") << "70:b3:d5:7e:d0:00:12:34";
        QTest::newRow("C array") << "{ 0x70, 0xB3, 0xD5, 0x7E, 0xD0, 0x00, 0x12, 0x34 }";
    }
    void Saves_What_Is_Typed()
    {
        QFETCH(QString, pasted);
        Sheet_Fixture fx;
        QString count;
        When_Shown("TFCommissioning", [&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Commissioning"));
            Type_Sheet(dialog, Full_Sheet, pasted);
            QCOMPARE(Field(dialog, "DevEUI")->text(), Full_Sheet.DevEUI);
            count = Own_Child<QLabel>(&dialog, "L_DevEUI_Count")->text();
            Own_Child<QPushButton>(&dialog, "Btn_OK")->click();
        });
        QVERIFY(fx.Window.Edit(fx.Folder, "Site A"));
        QCOMPARE(fx.Saved(), Full_Sheet);
        QCOMPARE(count, DevEUI_Count_Text(fx.State->Texts, Full_Sheet.DevEUI));

        // The next showing starts from the file.
        When_Shown("TFCommissioning", [](QDialog& dialog) {
            QCOMPARE(Field(dialog, "Site")->text(), Full_Sheet.Site);
            QCOMPARE(Own_Child<QPlainTextEdit>(&dialog, "M_Notes")->toPlainText(),
                     Full_Sheet.Notes);
            dialog.reject();
        });
        QVERIFY(!fx.Window.Edit(fx.Folder, "Site A"));
    }

    // What the check refuses is said; the window stays open with what was typed and nothing is
    // written.
    void Refused_Sheet_Stays_Open_data()
    {
        QTest::addColumn<QString>("deveui");
        QTest::addColumn<QString>("site");
        QTest::newRow("DevEUI not hexadecimal") << "70B3D57G"
                                                << "Site";
        QTest::newRow("DevEUI of nine bytes") << "70B3D57ED000123456"
                                              << "Site";
        QTest::newRow("site too long") << "70B3" << QString(300, u'x');
    }
    void Refused_Sheet_Stays_Open()
    {
        QFETCH(QString, deveui);
        QFETCH(QString, site);
        Sheet_Fixture fx;
        Commissioning_Sheet typed;
        typed.DevEUI = deveui;
        typed.Site = site;
        const auto refusal = Check_Commissioning(typed);
        QVERIFY(refusal);
        fx.Messages.Expect_Error(fx.State->Text(*refusal));
        bool stayed = false;
        When_Shown("TFCommissioning", [&](QDialog& dialog) {
            Field(dialog, "DevEUI")->setText(deveui);
            Field(dialog, "Site")->setMaxLength(site.size());
            Field(dialog, "Site")->setText(site);
            Own_Child<QPushButton>(&dialog, "Btn_OK")->click();
            stayed = dialog.isVisible() && Field(dialog, "DevEUI")->text() == deveui;
            dialog.reject();
        });
        QVERIFY(!fx.Window.Edit(fx.Folder, "Site A"));
        VERIFY_MESSAGES(fx.Messages);
        QVERIFY(stayed);
        QVERIFY(!QFileInfo::exists(Commissioning_File_Of(fx.Folder)));
    }

    // Cancel, Escape and the close box leave the file as it was.
    void Edits_Thrown_Away_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void Edits_Thrown_Away()
    {
        QFETCH(int, way);
        Sheet_Fixture fx;
        QVERIFY(!Write_Commissioning(fx.Folder, Full_Sheet));
        const QByteArray before = Read_File(Commissioning_File_Of(fx.Folder));
        When_Shown("TFCommissioning", [way](QDialog& dialog) {
            Type_Sheet(dialog, {}, "0011");
            if (way == 0)
                Own_Child<QPushButton>(&dialog, "Btn_Cancel")->click();
            else if (way == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QVERIFY(!fx.Window.Edit(fx.Folder, "Site A"));
        QCOMPARE(Read_File(Commissioning_File_Of(fx.Folder)), before);
    }

    // A sheet the program cannot read is said and not shown: OK would replace what it holds.
    void Unreadable_Sheet_Is_Not_Overwritten()
    {
        Sheet_Fixture fx;
        const QString path = fx.Write_File("PROJECTS/Site A/Commissioning.xml", "<Other/>");
        Commissioning_Sheet ignored;
        const auto fault = Read_Commissioning(fx.Folder, ignored);
        QVERIFY(fault);
        fx.Messages.Expect_Error(fx.State->Text(*fault));
        bool shown = false;
        Never_Shown(shown);
        QVERIFY(!fx.Window.Edit(fx.Folder, "Site A"));
        QTest::qWait(1);
        VERIFY_MESSAGES(fx.Messages);
        QVERIFY(!shown);
        QCOMPARE(Read_File(path), QByteArray("<Other/>"));
    }

    // The keyboard reaches every field, then OK and Cancel, starting on the DevEUI.
    void Keyboard_Goes_Down_The_Fields()
    {
        Sheet_Fixture fx;
        QStringList visited;
        When_Shown("TFCommissioning", [&](QDialog& dialog) {
            dialog.activateWindow();
            for (int k = 0; k < 8; ++k) {
                QWidget* focus = dialog.focusWidget();
                if (!focus)
                    break;
                visited << focus->objectName();
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            dialog.reject();
        });
        fx.Window.Edit(fx.Folder, "Site A");
        QCOMPARE(visited, QStringList({"E_DevEUI", "E_SerialNumber", "E_Site", "E_Customer",
                                       "E_Installer", "M_Notes", "Btn_OK", "Btn_Cancel"}));
    }

    void Opened_From_The_Main_Window()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        QDir().mkpath(dir.path() + "/PROJECTS/Site A/bin");
        w.State().Activate_Configuration("Site A");
        When_Shown("TFCommissioning", [](QDialog& dialog) {
            Field(dialog, "Site")->setText(Full_Sheet.Site);
            Own_Child<QPushButton>(&dialog, "Btn_OK")->click();
        });
        w.Btn_Click(w.findChild<QPushButton*>("Btn_Commissioning"));
        Commissioning_Sheet sheet;
        QVERIFY(!Read_Commissioning(dir.path() + "/PROJECTS/Site A", sheet));
        QCOMPARE(sheet.Site, Full_Sheet.Site);
    }

    // The Configurations window opens the sheet of the configuration selected in its list.
    void Opened_For_The_Selected_Configuration()
    {
        Temp_Program fx;
        for (const char* name : {"Site A", "Site B"})
            QDir().mkpath(fx.State->Projects_Folder + u'/' + name + "/bin");
        TFConfigurations window(*fx.State, *fx.State, *fx.State, fx.Edge);
        window.Selected = "Site B";
        window.show();
        QString title;
        When_Shown("TFCommissioning", [&title](QDialog& dialog) {
            title = Own_Child<QLabel>(&dialog, "L_SW_Desc")->text();
            Field(dialog, "Customer")->setText(Full_Sheet.Customer);
            Own_Child<QPushButton>(&dialog, "Btn_OK")->click();
        });
        Own_Child<QPushButton>(&window, "Btn_Commissioning")->click();
        QVERIFY2(title.endsWith("Site B"), qPrintable(title));
        Commissioning_Sheet b, a;
        QVERIFY(!Read_Commissioning(fx.State->Projects_Folder + "/Site B", b));
        QVERIFY(!Read_Commissioning(fx.State->Projects_Folder + "/Site A", a));
        QCOMPARE(b.Customer, Full_Sheet.Customer);
        QVERIFY(a.Is_Empty());
    }

    // The selected configuration's history, newest first, in the user's words; another
    // configuration's replaces it when the selection moves; a history that cannot be read says
    // why in its place.
    void Shows_The_Update_History()
    {
        Temp_Program fx;
        const QString projects = fx.State->Projects_Folder;
        for (const char* name : {"Site A", "Site B"})
            QDir().mkpath(projects + u'/' + name + "/bin");
        const QString history_a = Update_History_File_Of(Project_Files_Of(projects + "/Site A"));
        QVERIFY(!Append_Update_History(history_a, {"2024-05-02T14:03:07+02:00", "192.168.1.20",
                                                   "all", "1111", "2222", "exit 3"}));
        QVERIFY(!Append_Update_History(history_a, {"2024-05-03T09:00:00+02:00", "192.168.1.21",
                                                   "configuration", "-", "3333", "updated"}));
        QDir().mkpath(Update_History_File_Of(Project_Files_Of(projects + "/Site B")));

        TFConfigurations window(*fx.State, *fx.State, *fx.State, fx.Edge);
        window.Selected = "Site A";
        window.show();
        auto* table = Own_Child<QTableWidget>(&window, "TW_History");
        const Text_Table& texts = fx.State->Texts;
        QCOMPARE(table->rowCount(), 2);
        const QStringList newest = {"2024-05-03 09:00:00", "192.168.1.21",
                                    Update_Option_Text(texts, "configuration"), "- / 3333",
                                    Update_Outcome_Text(texts, "updated")};
        for (int c = 0; c < newest.size(); ++c)
            QCOMPARE(table->item(0, c)->text(), newest[c]);
        QCOMPARE(table->item(1, 4)->text(), Update_Outcome_Text(texts, "exit 3"));
        QVERIFY(table->item(1, 4)->text() != "exit 3");

        QList<Update_Entry> ignored;
        const auto fault = Read_Update_History(
            Update_History_File_Of(Project_Files_Of(projects + "/Site B")), ignored);
        QVERIFY(fault);
        Own_Child<QListWidget>(&window, "ListBox1")->setCurrentRow(1);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), fx.State->Text(*fault));
    }

    // A copy is for another device: its sheet keeps the site, customer, installer and notes and
    // forgets the DevEUI and serial number; the source keeps its own. A source sheet that cannot
    // be read stops the copy whole.
    void Duplicate_Forgets_The_Device()
    {
        Temp_Program fx;
        const QString projects = fx.State->Projects_Folder;
        QDir().mkpath(projects + "/Site A/bin");
        QVERIFY(!Write_Commissioning(projects + "/Site A", Full_Sheet));
        TFConfigurations window(*fx.State, *fx.State, *fx.State, fx.Edge);
        window.Selected = "Site A";
        window.show();
        When_Shown("TFConf_Name", [](QDialog& dialog) {
            Own_Child<QLineEdit>(&dialog, "E_New_Proj")->setText("Site B");
            Own_Child<QPushButton>(&dialog, "Btn_OK")->click();
        });
        Own_Child<QPushButton>(&window, "Btn_Duplicate")->click();
        Commissioning_Sheet copy, source;
        QVERIFY(!Read_Commissioning(projects + "/Site B", copy));
        QVERIFY(!Read_Commissioning(projects + "/Site A", source));
        Commissioning_Sheet expected = Full_Sheet;
        expected.DevEUI.clear();
        expected.Serial_Number.clear();
        QCOMPARE(copy, expected);
        QCOMPARE(source, Full_Sheet);

        fx.Write_File("PROJECTS/Site A/Commissioning.xml", "<Commissioning><Site>");
        const QStringList before = Everything_Below(projects);
        QVERIFY(Duplicate_For_Another_Device(projects, "Site A", "Site C"));
        QCOMPARE(Everything_Below(projects), before);
    }
};

QTEST_MAIN(Test_Commissioning_Window)
#include "Test_Commissioning_Window.moc"
