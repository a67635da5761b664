// The updater runner for real with a stand-in program: one that ends at once, how it ended, one
// that is let go and outlives the wait, and programs that cannot be started. The wait itself and
// its time-out belong to the update sequence and are tested with it.

#include "Temp_Program.h"
#include "device/Posix_Program_Runner.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <csignal>

Q_DECLARE_METATYPE(Program_Exit)

namespace {

// The stand-in copied to where the updater is expected, with its behaviour set.
struct Updater {
    Temp_Program Fx;
    QString Path = Fx.Path("Ethernet_Update.exe");
    QString Record = Fx.Path("record.txt");

    explicit Updater(int run_ms)
    {
        QFile::copy(QStringLiteral(STAND_IN_UPDATER), Path);
        qputenv("FAB_STAND_IN_RECORD", Record.toLocal8Bit());
        qputenv("FAB_STAND_IN_MS", QByteArray::number(run_ms));
    }
    ~Updater()
    {
        qunsetenv("FAB_STAND_IN_RECORD");
        qunsetenv("FAB_STAND_IN_MS");
        qunsetenv("FAB_STAND_IN_EXIT");
    }

    // A value the stand-in recorded, once it has written its record.
    QString Recorded(const QString& key) const
    {
        for (const QByteArray& line : Read_File(Record).split('\n'))
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1));
        return {};
    }
};

bool Process_Exists(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0;
}

} // namespace

class Test_Start_Program : public QObject {
    Q_OBJECT

private slots:
    void Started_Directly_In_The_Working_Directory();
    void Exit_Status_data();
    void Exit_Status();
    void Program_Let_Go_Keeps_Running_And_Is_Reaped();
    void Earlier_Program_Is_Reaped_Too();
    void Program_That_Cannot_Start_data();
    void Program_That_Cannot_Start();
    void Helper_Run_To_End_data();
    void Helper_Run_To_End();
};

void Test_Start_Program::Started_Directly_In_The_Working_Directory()
{
    Updater up(0);
    Posix_Program_Runner runner;
    QString error;
    QVERIFY(runner.Start(up.Path, &error));
    QVERIFY(error.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Is_Running(), 10000);
    // Started directly: no parameters, in the configurator's own working directory.
    QCOMPARE(up.Recorded("parameters"), QStringLiteral("0"));
    QCOMPARE(up.Recorded("cwd"), QDir::currentPath());
    QCOMPARE(runner.Child(), -1);
    QCOMPARE(runner.Last_Exit().Code, 0);
}

void Test_Start_Program::Exit_Status_data()
{
    QTest::addColumn<QByteArray>("exit_code");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("signalled");
    QTest::addColumn<int>("code");
    QTest::newRow("exit 0") << QByteArray("0") << false << false << 0;
    QTest::newRow("exit 3") << QByteArray("3") << false << false << 3;
    QTest::newRow("killed") << QByteArray("0") << true << true << int(SIGKILL);
}

