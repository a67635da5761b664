#include "Full_Disk.h"
#include "Message_Recorder.h"
#include "app/Settings_File.h"
#include "app/UFabricoreFirmWare.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/Version_Check.h"
#include "texts/Language_File.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

namespace {

QString Label(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(name)->text();
}

void Write_Settings_With(const QString& folder, const Program_Settings& s)
{
    QVERIFY(Write_Settings(folder + "/Fabricor.xml", s));
}

// Accepts the next modal dialog as soon as it runs.
void Accept_Next_Dialog(QDialog& dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
}

} // namespace

// Answers every version check at once with a scripted answer.
class Scripted_Version : public Version_Source {
public:
    void Check_Version(QObject*, std::function<void(Version_Answer)> done) override
    {
        ++Checks;
        done(Answer);
    }
    Version_Answer Answer = Version_Answer::Not_Newer;
    int Checks = 0;
};

class Test_Main_Window : public QObject {
    Q_OBJECT

private slots:
    void First_Start_In_Empty_Folder()
    {
        QTemporaryDir dir;
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        for (const char* f : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(dir.path() + '/' + f).isDir(), f);
        QCOMPARE(Label(w, "L_Name_Conf"), QString("None Configuration Opened "));
        QCOMPARE(Label(w, "L_Name_Conf_L2"),
                 QString("Use Step1 to open or create new configuration"));
        QVERIFY(!w.State().Has_Active_Configuration());
        QCOMPARE(w.windowTitle(),
                 QString("Tarnwell - Configurator CFX4410 Modbus Slave / LoRaWAN "));

        for (const char* step : {"Btn_Prm_Gen", "Btn_LoRaWAN_Access", "Btn_CreateBin"}) {
            boxes.Expect_Error("Error! Project not Valid");
            w.Btn_Click(w.findChild<QPushButton*>(step));
        }
        VERIFY_MESSAGES(boxes);
        QVERIFY(!w.Update_Timer_Active());
    }

    // An installed program says where it keeps the data on its first start in the user's data
    // folder, and only then.
    void First_Start_In_The_Users_Data_Folder()
    {
        QTemporaryDir dir;
        const QString user = dir.path() + "/home/.local/share/Fabricor";
        const Data_Folder first{user, dir.path() + "/usr/share/fabricor/LANGUAGE", false, true};
        {
            Message_Recorder boxes;
            boxes.Expect_Information(
                "The configurator keeps your settings, configurations and languages, the MASTER "
                "folder and Ethernet_Update.exe in this folder: " +
                user);
            TFFabricoreFirmWare w(first, &boxes);
            VERIFY_MESSAGES(boxes);
            QCOMPARE(w.State().Program_Folder, user);
            for (const char* f : {"MASTER", "PROJECTS", "LANGUAGE"})
                QVERIFY2(QFileInfo(user + '/' + f).isDir(), f);
            w.close();
        }
        QVERIFY(QFileInfo(user + "/Fabricor.xml").isFile());
        Data_Folder again = first;
        again.First_Start = false;
        Message_Recorder boxes;
        TFFabricoreFirmWare w(again, &boxes);
        VERIFY_MESSAGES(boxes);
    }

    void Layout_After_Start()
    {
        QTemporaryDir dir;
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        QCOMPARE(w.size(), QSize(694, 396));
        QCOMPARE(w.findChild<QFrame*>("Shape1")->geometry(), QRect(10, 295, 674, 1));
        QCOMPARE(w.findChild<QPushButton*>("Btn_CreateBin")->geometry(), QRect(80, 244, 170, 36));
        QCOMPARE(w.findChild<QPushButton*>("Btn_LoRaWAN_Access")->pos(), QPoint(80, 200));
        for (int k = 1; k <= 8; ++k) {
            auto* step = w.findChild<QLabel*>(QString("L_Step_%1").arg(k));
            QCOMPARE(step->pos(), QPoint(16, 128 + 44 * (k - 1)));
            QCOMPARE(step->isVisibleTo(&w), k <= 4);
        }
        auto* maker = w.findChild<QLabel*>("L_Tarnwell");
        QCOMPARE(maker->y(), 260);
        QVERIFY(maker->geometry().right() < 694);
    }

