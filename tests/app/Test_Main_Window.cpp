/*
 * Drives the configurator's main window on a temporary program folder, with fake edges for
 * messages, the version service and the other outside services. It covers start-up, restoring and
 * saving settings, the periodic version check, the step-1 dialogs, language changes, and the
 * update step's question about keyless imports. Each test builds its own TFFabricoreFirmWare. Each
 * expected message is declared on edges.Messages before the action that shows it, and
 * VERIFY_MESSAGES checks the list afterwards. Dialogs run modally are answered by zero-delay
 * single-shot timers queued just before the call that opens them. Settings are written with
 * Write_Settings before the window starts and read back with Read_Settings after it closes.
 */
#include "Fake_Edges.h"
#include "Fields_With_Keys.h"
#include "Full_Disk.h"
#include "Temp_Program.h"
#include "app/Main_Window_Texts.h"
#include "app/UFabricoreFirmWare.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/Version_Check.h"
#include "device/UBoot.h"
#include "manage/Config_Archive.h"
#include "params/Par_Gen_Help.h"
#include "params/Region_Table.h"
#include "state/Settings_File.h"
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
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Label(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(name)->text();
}

// QVERIFY in a void helper only returns from the helper on failure, and the calling test goes on
// to its own checks.
void Write_Settings_With(const QString& folder, const Program_Settings& s)
{
    QVERIFY(Write_Settings(folder + "/Fabricor.xml", s));
}

// A missing child stops the whole run with qFatal and names the child, so a renamed widget is
// reported by name.
template <typename T> T& Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child %s", name);
    return *child;
}

// Timer_Update drives the periodic version check. Whether it is active is how the tests see that
// checks are switched on.
QTimer& Update_Timer(QWidget& w)
{
    return Child<QTimer>(w, "Timer_Update");
}

// The new-configuration dialog, built (as its first showing builds it).
TFNew_Project& New_Project_Dialog(QWidget& w)
{
    TFNew_Project& dialog = Child<TFNew_Project>(w, "TFNew_Project");
    dialog.Ensure_Built();
    return dialog;
}

TFOpenConf& Open_Conf_Dialog(QWidget& w)
{
    return Child<TFOpenConf>(w, "TFOpenConf");
}

// Accepts the next modal dialog as soon as it runs.
void Accept_Next_Dialog(QDialog& dialog)
{
    // The call is queued with zero delay, so it runs from the event loop that the modal call
    // starts, once the dialog is up. With the dialog as context, the call is dropped if the dialog
    // is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
}

} // namespace

// Answers every version check at once with a scripted answer.
class Scripted_Version : public Version_Source {
public:
    // Answers synchronously and counts each call, so one Timer_UpdateTimer call completes a whole
    // check.
    void Check_Version(QObject*, std::function<void(Version_Answer)> done) override
    {
        ++Checks;
        done(Answer);
    }
    Version_Answer Answer = Version_Answer::Not_Newer;
    int Checks = 0;
};

// A dialog of the main window as its own dialogs are: made as its child with a reference to its
// state, which it still reads as it goes.
class State_Reader : public QDialog {
public:
    // The destructor reads a text from the state into Seen. Dialogs_Go_Before_The_State uses Seen
    // to see that the state is still there when the window's children are destroyed.
    State_Reader(const AppState& state, QString& seen, QWidget* parent)
        : QDialog(parent), State(state), Seen(seen)
    {
    }
    ~State_Reader() override { Seen = State.Text(Main_Window_Text::No_Project); }

private:
    const AppState& State;
    QString& Seen;
};

class Test_Main_Window : public QObject {
    Q_OBJECT

private slots:
    // With no settings file, the start makes the three folders, opens no configuration and leaves
    // the update timer off.
    void First_Start_In_Empty_Folder()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        for (const char* f : {"MASTER", "PROJECTS", "LANGUAGE"})
            QVERIFY2(QFileInfo(dir.path() + '/' + f).isDir(), f);
        QCOMPARE(Label(w, "L_Name_Conf"), QString("None Configuration Opened "));
        QCOMPARE(Label(w, "L_Name_Conf_L2"),
                 QString("Use Step1 to open or create new configuration"));
        QVERIFY(!w.State().Has_Active_Configuration());
        QCOMPARE(w.windowTitle(),
                 QString("Tarnwell - Configurator CFX4410 Modbus Slave / LoRaWAN "));

