// The update dialog driven through its real widgets, with a scripted echo client and updater, on
// a clock the test moves.

#include "Run_Sequence.h"
#include "Temp_Program.h"
#include "common/Atomic_Save.h"
#include "common/Xml_Doc.h"
#include "device/Device_Update_Step.h"
#include "device/Ethernet_Update_Job.h"
#include "device/System_Program_Runner.h"
#include "device/UBoot.h"
#include "device/Update_History.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>

namespace {

using Script = std::vector<Echo_Result>;

} // namespace

// Registers Program_Exit with Qt's meta-type system so it can be a column type of a QTest data
// table, as in Updater_End_Stays_And_A_Failure_Is_Said_data.
Q_DECLARE_METATYPE(Program_Exit)

namespace {

// Each test builds one of these. Members are built in the order declared and destroyed in reverse.
// So Fx exists before State binds to it, and Dialog, declared last, goes first: it is destroyed
// before the echo client and runner it was handed.
struct Dialog_Fixture {
    Temp_Program Fx;
    Fake_Echo Echo;
    Fake_Runner Runner;
    // A reference into Fx, so it is only valid as long as Fx is; reading it by this name keeps the
    // tests short.
    AppState& State = *Fx.State;
    std::unique_ptr<TFBoot> Dialog;

    // By the cases below, the script's last entry answers every request after the script runs out,
    // and an update needs two answers in a row. The default single reply with 13 bytes of data
    // therefore makes a device that always answers.
    explicit Dialog_Fixture(Script script = {Echo_Result::Reply(13)}) : Echo(std::move(script))
    {
        // The fake echo is given the test clock. Only_One_Updater_Runs_At_A_Time clears this after
        // swapping in a real clock.
        Echo.Time = &Fx.Clock;
        // The images written in Rebuild_With belong to this configuration;
        // Images_Spoilt_Since_The_Step_Stop_The_Update spoils one under PROJECTS/Plant/bin.
        Fx.Make_Active_Configuration(QStringLiteral("Plant"));
        Rebuild_With(Echo, Runner);
    }

    // A fresh dialog whose echo requests, updater and timers go to echo, runner and clock, opened
    // as the update step opens it: once the images are written, with what the step read and built.
    void Rebuild_With(Echo_Client& echo, Program_Runner& runner, Clock* clock = nullptr)
    {
        // Assigning a new dialog destroys the previous one, so pointers to its children found
        // earlier are dangling after a rebuild. Without a clock argument the dialog's timers run
        // on the fixture's fake clock.
        Dialog = std::make_unique<TFBoot>(State, State, State, State,
                                          Edges{Fx.Messages, echo, runner, Fx.Version, Fx.Urls,
                                                Fx.Chooser, clock ? *clock : Fx.Clock});
        // The configuration check fills build.Images and reports what it read; both are handed to
        // the dialog as the update step hands them.
        Update_Build build;
        const Configuration_Check check = Check_Configuration(State.Files, build.Images);
        // A QVERIFY failing in this helper returns only from the helper; the calling test goes on
        // with a dialog that may have no build.
        QVERIFY(!check.Error);
        build.Read = check.Read;
        // A false result means the images were written. Tests that later overwrite an image file
        // therefore change it after the dialog was given its build.
        QVERIFY(!Save_Update_Images(State.Files, build.Read, build.Images));
        Dialog->Set_Build(build);
    }

    // Looked up on each call rather than kept, so it follows the current dialog after
    // Rebuild_With.
    Update_Sequence& Sequence() const { return *Find<Update_Sequence>("Sequence"); }
    // Presses the update button and runs the sequence to its end on the fake clock.
    void Click()
    {
        // Took_Ms is fake-clock time for the whole run. The no-answer cases compare it against the
        // 5 s limit because they cannot fix a request count.
        const qint64 start = Fx.Clock.Now_Ms();
        Dialog->Btn_UpdateClick();
        // Run_Sequence must see the sequence reach its end on this clock, or the check fails and
        // Took_Ms is not set.
        QVERIFY(Run_Sequence(Sequence(), Fx.Clock));
        Took_Ms = Fx.Clock.Now_Ms() - start;
    }
    qint64 Took_Ms = 0;