    void Settings_Restore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("make_folder");
        QTest::addColumn<bool>("restored");
        QTest::newRow("configuration folder present") << "Line 3" << true << true;
        QTest::newRow("configuration folder deleted") << "Line 3" << false << false;
        // Hand-edited names that point at existing folders outside a configuration.
        QTest::newRow("parent folder") << ".." << false << false;
        QTest::newRow("projects folder itself") << "." << false << false;
        QTest::newRow("path out and back") << "../PROJECTS" << false << false;
    }
    void Settings_Restore()
    {
        QFETCH(QString, name);
        QFETCH(bool, make_folder);
        QFETCH(bool, restored);
        QTemporaryDir dir;
        Program_Settings s;
        s.Conf_Name = name;
        s.Device_IP_Address = "10.1.1.9";
        s.Enable_Internet = s.Enable_Update = true;
        Write_Settings_With(dir.path(), s);
        if (make_folder)
            QDir().mkpath(dir.path() + "/PROJECTS/" + name);

        Message_Recorder boxes;
        const QString active = restored ? name : QString();
        {
            TFFabricoreFirmWare w(dir.path(), &boxes);
            QCOMPARE(w.State().Active_Conf_Name, active);
            QCOMPARE(Label(w, "L_Name_Conf"),
                     restored ? QString("Opened Configuration of the Converter : ")
                              : QString("None Configuration Opened "));
            QCOMPARE(Label(w, "L_Name_Conf_L2"),
                     restored ? name : QString("Use Step1 to open or create new configuration"));
            QCOMPARE(w.State().Files.Par_Gen,
                     restored ? dir.path() + "/PROJECTS/" + name + "/ParGen.xml" : QString());
            QVERIFY(w.Update_Timer_Active());
            w.close();
        }
        const Program_Settings saved = Read_Settings(dir.path() + "/Fabricor.xml");
        QCOMPARE(saved.Conf_Name, active);
        QCOMPARE(saved.Device_IP_Address, QString("10.1.1.9"));
        VERIFY_MESSAGES(boxes);
    }

    void Update_Timer_Needs_Both_Flags_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        QTest::newRow("both") << true << true;
        QTest::newRow("internet only") << true << false;
        QTest::newRow("update only") << false << true;
    }
    void Update_Timer_Needs_Both_Flags()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        QTemporaryDir dir;
        Program_Settings s;
        s.Enable_Internet = internet;
        s.Enable_Update = update;
        Write_Settings_With(dir.path(), s);
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        QCOMPARE(w.Update_Timer_Active(), internet && update);
    }

    void Periodic_Version_Check()
    {
        QTemporaryDir dir;
        Program_Settings s;
        s.Enable_Internet = s.Enable_Update = true;
        Write_Settings_With(dir.path(), s);
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        Scripted_Version service;
        w.State().Version = &service;
        auto* link = w.findChild<QLabel*>("LL_Update");
        QCOMPARE(w.Update_Timer_Interval(), 60000);

        service.Answer = Version_Answer::Newer;
        w.Timer_UpdateTimer();
        QVERIFY(link->isVisibleTo(&w));
        QVERIFY(link->text().startsWith("<a href=\"http://www.tarnwell.example/"));
        QVERIFY(link->text().contains(">New Version Available. Click Here for more Details</a>"));
        QCOMPARE(w.Update_Timer_Interval(), 7200000);
        QVERIFY(w.Update_Timer_Active());

        // A later check that finds nothing newer, or cannot reach the service, hides the link
        // and says nothing.
        for (Version_Answer a : {Version_Answer::Not_Newer, Version_Answer::Unreachable}) {
            service.Answer = Version_Answer::Newer;
            w.Timer_UpdateTimer();
            service.Answer = a;
            w.Timer_UpdateTimer();
            QVERIFY(!link->isVisibleTo(&w));
            QVERIFY(w.Update_Timer_Active());
        }
        QCOMPARE(service.Checks, 5);
        VERIFY_MESSAGES(boxes);

        // The link speaks the language chosen later too.
        QFile lng(dir.path() + "/LANGUAGE/Deutsch.lng");
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write("STR19 = Neue Version\r\n");
        lng.close();
        w.State().Language_Name = "Deutsch";
        Load_Language(w.State());
        w.Change_Language();
        QVERIFY(link->text().contains(">Neue Version</a>"));
    }

    void Closing_Writes_Settings_Even_When_Unwritable()
    {
        QTemporaryDir dir;
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        const QString path = dir.path() + "/Fabricor.xml";
        QDir().mkpath(path); // a folder where the file should go
        boxes.Expect_Error("Error! The program settings cannot be saved: " +
                           QDir::toNativeSeparators(path) + ": Is a directory");
        w.show();
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        VERIFY_MESSAGES(boxes);
    }

    // A disk that fills up at the first byte or in the middle of the settings: the window
    // closes all the same, says so, and the file keeps its previous content byte for byte.
    void Closing_On_A_Full_Disk_Keeps_The_Old_Settings_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("first byte") << qint64(0);
        QTest::newRow("middle") << qint64(150);
    }
    void Closing_On_A_Full_Disk_Keeps_The_Old_Settings()
    {
        QFETCH(qint64, limit);
        QTemporaryDir dir;
        const QString path = dir.path() + "/Fabricor.xml";
        Program_Settings old;
        old.Device_IP_Address = "10.9.8.7";
        Write_Settings_With(dir.path(), old);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old_bytes = file.readAll();
        file.close();
        QVERIFY(old_bytes.size() > 2 * limit);

        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        w.show();
        const QString message =
            "Error! The program settings cannot be saved: " + QDir::toNativeSeparators(path) +
            ": " + File_Too_Large_Reason();
        const QByteArray outcome = Run_With_File_Limit(limit, [&] {
            boxes.Expect_Error(message);
            w.findChild<QPushButton*>("Btn_Close")->click();
            return boxes.Shown.join(u'\n').toUtf8() + (w.isVisible() ? "\nstill open" : "");
        });
        QCOMPARE(QString::fromUtf8(outcome), "error: " + message);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old_bytes);
    }

    void New_Configuration()
    {
        QTemporaryDir dir;
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        TFNew_Project& dialog = w.New_Project_Dialog();
        auto* name = dialog.findChild<QLineEdit*>("E_New_Proj");
        QDir().mkpath(dir.path() + "/PROJECTS/Taken");

        struct Case {
            const char* Text;
            const char* Message;
        };
        for (const Case& c : {Case{"", "Error! Name Project is not valid"},
                              Case{"Taken", "Error! Name project is not valid because directory "
                                            "already exists"},
                              Case{"../Escape", "Error! Name project is not valid"},
                              Case{"a\\b", "Error! Name project is not valid"}}) {
            dialog.FormShow();
            name->setText(c.Text);
            boxes.Expect_Error(c.Message);
            dialog.Btn_OKClick();
            VERIFY_MESSAGES(boxes);
            QVERIFY(!w.State().Has_Active_Configuration());
        }
        QVERIFY(!QFileInfo(dir.path() + "/Escape").exists());

        QTimer::singleShot(0, &dialog, [&] {
            name->setText("Fresh");
            dialog.Btn_OKClick();
        });
        w.Create_New_Project();
        QCOMPARE(w.State().Active_Conf_Name, QString("Fresh"));
        QVERIFY(QFileInfo(dir.path() + "/PROJECTS/Fresh/bin").isDir());
        QCOMPARE(Label(w, "L_Name_Conf_L2"), QString("Fresh"));
        QCOMPARE(w.State().Files.Set_Access, dir.path() + "/PROJECTS/Fresh/LoRaWAN_SetAccess.xml");
        VERIFY_MESSAGES(boxes);
    }

    void Open_Preselects_Active_Ignoring_Case()
    {
        QTemporaryDir dir;
        for (const char* d : {"first", "Second", "third"})
            QDir().mkpath(dir.path() + "/PROJECTS/" + d);
        Program_Settings s;
        s.Conf_Name = "SECOND"; // restored only if that folder exists: it does on a case-blind disk
        Write_Settings_With(dir.path(), s);
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        w.State().Activate_Configuration("SECOND");

        TFOpenConf& dialog = w.Open_Conf_Dialog();
        dialog.FormShow();
        auto* list = dialog.findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentItem()->text(), QString("Second"));
        QCOMPARE(dialog.Name_Conf, QString("Second"));

        // The user picks another entry and confirms.
        QTimer::singleShot(0, &dialog, [&] {
            list->setCurrentRow(list->row(list->findItems("third", Qt::MatchExactly).first()));
            QCOMPARE(dialog.Name_Conf, QString("third"));
            dialog.accept();
        });
        w.Open_Project();
        QCOMPARE(w.State().Active_Conf_Name, QString("third"));
        QCOMPARE(w.State().Active_Conf_Folder, dir.path() + "/PROJECTS/third");
    }

    void Open_With_No_Configurations()
    {
        QTemporaryDir dir;
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        QDir().mkpath(dir.path() + "/PROJECTS/Gone");
        w.State().Activate_Configuration("Gone");
        QDir(dir.path() + "/PROJECTS/Gone").removeRecursively();

        Accept_Next_Dialog(w.Open_Conf_Dialog());
        w.Open_Project();
        QVERIFY(!w.State().Has_Active_Configuration());
        QCOMPARE(Label(w, "L_Name_Conf"), QString("None Configuration Opened "));
        boxes.Expect_Error("Error! Project not Valid");
        w.Btn_Click(w.findChild<QPushButton*>("Btn_Prm_Gen"));
        VERIFY_MESSAGES(boxes);
    }

    void Language_Change_Keeps_Configuration_Lines()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/PROJECTS/Kiln");
        QDir().mkpath(dir.path() + "/LANGUAGE");
        QFile lng(dir.path() + "/LANGUAGE/Italiano.lng");
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write("STR11 = \xb6"
                  "Configurazione aperta: \xb6\r\nSTR15 = Nuova\r\n"
                  "STR102 = Nome\r\n");
        lng.close();
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        w.State().Activate_Configuration("Kiln");
        w.State().Language_Name = "Italiano";
        Load_Language(w.State());
        w.Change_Language();
        QCOMPARE(Label(w, "L_Name_Conf"), QString("Configurazione aperta: "));
        QCOMPARE(Label(w, "L_Name_Conf_L2"), QString("Kiln"));
        QCOMPARE(w.findChild<QPushButton*>("Btn_New")->text(), QString("Nuova"));
        QCOMPARE(Label(w.New_Project_Dialog(), "Label1"), QString("Nome"));
    }

    // Restoring the program from the task bar while a step-1 dialog is open keeps its entries.
    void Restored_Dialogs_Keep_Their_Entries()
    {
        QTemporaryDir dir;
        for (const char* d : {"One", "Two"})
            QDir().mkpath(dir.path() + "/PROJECTS/" + d);
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        const auto restore = [](QWidget& dialog) {
            QShowEvent event;
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(&dialog, &event);
        };

        TFNew_Project& create = w.New_Project_Dialog();
        create.show();
        auto* name = create.findChild<QLineEdit*>("E_New_Proj");
        name->setText("Half typed");
        restore(create);
        QCOMPARE(name->text(), QString("Half typed"));
        create.hide();
        create.show();
        QCOMPARE(name->text(), QString());
        create.hide();

        TFOpenConf& open = w.Open_Conf_Dialog();
        open.show();
        auto* list = open.findChild<QListWidget*>("ListBox1");
        const int other = 1 - list->currentRow();
        list->setCurrentRow(other);
        restore(open);
        QCOMPARE(list->currentRow(), other);
        QCOMPARE(open.Name_Conf, list->item(other)->text());
        open.hide();
    }

    // The name is shown as its folder spells it, even when it looks like markup.
    void Configuration_Name_Shown_As_Written()
    {
        QTemporaryDir dir;
        const QString name = "<b>Line &amp; 3";
        QVERIFY(QDir().mkpath(dir.path() + "/PROJECTS/" + name));
        Program_Settings s;
        s.Conf_Name = name;
        Write_Settings_With(dir.path(), s);
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        QLabel* line = w.findChild<QLabel*>("L_Name_Conf_L2");
        QCOMPARE(line->text(), name);
        QVERIFY(line->width() >= line->fontMetrics().horizontalAdvance(name));
    }

    void Open_Without_Active_Selects_First()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/PROJECTS/Only");
        Message_Recorder boxes;
        TFFabricoreFirmWare w(dir.path(), &boxes);
        w.Open_Conf_Dialog().FormShow();
        QCOMPARE(w.Open_Conf_Dialog().Name_Conf, QString("Only"));
    }
};

QTEST_MAIN(Test_Main_Window)
#include "Test_Main_Window.moc"