        // Each of the four step buttons needs an active configuration. Each expected error is
        // declared just before its click, in click order.
        for (const char* step :
             {"Btn_Prm_Gen", "Btn_LoRaWAN_Access", "Btn_CreateBin", "Btn_Commissioning"}) {
            edges.Messages.Expect_Error("Error! Project not Valid");
            w.Btn_Click(w.findChild<QPushButton*>(step));
        }
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(!Update_Timer(w).isActive());
    }

    // What killed programs left half written, some of it with keys, is gone once the window has
    // started: temporary files of saves beside the settings, the parameters and the images, and
    // a staging folder of an import. Files of other names stay.
    void Start_Removes_Leftovers_Of_Killed_Programs()
    {
        // The forked child exits at once and is reaped, so its pid names no running process, and
        // files tagged with that pid belong to a dead program.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QString dead = QString::number(child); // a process that no longer runs
        QTemporaryDir dir;
        const auto put = [&](const QString& name) {
            QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(name)).path()));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("keys") == 4);
        };
        // Save leftovers carry the tag, the dead pid and 16 hex digits. The staging folder carries
        // the pid and a UUID-shaped suffix.
        const QStringList leftovers{
            "Fabricor.xml.fabricor-" + dead + "-00000000000000ff.tmp",
            "PROJECTS/A/ParGen.xml.fabricor-" + dead + "-0123456789abcdef.tmp",
            "PROJECTS/A/bin/bank2.bin.fabricor-" + dead + "-fedcba9876543210.tmp",
            "PROJECTS/.fabricor-staging-" + dead +
                "-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0/ParGen.xml",
        };
        // These are look-alikes: the real files, a plain .tmp, a .bak and a staging folder without
        // a pid. All of them must survive the start.
        const QStringList others{"PROJECTS/A/ParGen.xml", "PROJECTS/A/ParGen.xml.tmp",
                                 "PROJECTS/A/bin/bank2.bin", "Fabricor.xml.bak",
                                 "PROJECTS/.staging/ParGen.xml"};
        for (const QString& name : leftovers + others)
            put(name);
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        for (const QString& name : leftovers)
            QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
        // The staging folder itself is removed, not only the file inside it.
        QVERIFY(!QFileInfo::exists(QFileInfo(dir.filePath(leftovers.last())).path()));
        for (const QString& name : others)
            QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    }

    // An installed program says where it keeps the data on its first start in the user's data
    // folder, and only then.
    void First_Start_In_The_Users_Data_Folder()
    {
        QTemporaryDir dir;
        const QString user = dir.path() + "/home/.local/share/Fabricor";
        const Data_Folder first{user, dir.path() + "/usr/share/fabricor/LANGUAGE", false, true};
        {
            Fake_Edges edges;
            edges.Messages.Expect_Information(
                "The configurator keeps your settings, configurations and languages, the MASTER "
                "folder and Ethernet_Update.exe in this folder: " +
                user);
            TFFabricoreFirmWare w(first, edges.Edge);
            VERIFY_MESSAGES(edges.Messages);
            QCOMPARE(w.State().Program_Folder, user);
            for (const char* f : {"MASTER", "PROJECTS", "LANGUAGE"})
                QVERIFY2(QFileInfo(user + '/' + f).isDir(), f);
            // Closing inside the block writes Fabricor.xml, checked below, so the second start
            // finds a data folder already in use.
            w.close();
        }
        QVERIFY(QFileInfo(user + "/Fabricor.xml").isFile());
        Data_Folder again = first;
        again.First_Start = false;
        Fake_Edges edges;
        TFFabricoreFirmWare w(again, edges.Edge);
        // The second start, with First_Start cleared, must show no message at all.
        VERIFY_MESSAGES(edges.Messages);
    }

    void Layout_After_Start()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        // Step labels are 44 px apart from y 128: k=1 is at 128 and k=4 at 260, level with the
        // maker label. k=5 would be at 304, below the line at 295, and labels 5 to 8 are hidden.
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
        // Empty means no folder is made under PROJECTS.
        QTest::addColumn<QString>("folder"); // "dir", "link" to a folder outside, or none
        QTest::addColumn<bool>("restored");
        QTest::newRow("configuration folder present") << "Line 3"
                                                      << "dir" << true;
        QTest::newRow("configuration folder deleted") << "Line 3"
                                                      << "" << false;
        // Hand-edited names that point at existing folders outside a configuration.
        QTest::newRow("parent folder") << ".."
                                       << "" << false;
        // "." names PROJECTS itself and "../PROJECTS" leaves and re-enters it. Both resolve to
        // existing folders that are not a configuration, so neither is restored.
        QTest::newRow("projects folder itself") << "."
                                                << "" << false;
        QTest::newRow("path out and back") << "../PROJECTS"
                                           << "" << false;
        // A link inside PROJECTS that points to a folder elsewhere is refused, even though it
        // resolves to a directory.
        QTest::newRow("configuration folder is a link") << "Line 3"
                                                        << "link" << false;
    }
    void Settings_Restore()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(bool, restored);
        QTemporaryDir dir;
        Program_Settings s;
        s.Conf_Name = name;
        s.Device_IP_Address = "10.1.1.9";
        s.Enable_Internet = s.Enable_Update = true;
        Write_Settings_With(dir.path(), s);
        if (folder == "dir")
            QDir().mkpath(dir.path() + "/PROJECTS/" + name);
        if (folder == "link") {
            QDir().mkpath(dir.path() + "/PROJECTS");
            QDir().mkpath(dir.path() + "/elsewhere");
            QVERIFY(QFile::link(dir.path() + "/elsewhere", dir.path() + "/PROJECTS/" + name));
        }

        Fake_Edges edges;
        // The same expected name is checked in the running state and in the settings written on
        // close, so a refused name is dropped rather than kept.
        const QString active = restored ? name : QString();
        {
            TFFabricoreFirmWare w(dir.path(), edges.Edge);
            QCOMPARE(w.State().Active_Conf_Name, active);
            QCOMPARE(Label(w, "L_Name_Conf"),
                     restored ? QString("Opened Configuration of the Converter : ")
                              : QString("None Configuration Opened "));
            QCOMPARE(Label(w, "L_Name_Conf_L2"),
                     restored ? name : QString("Use Step1 to open or create new configuration"));
            QCOMPARE(w.State().Files.Par_Gen,
                     restored ? dir.path() + "/PROJECTS/" + name + "/ParGen.xml" : QString());
            // The timer is active in every row because both flags are set above.
            QVERIFY(Update_Timer(w).isActive());
            w.close();
        }
        const Program_Settings saved = Read_Settings(dir.path() + "/Fabricor.xml");
        QCOMPARE(saved.Conf_Name, active);
        // The device address survives the round trip whatever happens to the configuration name.
        QCOMPARE(saved.Device_IP_Address, QString("10.1.1.9"));
        VERIFY_MESSAGES(edges.Messages);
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
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        // Only the row with both flags set starts the timer. The both-off case is not a row.
        QCOMPARE(Update_Timer(w).isActive(), internet && update);
    }

    void Periodic_Version_Check()
    {
        QTemporaryDir dir;
        Program_Settings s;
        s.Enable_Internet = s.Enable_Update = true;
        Write_Settings_With(dir.path(), s);
        Fake_Edges edges;
        Scripted_Version service;
        // Every fake is kept and only the version source is swapped for the scripted one. The
        // fields follow the order of the Edges aggregate.
        const Edges with_service{edges.Messages, edges.Echo,    edges.Runner, service,
                                 edges.Urls,     edges.Chooser, edges.Clock};
        TFFabricoreFirmWare w(dir.path(), with_service);
        auto* link = w.findChild<QLabel*>("LL_Update");
        // The first check is due after 60000 ms (one minute). After a Newer answer the interval
        // becomes 7200000 ms (two hours).
        QCOMPARE(Update_Timer(w).interval(), 60000);

        service.Answer = Version_Answer::Newer;
        w.Timer_UpdateTimer();
        QVERIFY(link->isVisibleTo(&w));
        QVERIFY(link->text().startsWith("<a href=\"http://www.tarnwell.example/"));
        QVERIFY(link->text().contains(">New Version Available. Click Here for more Details</a>"));
        QCOMPARE(Update_Timer(w).interval(), 7200000);
        QVERIFY(Update_Timer(w).isActive());

        // A later check that finds nothing newer, or cannot reach the service, hides the link
        // and says nothing.
        for (Version_Answer a : {Version_Answer::Not_Newer, Version_Answer::Unreachable}) {
            // Each pass first brings the link back with Newer, then shows the other answer hiding
            // it. That is 1 call above plus 2 per pass times 2 passes, which gives the 5 checks
            // counted below.
            service.Answer = Version_Answer::Newer;
            w.Timer_UpdateTimer();
            service.Answer = a;
            w.Timer_UpdateTimer();
            QVERIFY(!link->isVisibleTo(&w));
            QVERIFY(Update_Timer(w).isActive());
        }
        QCOMPARE(service.Checks, 5);
        VERIFY_MESSAGES(edges.Messages);

        // The link speaks the language chosen later too.
        QFile lng(dir.path() + "/LANGUAGE/Deutsch.lng");
        QVERIFY(lng.open(QIODevice::WriteOnly));
        // STR19 holds the link text. The file is written after start, and Use_Language followed by
        // Change_Language must pick it up for the already visible link.
        lng.write("STR19 = Neue Version\r\n");
        lng.close();
        w.State().Use_Language("Deutsch");
        w.Change_Language();
        QVERIFY(link->text().contains(">Neue Version</a>"));
    }

    // A settings file that cannot be written is reported with its path once and the reason;
    // the window closes all the same.
    void Closing_Writes_Settings_Even_When_Unwritable_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        // The first row puts a directory at the settings path, and the second a symbolic link to
        // another file. Each reason is the system's error text for that case, appended after the
        // native path.
        QTest::newRow("a folder where the file should go") << "folder"
                                                           << "Is a directory";
        QTest::newRow("the file is a link") << "link"
                                            << "Too many levels of symbolic links";
    }
    void Closing_Writes_Settings_Even_When_Unwritable()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        const QString path = dir.path() + "/Fabricor.xml";
        if (blocker == "folder") {
            QDir().mkpath(path);
        } else {
            QFile kept(dir.path() + "/kept.xml");
            QVERIFY(kept.open(QIODevice::WriteOnly));
            kept.close();
            QVERIFY(QFile::link(dir.path() + "/kept.xml", path));
        }
        edges.Messages.Expect_Error("Error! The program settings cannot be saved: " +
                                    QDir::toNativeSeparators(path) + ": " + reason);
        w.show();
        // close() must still return true after the failed save, so the window does not refuse to
        // close.
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        VERIFY_MESSAGES(edges.Messages);
    }

    // A disk that fills up at the first byte or in the middle of the settings: the window
    // closes all the same, says so, and the file keeps its previous content byte for byte.
    void Closing_On_A_Full_Disk_Keeps_The_Old_Settings_data()
    {
        QTest::addColumn<qint64>("limit");
        // A limit of 0 fails the first byte written. 150 fails partway, since the old file is
        // checked below to be over 300 bytes.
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

        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        w.show();
        const QString message =
            "Error! The program settings cannot be saved: " + QDir::toNativeSeparators(path) +
            ": " + File_Too_Large_Reason();
        // The closure returns the shown messages and appends "still open" if the window stayed
        // visible. The expected outcome is exactly one "error: " line, so the window closed and
        // nothing else was shown.
        const QByteArray outcome = Run_With_File_Limit(limit, [&] {
            edges.Messages.Expect_Error(message);
            w.findChild<QPushButton*>("Btn_Close")->click();
            return edges.Messages.Shown.join(u'\n').toUtf8() +
                   (w.isVisible() ? "\nstill open" : "");
        });
        QCOMPARE(QString::fromUtf8(outcome), "error: " + message);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading the file back must give the bytes written before the window started, unchanged
        // by the failed save.
        QCOMPARE(file.readAll(), old_bytes);
    }

    void New_Configuration()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        TFNew_Project& dialog = New_Project_Dialog(w);
        auto* name = dialog.findChild<QLineEdit*>("E_New_Proj");
        QDir().mkpath(dir.path() + "/PROJECTS/Taken");

        struct Case {
            const char* Text;
            const char* Message;
        };
        // The rejected names are empty, an existing folder, a path that climbs out of PROJECTS,
        // and one with a backslash. After each, no configuration may be active.
        for (const Case& c : {Case{"", "Error! Name Project is not valid"},
                              Case{"Taken", "Error! Name project is not valid because directory "
                                            "already exists"},
                              Case{"../Escape", "Error! Name project is not valid"},
                              Case{"a\\b", "Error! Name project is not valid"}}) {
            dialog.FormShow();
            name->setText(c.Text);
            edges.Messages.Expect_Error(c.Message);
            dialog.Btn_OKClick();
            VERIFY_MESSAGES(edges.Messages);
            QVERIFY(!w.State().Has_Active_Configuration());
        }
        // "../Escape" would resolve to the program folder itself, so no folder may appear there.
        QVERIFY(!QFileInfo(dir.path() + "/Escape").exists());

        // The timer fills in and confirms the dialog once Create_New_Project has opened it.
        QTimer::singleShot(0, &dialog, [&] {
            name->setText("Fresh");
            dialog.Btn_OKClick();
        });
        w.Create_New_Project();
        QCOMPARE(w.State().Active_Conf_Name, QString("Fresh"));
        QVERIFY(QFileInfo(dir.path() + "/PROJECTS/Fresh/bin").isDir());
        QCOMPARE(Label(w, "L_Name_Conf_L2"), QString("Fresh"));
        // The configuration's file paths point into the new folder.
        QCOMPARE(w.State().Files.Set_Access, dir.path() + "/PROJECTS/Fresh/LoRaWAN_SetAccess.xml");
        VERIFY_MESSAGES(edges.Messages);
    }

    void Open_Preselects_Active_Ignoring_Case()
    {
        QTemporaryDir dir;
        for (const char* d : {"first", "Second", "third"})
            QDir().mkpath(dir.path() + "/PROJECTS/" + d);
        Program_Settings s;
        s.Conf_Name = "SECOND"; // restored only if that folder exists: it does on a case-blind disk
        Write_Settings_With(dir.path(), s);
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        // The dialog must preselect "Second", matching the active name without regard to case.
        // Name_Conf takes the folder's own spelling.
        w.State().Activate_Configuration("SECOND");

        TFOpenConf& dialog = Open_Conf_Dialog(w);
        dialog.FormShow();
        auto* list = dialog.findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentItem()->text(), QString("Second"));
        QCOMPARE(dialog.Name_Conf, QString("Second"));

        // The user picks another entry and confirms.
        QTimer::singleShot(0, &dialog, [&] {
            // Changing the current row updates Name_Conf at once, before the dialog is accepted.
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
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        QDir().mkpath(dir.path() + "/PROJECTS/Gone");
        w.State().Activate_Configuration("Gone");
        QDir(dir.path() + "/PROJECTS/Gone").removeRecursively();

        // The active configuration's folder is gone and PROJECTS is empty, so accepting the dialog
        // leaves nothing active, and the steps refuse again.
        Accept_Next_Dialog(Open_Conf_Dialog(w));
        w.Open_Project();
        QVERIFY(!w.State().Has_Active_Configuration());
        QCOMPARE(Label(w, "L_Name_Conf"), QString("None Configuration Opened "));
        edges.Messages.Expect_Error("Error! Project not Valid");
        w.Btn_Click(w.findChild<QPushButton*>("Btn_Prm_Gen"));
        VERIFY_MESSAGES(edges.Messages);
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
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        w.State().Activate_Configuration("Kiln");
        w.State().Language_Name = w.State().Use_Language("Italiano");
        w.Change_Language();
        QCOMPARE(Label(w, "L_Name_Conf"), QString("Configurazione aperta: "));
        QCOMPARE(Label(w, "L_Name_Conf_L2"), QString("Kiln"));
        QCOMPARE(w.findChild<QPushButton*>("Btn_New")->text(), QString("Nuova"));
        // New_Project_Dialog builds the dialog here, after the change, so its label must already
        // use the new file.
        QCOMPARE(Label(New_Project_Dialog(w), "Label1"), QString("Nome"));
    }

    // Restoring the program from the task bar while a step-1 dialog is open keeps its entries.
    void Restored_Dialogs_Keep_Their_Entries()
    {
        QTemporaryDir dir;
        for (const char* d : {"One", "Two"})
            QDir().mkpath(dir.path() + "/PROJECTS/" + d);
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        const auto restore = [](QWidget& dialog) {
            QShowEvent event;
            // A spontaneous show event is what the window system sends when the program is
            // restored from the task bar. The hide and show below is not spontaneous and clears
            // the field, while the restore keeps it.
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(&dialog, &event);
        };

        TFNew_Project& create = New_Project_Dialog(w);
        create.show();
        auto* name = create.findChild<QLineEdit*>("E_New_Proj");
        name->setText("Half typed");
        restore(create);
        QCOMPARE(name->text(), QString("Half typed"));
        create.hide();
        create.show();
        QCOMPARE(name->text(), QString());
        create.hide();

        TFOpenConf& open = Open_Conf_Dialog(w);
        open.show();
        auto* list = open.findChild<QListWidget*>("ListBox1");
        // With two configurations, 1 - currentRow turns row 0 into 1 and row 1 into 0, so the
        // selection really changes.
        const int other = 1 - list->currentRow();
        list->setCurrentRow(other);
        restore(open);
        QCOMPARE(list->currentRow(), other);
        QCOMPARE(open.Name_Conf, list->item(other)->text());
        open.hide();
    }

    // The main window's dialogs refer to its state: it outlives them, open or closed, when the
    // window goes.
    void Dialogs_Go_Before_The_State()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        QString seen;
        {
            TFFabricoreFirmWare w(dir.path(), edges.Edge);
            w.show();
            (new State_Reader(w.State(), seen, &w))->show();
            New_Project_Dialog(w).show();
        }
        // The expected value is the English No_Project text, which is the same string the step
        // buttons report.
        QCOMPARE(seen, QString("Error! Project not Valid"));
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
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        QLabel* line = w.findChild<QLabel*>("L_Name_Conf_L2");
        QCOMPARE(line->text(), name);
        // The label must show the name as plain text and be wide enough for all of it.
        QVERIFY(line->width() >= line->fontMetrics().horizontalAdvance(name));
    }

    void Open_Without_Active_Selects_First()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/PROJECTS/Only");
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        // With no active configuration, the dialog picks the first entry, here the only one.
        Open_Conf_Dialog(w).FormShow();
        QCOMPARE(Open_Conf_Dialog(w).Name_Conf, QString("Only"));
    }

    // A configuration exported without its keys and imported elsewhere builds, but the update
    // step asks about the empty keys before it writes an image: No stops it, Yes goes on.
    void Keyless_Import_Is_Asked_About_At_Update()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        AppState& state = w.State();
        const QString site = state.Projects_Folder + "/Site";
        QVERIFY(QDir().mkpath(site));
        Par_Gen_Fields f = Fields_With_Keys();
        // The payload size is set to the largest allowed for the band and data rate, so the
        // configuration is valid apart from its keys.
        f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
        QVERIFY(Write_Par_Gen(site + "/ParGen.xml", f));
        const QString archive = dir.path() + "/site.fabricor";
        QVERIFY(!Export_Configuration(site, archive, false));
        QVERIFY(!Import_Configuration(archive, state.Projects_Folder, "Shared"));
        state.Activate_Configuration("Shared");

        auto* boot = w.findChild<TFBoot*>();
        QVERIFY(boot);
        bool shown = false;
        // The queued check records whether the boot dialog is visible and rejects it, so the click
        // returns. Resetting shown first keeps a stale true from the earlier round.
        const auto watch_dialog = [&] {
            shown = false;
            QTimer::singleShot(0, boot, [&] {
                shown = boot->isVisible();
                boot->reject();
            });
        };
        const QString question =
            Key_Padding_Question(state.Texts, Read_Par_Gen(state.Files.Par_Gen).Fields);
        // The question must name the network session key and the device address.
        QVERIFY(question.contains(state.Text(Key_Caption_Text(Key_Kind::Network_Session_Key))));
        QVERIFY(question.contains(state.Text(Key_Caption_Text(Key_Kind::Device_Address))));

        edges.Messages.Expect_Question(question, false);
        watch_dialog();
        w.Btn_Click(w.findChild<QPushButton*>("Btn_CreateBin"));
        // processEvents runs the queued check even when the dialog never opened. In that case
        // shown keeps the false it was reset to.
        QCoreApplication::processEvents();
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(!shown);
        QVERIFY(!QFile::exists(state.Files.Bin_Folder + "/bank2.bin"));

        edges.Messages.Expect_Question(question, true);
        watch_dialog();
        w.Btn_Click(w.findChild<QPushButton*>("Btn_CreateBin"));
        QCoreApplication::processEvents();
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(shown);
        // After Yes, the update writes bank2.bin with 8192 bytes.
        QCOMPARE(Read_File(state.Files.Bin_Folder + "/bank2.bin").size(), 8192);
    }
};

QTEST_MAIN(Test_Main_Window)
#include "Test_Main_Window.moc"