    // findChild searches all descendants by object name and returns null if no child of type T has
    // that name.
    template <typename T> T* Find(const char* name) const
    {
        return Dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Octet k is the field named E_IP1 to E_IP4, left to right. The qPrintable pointer lives until
    // the end of the full expression, which is long enough for Find to copy it into a QString.
    QLineEdit* Octet(int k) const
    {
        return Find<QLineEdit>(qPrintable(QStringLiteral("E_IP%1").arg(k)));
    }
    QStringList Octets() const
    {
        return {Octet(1)->text(), Octet(2)->text(), Octet(3)->text(), Octet(4)->text()};
    }
    // texts must hold at least four entries, one per field in order.
    void Set_Octets(const QStringList& texts) const
    {
        for (int k = 0; k < 4; ++k)
            Octet(k + 1)->setText(texts[k]);
    }
    // The job file the dialog writes before it starts the updater; tests check its existence to
    // see whether the update got that far.
    QString Job_Path() const
    {
        return State.Program_Folder + QStringLiteral("/Ethernet_Update.xml");
    }
};

} // namespace

// QTest runs each slot named with a _data suffix first and then runs its twin once per row, with
// QFETCH reading that row's columns.
class Test_Boot : public QObject {
    Q_OBJECT

private slots:
    void Showing_Fills_The_Octets_From_The_Remembered_Address_data();
    void Showing_Fills_The_Octets_From_The_Remembered_Address();
    void Layout_And_Texts();
    void Dot_Moves_To_The_Next_Octet_data();
    void Dot_Moves_To_The_Next_Octet();
    void Update_Outcome_Follows_The_Echo_Test_data();
    void Update_Outcome_Follows_The_Echo_Test();
    void Failed_Test_Keeps_The_Remembered_Choices();
    void Updater_That_Cannot_Start_Is_Reported_data();
    void Updater_That_Cannot_Start_Is_Reported();
    void Job_That_Cannot_Be_Written_Stops_The_Update_data();
    void Job_That_Cannot_Be_Written_Stops_The_Update();
    void Only_One_Updater_Runs_At_A_Time();
    void Progress_While_The_Device_Is_Tested();
    void Updater_End_Stays_And_A_Failure_Is_Said_data();
    void Updater_End_Stays_And_A_Failure_Is_Said();
    void Every_Run_Goes_Into_The_History();
    void Missing_Firmware_Is_Said_And_Configuration_Only_Offered_data();
    void Missing_Firmware_Is_Said_And_Configuration_Only_Offered();
    void Images_Spoilt_Since_The_Step_Stop_The_Update_data();
    void Images_Spoilt_Since_The_Step_Stop_The_Update();
    void Wait_For_The_Updater_Shows_Elapsed_Seconds_And_Locks_The_Dialog();
    void Window_Keeps_Processing_Messages_While_The_Device_Is_Tested();
    void Input_During_The_Updater_Wait_Changes_Nothing();
};

void Test_Boot::Showing_Fills_The_Octets_From_The_Remembered_Address_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("octets");

    QTest::newRow("valid") << "192.168.2.205" << QStringList{"192", "168", "2", "205"};
    // Blanks around the octets are accepted, and the numbers come back without them.
    QTest::newRow("with blanks") << " 10. 0.0.7 " << QStringList{"10", "0", "0", "7"};
    // 256 is one past the largest octet, so the whole address is rejected and every field shows 0,
    // as when there are three octets or none.
    QTest::newRow("octet out of range") << "10.0.0.256" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("three octets") << "10.0.0" << QStringList{"0", "0", "0", "0"};
    QTest::newRow("empty") << "" << QStringList{"0", "0", "0", "0"};
}

void Test_Boot::Showing_Fills_The_Octets_From_The_Remembered_Address()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, octets);
    Dialog_Fixture f;
    f.State.Device_IP_Address = remembered;
    f.Dialog->FormShow();
    QCOMPARE(f.Octets(), octets);

    // A rejected address later leaves what the fields held.
    f.Set_Octets({"1", "2", "3", "4"});
    f.State.Device_IP_Address = QStringLiteral("x.y");
    f.Dialog->FormShow();
    QCOMPARE(f.Octets(), (QStringList{"1", "2", "3", "4"}));
}

void Test_Boot::Layout_And_Texts()
{
    // Option 2 and an unchecked read-back differ from the fixture's starting values, so the combo
    // and box below show that FormShow loads them from State.
    Dialog_Fixture f;
    f.State.Update_Option_Index = 2;
    f.State.Read_Back_Option = false;
    f.Dialog->FormShow();
    // The line under the options (the updater's end, a missing firmware file) takes 22 more.
    QCOMPARE(f.Dialog->size(), QSize(449, 252));
    // The panels stack with no gaps: the address panel runs from 69 to 118, the options from 118
    // to 190, the note line from 190 to 212, and the button panel from 212 to 252, which is the
    // dialog's height.
    QCOMPARE(f.Find<QWidget>("P_IP_Address")->geometry(), QRect(0, 69, 449, 49));
    QCOMPARE(f.Find<QWidget>("P_Options")->geometry(), QRect(0, 118, 449, 72));
    QCOMPARE(f.Find<QWidget>("L_Update_Note")->pos(), QPoint(16, 190));
    QCOMPARE(f.Find<QWidget>("P_Button")->geometry(), QRect(0, 212, 449, 40));
    QCOMPARE(f.Octet(3)->geometry(), QRect(147, 23, 41, 21));
    QCOMPARE(f.Find<QPushButton>("Btn_Update")->geometry(), QRect(132, 6, 228, 28));
    QCOMPARE(f.Dialog->windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
    QCOMPARE(f.Find<QLabel>("L_SW_Code")->text(), QStringLiteral("CFX4410"));
    QCOMPARE(f.Octet(4)->toolTip(), QStringLiteral("Insert fourth byte of IP Address"));

    auto* options = f.Find<QComboBox>("CB_Update_Options");
    QCOMPARE(options->count(), 3);
    QCOMPARE(options->itemText(0), QStringLiteral("Firmware + Configuration"));
    QCOMPARE(options->itemText(2), QStringLiteral("Configuration"));
    QCOMPARE(options->currentIndex(), 2);
    QVERIFY(!f.Find<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());

    // A language change re-reads every text and starts the list again from its first item.
    f.State.Texts.Set(1016, QStringLiteral("Nur Firmware"));
    f.State.Texts.Set(1020, QStringLiteral("Aktualisieren"));
    f.Dialog->Set_Lang();
    QCOMPARE(options->itemText(1), QStringLiteral("Nur Firmware"));
    // The list starts again at item 0 even though State still holds option 2.
    QCOMPARE(options->currentIndex(), 0);
    QCOMPARE(f.Find<QPushButton>("Btn_Update")->text(), QStringLiteral("Aktualisieren"));
}

void Test_Boot::Dot_Moves_To_The_Next_Octet_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("focus_after");

    QTest::newRow("first") << 1 << 2;
    QTest::newRow("second") << 2 << 3;
    QTest::newRow("third") << 3 << 4;
    QTest::newRow("fourth stays") << 4 << 4;
}