void Test_Start_Program::Exit_Status()
{
    QFETCH(QByteArray, exit_code);
    QFETCH(bool, kill);
    QFETCH(bool, signalled);
    QFETCH(int, code);
    Updater up(kill ? 5000 : 0);
    qputenv("FAB_STAND_IN_EXIT", exit_code);
    Posix_Program_Runner runner;
    QVERIFY(runner.Start(up.Path));
    if (kill)
        QCOMPARE(::kill(runner.Child(), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Is_Running(), 10000);
    QCOMPARE(runner.Last_Exit().Signalled, signalled);
    QCOMPARE(runner.Last_Exit().Code, code);
}

void Test_Start_Program::Program_Let_Go_Keeps_Running_And_Is_Reaped()
{
    Updater up(400);
    Posix_Program_Runner runner;
    QVERIFY(runner.Start(up.Path));
    runner.Let_Go();
    QTRY_VERIFY(!up.Recorded("pid").isEmpty());
    const pid_t pid = up.Recorded("pid").toInt();
    QVERIFY(Process_Exists(pid));
    // Still known as running, so nobody starts another one beside it.
    QVERIFY(runner.Is_Running());
    QCOMPARE(runner.Child(), pid);

    // Once it ends it is reaped on its own, without anyone asking: no zombie is left behind.
    QTRY_VERIFY_WITH_TIMEOUT(!Process_Exists(pid), 10000);
    QVERIFY(!runner.Is_Running());
    QCOMPARE(runner.Child(), -1);
}

void Test_Start_Program::Earlier_Program_Is_Reaped_Too()
{
    // A second start while the first still runs: the runner answers for the second, and the
    // first is still reaped once it ends.
    Updater up(300);
    Posix_Program_Runner runner;
    QVERIFY(runner.Start(up.Path));
    const pid_t first = runner.Child();
    qputenv("FAB_STAND_IN_MS", "5000");
    QVERIFY(runner.Start(up.Path));
    const pid_t second = runner.Child();
    QVERIFY(second != first);
    QTRY_VERIFY_WITH_TIMEOUT(!Process_Exists(first), 10000);
    QVERIFY(runner.Is_Running());
    ::kill(second, SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Is_Running(), 10000);
    QVERIFY(runner.Last_Exit().Signalled);
}

void Test_Start_Program::Program_That_Cannot_Start_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "Ethernet_Update.exe" << QByteArray() << false
                             << "No such file or directory";
    QTest::newRow("no run bit") << "Ethernet_Update.exe" << QByteArray("#!/bin/sh\n") << false
                                << "Permission denied";
    QTest::newRow("not a program")
        << "Ethernet_Update.exe" << QByteArray("MZ\x90\x00", 4) << true << "Exec format error";
    QTest::newRow("a folder") << "folder" << QByteArray() << true << "Permission denied";
}

void Test_Start_Program::Program_That_Cannot_Start()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, reason);
    Temp_Program fx;
    const QString path = fx.Path(name);
    if (!content.isNull())
        fx.Write_File(name, content);
    else if (executable)
        QDir().mkpath(path);
    if (!content.isNull())
        QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
    Posix_Program_Runner runner;
    QString error;
    QVERIFY(!runner.Start(path, &error));
    QCOMPARE(error, reason);
    QVERIFY(!runner.Is_Running());
}

// A helper whose words are read (the system's ping) is started the same way, waited for with its
// own time-out and killed once that has passed.
void Test_Start_Program::Helper_Run_To_End_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("timeout_ms");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("timed_out");
    QTest::addColumn<Program_Exit>("exit");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("words of both outputs, its environment, its exit code")
        << "/bin/sh" << QStringList{"-c", "echo $LC_ALL; echo refused >&2; exit 4"} << 10000 << true
        << false << Program_Exit{false, 4} << QByteArray("C\nrefused\n");
    QTest::newRow("killed at its time-out")
        << "/bin/sh" << QStringList{"-c", "echo started; exec sleep 30"} << 300 << true << true
        << Program_Exit{true, SIGKILL} << QByteArray("started\n");
    QTest::newRow("missing") << "/nonexistent/ping" << QStringList{} << 1000 << false << false
                             << Program_Exit{} << QByteArray();
}

void Test_Start_Program::Helper_Run_To_End()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, timeout_ms);
    QFETCH(bool, started);
    QFETCH(bool, timed_out);
    QFETCH(Program_Exit, exit);
    QFETCH(QByteArray, output);
    qputenv("LC_ALL", "de_DE.UTF-8"); // replaced, not kept beside the one set
    const Program_Output r = Run_To_End(program, arguments, {"LC_ALL=C"}, timeout_ms);
    qunsetenv("LC_ALL");
    QCOMPARE(r.Started, started);
    QCOMPARE(r.Timed_Out, timed_out);
    QCOMPARE(r.Exit.Signalled, exit.Signalled);
    QCOMPARE(r.Exit.Code, exit.Code);
    QCOMPARE(r.Output, output);
    if (!started)
        QCOMPARE(r.Error, QStringLiteral("No such file or directory"));
}

QTEST_GUILESS_MAIN(Test_Start_Program)
#include "Test_Start_Program.moc"