void Test_Boot::Dot_Moves_To_The_Next_Octet()
{
    QFETCH(int, field);
    QFETCH(int, focus_after);
    Dialog_Fixture f;
    // The window must be active before QApplication::focusWidget reports focus moving inside it.
    f.Dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(f.Dialog.get()));
    QLineEdit* edit = f.Octet(field);
    edit->setFocus();
    edit->setText(QStringLiteral("19"));
    // The dot is consumed rather than typed: the field keeps "19" while focus moves, except in the
    // fourth field, which has no next field.
    QTest::keyClick(edit, Qt::Key_Period, Qt::NoModifier);
    // QTRY_COMPARE polls because the focus change may land after the key event returns.
    QTRY_COMPARE(QApplication::focusWidget(), f.Octet(focus_after));
    QCOMPARE(edit->text(), QStringLiteral("19"));
    // Other keys reach the field unchanged, digits or not.
    QTest::keyClicks(edit, "2x");
    QCOMPARE(edit->text(), QStringLiteral("192x"));
}

void Test_Boot::Update_Outcome_Follows_The_Echo_Test_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("fourth"); // the fourth octet as typed after 10, 0 and 0
    // With no fixed count, the test instead checks that more than 5000 ms of fake time passed.
    QTest::addColumn<int>("requests");   // -1: as many as fit in the 5 s limit
    // The prefix picks the message kind, and the test strips it: "warning: " is 9 characters and
    // "error: " is 7.
    QTest::addColumn<QString>("message");

    const Echo_Result reply = Echo_Result::Reply(13);
    const Echo_Result none = Echo_Result::No_Reply();
    const Echo_Result error = Echo_Result::Error("send: Invalid argument");
    const QString check = QStringLiteral("error: Error!!! Check the Ip Address\n");
    QTest::newRow("device answers every request") << Script{reply} << "7" << 2 << "";
    QTest::newRow("octet with leading zeros") << Script{reply} << "007" << 2 << "";
    // A lost request, then two answers in a row: three requests in all.
    QTest::newRow("second answer after a lost one") << Script{none, reply, reply} << "7" << 3 << "";
    QTest::newRow("device never answers")
        << Script{none} << "7" << -1 << "warning: Device Not Found!";
    // One answer followed by silence never makes two in a row, so the test runs to the time limit.
    QTest::newRow("answers stop after the first")
        << Script{reply, none} << "7" << -1 << "warning: Device Not Found!";
    // A reply that carries no data counts as no answer.
    QTest::newRow("reply without data")
        << Script{Echo_Result::Reply(0)} << "7" << -1 << "warning: Device Not Found!";
    // An error stops the test at the first request. Its detail follows the fixed text and a line
    // break.
    QTest::newRow("error of the system")
        << Script{error} << "7" << 1 << check + "send: Invalid argument";
    QTest::newRow("not an address")
        << Script{Echo_Result::Error(Echo_Cause::Not_An_Address, "10.0.0.x")} << "x" << 1
        << check + "Not an IPv4 address: 10.0.0.x";
    // For these causes the message gives the dialog's own wording instead of the system detail:
    // the detail is dropped for permission and the ping program, and used inside the wording for a
    // bad address or missing route.
    QTest::newRow("no permission")
        << Script{Echo_Result::Error(Echo_Cause::Not_Permitted,
                                     "raw socket: Operation not permitted")}
        << "7" << 1 << check + "No permission to send ICMP echo requests";
    QTest::newRow("no ping program")
        << Script{Echo_Result::Error(Echo_Cause::No_Ping_Program, {})} << "7" << 1
        << check +
               "The ping program is not installed, and this user may not send ICMP echo requests";
    QTest::newRow("no route") << Script{Echo_Result::Error(Echo_Cause::No_Route, "10.0.0.7")} << "7"
                              << 1 << check + "No route to host 10.0.0.7";
    QTest::newRow("error after a lost request keeps the last outcome")
        << Script{none, error} << "7" << 2 << "warning: Device Not Found!";
}

void Test_Boot::Update_Outcome_Follows_The_Echo_Test()
{
    QFETCH(Script, script);
    QFETCH(QString, fourth);
    QFETCH(int, requests);
    QFETCH(QString, message);
    Dialog_Fixture f(script);
    f.State.Device_IP_Address = QStringLiteral("192.168.2.205");
    f.Dialog->FormShow();
    f.Set_Octets({"10", "0", "0", fourth});
    // Firmware only, without read back, differs from the fixture's starting values. On success
    // State takes these values; on failure it keeps index 0 and read back on.
    f.Find<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    f.Find<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(false);
    const bool succeeds = message.isEmpty();
    if (message.startsWith(QLatin1String("warning: ")))
        f.Fx.Messages.Expect_Warning(message.mid(9));
    else if (!succeeds)
        f.Fx.Messages.Expect_Error(message.mid(7));

    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    QVERIFY(f.Echo.Count() > 0);
    // The request goes to the address as typed: the echo client reads it.
    QCOMPARE(f.Echo.Calls.first(), QStringLiteral("10.0.0.%1 [10.0.0.%1] 400").arg(fourth));
    if (requests >= 0)
        QCOMPARE(f.Echo.Count(), requests);
    else
        QVERIFY2(f.Took_Ms > 5000, qPrintable(QString::number(f.Took_Ms)));

    // The address remembered and written to the job is the one tested, in dotted decimals.
    QCOMPARE(f.State.Device_IP_Address, succeeds ? "10.0.0.7" : "192.168.2.205");
    QCOMPARE(f.State.Update_Option_Index, succeeds ? 1 : 0);
    QCOMPARE(f.State.Read_Back_Option, !succeeds);
    QCOMPARE(QFile::exists(f.Job_Path()), succeeds);
    // The fake runner records each program it was asked to start; success starts the updater from
    // the program folder exactly once.
    QCOMPARE(f.Runner.Started, succeeds
                                   ? QStringList{f.State.Program_Folder + "/Ethernet_Update.exe"}
                                   : QStringList{});
    if (succeeds) {
        pugi::xml_document job;
        QCOMPARE(Xml_Load(f.Job_Path(), job), Xml_Load_Result::Loaded);
        const pugi::xml_node root = Xml_First_Node(job);
        QCOMPARE(Xml_Child_Text_Or(root, "IP_Address_Dev", {}), QStringLiteral("10.0.0.7"));
        const pugi::xml_node op = root.child("Operations").first_child();
        // "0" mirrors the unchecked read-back box. The single child of Operations is the
        // firmware-only choice, index 1.
        QCOMPARE(Xml_Child_Text_Or(op, "Ope_Read_Back", {}), QStringLiteral("0"));
        QVERIFY(!op.next_sibling()); // firmware only
    }
    // Whatever the outcome, the button panel is enabled again and the caption restored. The note
    // shows the updater's end only when it ran, and the fake runner's default exit is 0.
    QVERIFY(f.Find<QWidget>("P_Button")->isEnabled());
    QCOMPARE(f.Find<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
    QCOMPARE(f.Find<QLabel>("L_Update_Note")->text(),
             succeeds ? QStringLiteral("Updater finished (exit 0)") : QString());
}

void Test_Boot::Failed_Test_Keeps_The_Remembered_Choices()
{
    // The choices below differ from those in State, and the error stops the update before they are
    // stored.
    Dialog_Fixture f({Echo_Result::Error("unusable")});
    f.State.Update_Option_Index = 2;
    f.State.Read_Back_Option = false;
    f.Dialog->FormShow();
    f.Find<QComboBox>("CB_Update_Options")->setCurrentIndex(0);
    f.Find<QCheckBox>("CB_Update_Option_Read_Back")->setChecked(true);
    f.Fx.Messages.Expect_Error(QStringLiteral("Error!!! Check the Ip Address\nunusable"));
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    // Showing the dialog again reloads the widgets from State: option 2 and no read back, not what
    // was picked before the failed click.
    f.Dialog->FormShow(); // shown again
    QCOMPARE(f.Find<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    QVERIFY(!f.Find<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
}

void Test_Boot::Updater_That_Cannot_Start_Is_Reported_data()
{
    QTest::addColumn<bool>("stand_in");      // the stand-in updater in its place
    // A null array, not an empty one, means no file is written at all.
    QTest::addColumn<QByteArray>("content"); // else these bytes; null: no file at all
    QTest::addColumn<QFile::Permissions>("permissions");
    QTest::addColumn<QString>("reason");
    // Owner read, write and execute are enough for the system to try to run the file, so the
    // failure comes from its content or absence.
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The first three reasons are the system's own error texts for a file that is missing, not
    // executable, or not in a format it runs.
    QTest::newRow("missing") << false << QByteArray() << runnable << "No such file or directory";
    QTest::newRow("stand-in without the run bit")
        << true << QByteArray() << (QFile::ReadOwner | QFile::WriteOwner) << "Permission denied";
    QTest::newRow("not a program for this system")
        << false << QByteArray("\x7f\x45LF\x02\x01", 6) << runnable << "Exec format error";
    QTest::newRow("a Windows program, and no Wine")
        << false << QByteArray("MZ\x90\x00", 4) << runnable
        << "It is a Windows program; Wine (apt install wine) runs it.";
}

void Test_Boot::Updater_That_Cannot_Start_Is_Reported()
{
    QFETCH(bool, stand_in);
    QFETCH(QByteArray, content);
    QFETCH(QFile::Permissions, permissions);
    QFETCH(QString, reason);
#ifdef _WIN32
    QSKIP("the cases are the reasons a POSIX system gives for a program it cannot start");
#else
    Dialog_Fixture f;
    // A real runner replaces the fake so the reason comes from actually trying to start the file.
    System_Program_Runner runner;
    runner.Use_Wine({});
    f.Rebuild_With(f.Echo, runner);
    const QString updater = f.State.Program_Folder + "/Ethernet_Update.exe";
    if (stand_in)
        QVERIFY(QFile::copy(QStringLiteral(STAND_IN_UPDATER), updater));
    else if (!content.isNull())
        f.Fx.Write_File("Ethernet_Update.exe", content);
    // Permissions are applied only when a file exists; the "missing" row has none.
    if (QFile::exists(updater))
        QVERIFY(QFile::setPermissions(updater, permissions));
    f.Dialog->FormShow();
    // The native form of the path is used, so the expected text matches on any platform's
    // separators.
    f.Fx.Messages.Expect_Error("Error!!! The updater cannot be started: " +
                               QDir::toNativeSeparators(updater) + '\n' + reason);
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    // The job file exists although the updater did not start: the job is written before starting
    // is tried.
    QVERIFY(QFile::exists(f.Job_Path()));
    // The remembered address stays as before when the updater fails to start.
    QCOMPARE(f.State.Device_IP_Address, QStringLiteral("192.168.2.205"));
    QCOMPARE(f.Find<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
#endif
}

void Test_Boot::Job_That_Cannot_Be_Written_Stops_The_Update_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("a folder where the job file belongs") << "folder";
    QTest::newRow("the job file is a link") << "link";
}

void Test_Boot::Job_That_Cannot_Be_Written_Stops_The_Update()
{
    QFETCH(QString, blocker);
#ifdef _WIN32
    if (blocker == QLatin1String("link"))
        QSKIP("Windows has no symbolic links that a user may make");
#endif
    Dialog_Fixture f;
    QString reason;
    if (blocker == "folder") {
        // A directory at the job's path makes any write there fail.
        QDir().mkpath(f.Job_Path());
        // Calling Save_Update_Job directly yields this system's reason text, so the expected
        // message need not hard-code it.
        QVERIFY(!Save_Update_Job(f.Job_Path(), {}, &reason));
        QVERIFY(!reason.isEmpty());
    } else {
        // The path stands once in the message, before the reason.
        QVERIFY(QFile::link(f.Fx.Write_File("elsewhere/job.xml", "<kept/>"), f.Job_Path()));
        reason = "Too many levels of symbolic links";
    }
    f.Dialog->FormShow();
    f.Fx.Messages.Expect_Error("The update job cannot be written: " +
                               QDir::toNativeSeparators(f.Job_Path()) + '\n' + reason);
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    // Nothing is started once the job cannot be written, although the echo test passed.
    QVERIFY(f.Runner.Started.isEmpty());
}

void Test_Boot::Only_One_Updater_Runs_At_A_Time()
{
    // An updater that outlived the wait, as after the 150 s time-out. The real updater goes with
    // the real clock.
    Dialog_Fixture f;
    // A real runner and Qt's clock are used because the updater here is a real process with a real
    // run time.
    System_Program_Runner runner;
    Qt_Clock clock;
    f.Rebuild_With(f.Echo, runner, &clock);
    // The fake echo no longer uses the fake clock, since the dialog now waits on the real one.
    f.Echo.Time = nullptr;
    const QString updater = f.State.Program_Folder + "/Ethernet_Update.exe";
    const QString record = f.Fx.Path("record.txt");
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_UPDATER), updater));
    // The test relies on the STAND_IN_UPDATER program writing what it was given to the record file
    // and staying for FAB_STAND_IN_MS milliseconds. The variables are set before the start so that
    // the process sees them.
    qputenv("FAB_STAND_IN_RECORD", record.toLocal8Bit());
    qputenv("FAB_STAND_IN_MS", "1500");
    // The guard clears both variables even when a check returns from the test early, so later
    // tests do not see them.
    const auto cleanup = qScopeGuard([] {
        qunsetenv("FAB_STAND_IN_RECORD");
        qunsetenv("FAB_STAND_IN_MS");
    });
    // Started directly on the runner, not through the dialog, so it is an updater the dialog did
    // not wait for.
    QVERIFY(runner.Start(updater));
    runner.Let_Go();
    QTRY_VERIFY(!Read_File(record).isEmpty());
    // A copy of the first run's record, used later to show whether another run wrote to the file.
    const QByteArray first_record = Read_File(record);

    // While it runs, Execute warns and neither tests, writes nor starts anything.
    f.Dialog->FormShow();
    f.Fx.Messages.Expect_Warning(
        QStringLiteral("The updater is still running; wait for it to finish"));
    f.Dialog->Btn_UpdateClick();
    VERIFY_MESSAGES(f.Fx.Messages);
    // The sequence never left idle: no echo request, no job file, and the record is unchanged.
    QVERIFY(!f.Sequence().Is_Busy());
    QCOMPARE(f.Echo.Count(), 0);
    QVERIFY(!QFile::exists(f.Job_Path()));
    QCOMPARE(Read_File(record), first_record);

    // Once it has ended, the next update runs.
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Is_Running(), 10000);
    // Set before the click so the next updater run, which starts after this, ends at once.
    qputenv("FAB_STAND_IN_MS", "0");
    f.Dialog->Btn_UpdateClick();
    QTRY_VERIFY_WITH_TIMEOUT(!f.Sequence().Is_Busy(), 10000);
    VERIFY_MESSAGES(f.Fx.Messages);
    QVERIFY(QFile::exists(f.Job_Path()));
    QVERIFY(Read_File(record) != first_record);
    // The second run read the newly written job, which carries the remembered address.
    QVERIFY(Read_File(record).contains("<IP_Address_Dev>192.168.2.205</IP_Address_Dev>"));
}

void Test_Boot::Progress_While_The_Device_Is_Tested()
{
    // A lost request, then answers: attempts 2 and 3 give the two in a row, so three attempts are
    // captured.
    Dialog_Fixture f({Echo_Result::No_Reply(), Echo_Result::Reply(13)});
    f.Dialog->FormShow();
    f.Set_Octets({"127", "0", "0", "010"});
    auto* update = f.Find<QPushButton>("Btn_Update");
    QStringList captions;
    // The caption is read each time an attempt starts, before the echo result is known.
    QObject::connect(&f.Sequence(), &Update_Sequence::Attempt_Started,
                     [&] { captions << update->text(); });
    f.Click();
    QCOMPARE(captions,
             (QStringList{"Attempt 1, testing 127.0.0.10", "Attempt 2, testing 127.0.0.10",
                          "Attempt 3, testing 127.0.0.10"}));
}

void Test_Boot::Updater_End_Stays_And_A_Failure_Is_Said_data()
{
    QTest::addColumn<Program_Exit>("exit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("error");
    // In these exits the first field tells an end by signal from a normal exit: {false, 3} is exit
    // code 3, {true, 9} an end by signal 9.
    QTest::newRow("exit 0") << Program_Exit{false, 0} << "Updater finished (exit 0)" << false;
    QTest::newRow("exit 3") << Program_Exit{false, 3} << "Updater ended with exit code 3" << true;
    QTest::newRow("killed") << Program_Exit{true, 9} << "Updater ended by signal 9" << true;
}

void Test_Boot::Updater_End_Stays_And_A_Failure_Is_Said()
{
    QFETCH(Program_Exit, exit);
    QFETCH(QString, caption);
    QFETCH(bool, error);
    Dialog_Fixture f;
    f.Runner.Exit = exit;
    f.Dialog->FormShow();
    // A nonzero exit or a signal raises an error with the same text the note shows; exit 0 raises
    // nothing.
    if (error)
        f.Fx.Messages.Expect_Error(caption);
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    auto* note = f.Find<QLabel>("L_Update_Note");
    QCOMPARE(note->text(), caption);
    // A minute of fake time fires any timers due in it; the note keeps its text, so nothing clears
    // it.
    f.Fx.Clock.Advance(60000);
    QCOMPARE(note->text(), caption);
    QCOMPARE(f.Find<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
}

void Test_Boot::Every_Run_Goes_Into_The_History()
{
    // The script runs on across clicks. The first run uses the two replies and succeeds, and the
    // runner's exit 3 is recorded. The second starts at No_Reply, which repeats, so it ends as not
    // found.
    Dialog_Fixture f({Echo_Result::Reply(13), Echo_Result::Reply(13), Echo_Result::No_Reply()});
    f.Dialog->FormShow();
    f.Runner.Exit = {false, 3};
    f.Fx.Messages.Expect_Error("Updater ended with exit code 3");
    f.Click();
    f.Fx.Messages.Expect_Warning("Device Not Found!");
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    QList<Update_Entry> history;
    // std::nullopt here means the history file was read without error.
    QCOMPARE(Read_Update_History(Update_History_File_Of(f.State.Files), history), std::nullopt);
    QCOMPARE(history.size(), 2);
    // Entries are in the order of the runs, one per run whatever its outcome.
    QCOMPARE(history[0].Outcome, QStringLiteral("exit 3"));
    QCOMPARE(history[1].Outcome, QStringLiteral("not-found"));
    QCOMPARE(history[0].Address, f.State.Device_IP_Address);
    QCOMPARE(history[0].Bank1_Checksum.size(), 16);
}

void Test_Boot::Missing_Firmware_Is_Said_And_Configuration_Only_Offered_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("configuration only") << true;
    QTest::newRow("no") << false;
}

void Test_Boot::Missing_Firmware_Is_Said_And_Configuration_Only_Offered()
{
    QFETCH(bool, yes);
    Dialog_Fixture f;
    const QString firmware = f.State.Master_Folder + "/SimX4410.sim";
    // Removing the firmware file makes options 0 and 1 unusable while option 2 still works.
    QVERIFY(QFile::remove(firmware));
    f.State.Update_Option_Index = 0;
    f.Dialog->FormShow();
    auto* note = f.Find<QLabel>("L_Update_Note");
    const QString missing = "The firmware file is missing: " + QDir::toNativeSeparators(firmware);
    // A long path ends in "…" on the line; its hint holds it whole.
    const auto says_missing = [&] {
        // Either form satisfies the check: the whole text on the line, or a shortened line with
        // the whole text in its hint.
        return note->text().startsWith("The firmware file is missing: ") &&
               (note->text() == missing || note->toolTip() == missing);
    };
    QVERIFY(says_missing());
    f.Find<QComboBox>("CB_Update_Options")->setCurrentIndex(2); // needs no firmware
    // Switching the option updates the note at once, without a click.
    QCOMPARE(note->text(), QString());
    f.Find<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    QVERIFY(says_missing());

    // The question is expected before the click. The row's answer decides whether the update goes
    // on with configuration only.
    f.Fx.Messages.Expect_Question(missing + "\nSend the configuration only?", yes);
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    QCOMPARE(f.Runner.Started.size(), yes ? 1 : 0);
    // On yes the list switches to option 2 and State keeps it; on no the update stops, nothing is
    // started, and the list stays at 1.
    QCOMPARE(f.Find<QComboBox>("CB_Update_Options")->currentIndex(), yes ? 2 : 1);
    if (yes)
        QCOMPARE(f.State.Update_Option_Index, 2);
}

void Test_Boot::Images_Spoilt_Since_The_Step_Stop_The_Update_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("firmware and configuration") << 0 << true;
    QTest::newRow("firmware only: the images are not sent") << 1 << false;
    QTest::newRow("configuration only") << 2 << true;
}

// The images are read back before a job that sends them is written: one cut short since the
// update step opened the dialog stops the update with text 87 and the reason.
void Test_Boot::Images_Spoilt_Since_The_Step_Stop_The_Update()
{
    QFETCH(int, option);
    QFETCH(bool, stopped);
    Dialog_Fixture f;
    f.State.Update_Option_Index = option;
    f.Dialog->FormShow();
    const QString bank2 = f.State.Files.Bin_Folder + "/bank2.bin";
    // This path under the temporary folder is the bin folder of the active configuration "Plant",
    // so it overwrites the bank2.bin that Rebuild_With saved at 8192 bytes.
    f.Fx.Write_File("PROJECTS/Plant/bin/bank2.bin", QByteArray(4096, '\0'));
    if (stopped)
        f.Fx.Messages.Expect_Error(
            "Error! The device images cannot be written: " + QDir::toNativeSeparators(bank2) +
            ": 4096 bytes instead of 8192");
    f.Click();
    VERIFY_MESSAGES(f.Fx.Messages);
    // When stopped, neither the job file is written nor the updater started.
    QCOMPARE(QFile::exists(f.Job_Path()), !stopped);
    QCOMPARE(f.Runner.Started.size(), stopped ? 0 : 1);
}

void Test_Boot::Wait_For_The_Updater_Shows_Elapsed_Seconds_And_Locks_The_Dialog()
{
    Dialog_Fixture f;
    f.Dialog->FormShow();
    auto* update = f.Find<QPushButton>("Btn_Update");
    // The comment's 1.2 s implies 10 ms per poll; over that span the seconds shown reach 1.
    f.Runner.Run_Polls = 120; // 1.2 s
    QStringList captions;
    bool locked = true;
    bool closed = false;
    f.Runner.While_Running = [&] {
        // Only changes of caption are kept, so many polls at the same second add one entry.
        if (captions.isEmpty() || captions.last() != update->text())
            captions << update->text();
        // Must hold on every poll, not just one: the octet field and the update button stay
        // disabled for the whole wait.
        locked = locked && !f.Octet(1)->isEnabled() && !update->isEnabled();
        // Neither the close box nor Cancel ends the dialog while the updater runs.
        if (!closed) {
            closed = true;
            f.Dialog->reject();
            // close() returning false means the close was refused. A QVERIFY failing inside this
            // lambda returns only from the lambda, but the failure is still recorded.
            QVERIFY(f.Dialog->close() == false);
        }
    };
    f.Click();
    QVERIFY(locked);
    QVERIFY2(captions.contains("Updater running: 0 s of 150 s") &&
                 captions.contains("Updater running: 1 s of 150 s"),
             qPrintable(captions.join(" | ")));
    QCOMPARE(f.Find<QLabel>("L_Update_Note")->text(), QStringLiteral("Updater finished (exit 0)"));
    QVERIFY(update->isEnabled());
    // Result 0 means the dialog was not accepted: the attempted reject and close did not end it
    // with any other result.
    QCOMPARE(f.Dialog->result(), 0);
}

void Test_Boot::Window_Keeps_Processing_Messages_While_The_Device_Is_Tested()
{
    // A slow device: each request waits until the window's timer has fired twice more (at most
    // 2 s), which can only happen when the window goes on processing its messages meanwhile.
    std::atomic<int> ticks{0};
    // Defined here so that its reference to ticks and its flag can be checked after the click. It
    // is declared before the fixture, so the dialog that calls it is destroyed first.
    class Slow_Echo : public Echo_Client {
    public:
        explicit Slow_Echo(std::atomic<int>& ticks) : Ticks(ticks) {}
        Echo_Result Echo(const QString&, const QByteArray& data, int) override
        {
            // The loop waits at most 400 × 5 ms = 2 s for two more ticks. msleep processes no
            // events, so the ticks can only come from the window's thread running on while this
            // request waits.
            const int start = Ticks;
            for (int k = 0; k < 400 && Ticks < start + 2; ++k)
                QThread::msleep(5);
            // One request that times out without two ticks clears the flag for good.
            Saw_Ticks = Saw_Ticks && Ticks >= start + 2;
            // Replying with as many bytes as were sent counts as an answer.
            return Echo_Result::Reply(static_cast<int>(data.size()));
        }
        std::atomic<int>& Ticks;
        std::atomic<bool> Saw_Ticks{true};
    } slow(ticks);
    Dialog_Fixture f;
    f.Rebuild_With(slow, f.Runner);
    f.Dialog->FormShow();
    bool locked_during_test = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        locked_during_test = locked_during_test && !f.Find<QWidget>("P_Button")->isEnabled();
    });
    // 10 ms is short enough that two ticks come well within one request's 2 s wait.
    timer.start(10);
    f.Click();
    timer.stop();
    QVERIFY2(slow.Saw_Ticks, "no window message was processed while a request was out");
    // Each tick during the click checked that the button panel was disabled.
    QVERIFY(locked_during_test);
    QCOMPARE(f.Runner.Started.size(), 1);
}

void Test_Boot::Input_During_The_Updater_Wait_Changes_Nothing()
{
    // What the user does while the updater runs reaches the dialog the way the desktop delivers
    // it: a click on an octet field and "77", the wheel over the option list, a click on the
    // update button and on Cancel, Escape, and the close box.
    Dialog_Fixture f;
    f.State.Device_IP_Address = QStringLiteral("10.0.0.1");
    f.Dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(f.Dialog.get()));
    QWindow* window = f.Dialog->windowHandle();
    auto* options = f.Find<QComboBox>("CB_Update_Options");
    using W = QWindowSystemInterface;
    // Asynchronous delivery queues the event the way the desktop does, so it goes through the
    // event loop and the window's normal handling, not straight to a widget.
    const auto click = [&](QWidget* target) {
        const QPointF local = target->mapTo(f.Dialog.get(), target->rect().center());
        const QPointF global = f.Dialog->mapToGlobal(local);
        W::handleMouseEvent<W::AsynchronousDelivery>(window, local, global, Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
        W::handleMouseEvent<W::AsynchronousDelivery>(window, local, global, Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
    };
    const auto key = [&](Qt::Key k, const QString& text) {
        W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyPress, k, Qt::NoModifier,
                                                   text);
        W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyRelease, k, Qt::NoModifier,
                                                   text);
    };
    // Enough polls that the updater is still running while the input below is delivered and
    // processed.
    f.Runner.Run_Polls = 40;
    f.Dialog->Btn_UpdateClick();
    using Step = Update_Sequence::Step;
    // Steps the run until the updater wait begins, with at most 10000 steps. While an echo request
    // is out, real time passes and events are processed; otherwise the fake clock jumps to the
    // next due timer.
    for (int k = 0; k < 10000 && f.Sequence().Current() != Step::Updater_Running; ++k) {
        if (f.Sequence().Current() == Step::Echo_Request)
            QTest::qWait(1);
        else
            f.Fx.Clock.Advance_To_Next();
    }
    QCOMPARE(f.Sequence().Current(), Step::Updater_Running);

    click(f.Octet(4));
    key(Qt::Key_7, QStringLiteral("7"));
    key(Qt::Key_7, QStringLiteral("7"));
    const QPointF over_options = options->mapTo(f.Dialog.get(), options->rect().center());
    // An angle delta of -120 is one wheel step down, which would move the list from item 0 to item
    // 1 if it were taken.
    W::handleWheelEvent(window, over_options, f.Dialog->mapToGlobal(over_options), QPoint(),
                        QPoint(0, -120));
    click(f.Find<QPushButton>("Btn_Update"));
    click(f.Find<QPushButton>("Btn_Cancel"));
    key(Qt::Key_Escape, QString());
    W::handleCloseEvent<W::AsynchronousDelivery>(window);
    // Lets the queued events be delivered before the checks.
    QTest::qWait(100);
    QCOMPARE(f.Sequence().Current(), Update_Sequence::Step::Updater_Running);
    QCOMPARE(f.Octet(4)->text(), QStringLiteral("1"));
    QCOMPARE(options->currentIndex(), 0);
    QVERIFY(f.Dialog->isVisible());

    // Finishing the run here shows the input above did not stop it; the updater was started once.
    QVERIFY(Run_Sequence(f.Sequence(), f.Fx.Clock));
    QCOMPARE(f.Runner.Started.size(), 1);
    QVERIFY(f.Dialog->isVisible());
    // Afterwards the dialog takes input again.
    click(f.Octet(4));
    key(Qt::Key_7, QStringLiteral("7"));
    // QTRY_COMPARE polls because the events are queued. The "7" goes after the existing "1",
    // giving "17".
    QTRY_COMPARE(f.Octet(4)->text(), QStringLiteral("17"));
}

QTEST_MAIN(Test_Boot)
#include "Test_Boot.moc"
