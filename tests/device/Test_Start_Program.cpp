// Starting the updater for real with a stand-in program: one that ends at once, how it ended, one
// that outlives a shortened time-out, and programs that cannot be started.

#include "Temp_Program.h"
#include "device/Program_Runner.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <csignal>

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

// True once the child has ended and waits to be reaped.
bool Has_Ended(pid_t pid)
{
    return Read_File(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z ");
}

} // namespace

class Test_Start_Program : public QObject {
    Q_OBJECT

private slots:
    void Ended_Program_Returns_After_One_Pause();
    void Exit_Status_data();
    void Exit_Status();
    void Program_Outliving_The_Time_Out_Keeps_Running();
    void Earlier_Program_Is_Reaped_Too();
    void Program_That_Cannot_Start_data();
    void Program_That_Cannot_Start();
};

void Test_Start_Program::Ended_Program_Returns_After_One_Pause()
{
    Updater up(0);
    Posix_Program_Runner runner;
    // Let the stand-in end before the first check, so exactly one pause follows.
    struct Slow_Start : Program_Runner {
        Posix_Program_Runner& Real;
        explicit Slow_Start(Posix_Program_Runner& real) : Real(real) {}
        bool Start(const QString& p, QString* e) override
        {
            const bool ok = Real.Start(p, e);
            for (int k = 0; k < 1000 && !Has_Ended(Real.Child()); ++k)
                QThread::msleep(10);
            return ok;
        }
        bool Is_Running() override { return Real.Is_Running(); }
        Program_Exit Last_Exit() const override { return Real.Last_Exit(); }
        void Let_Go() override { Real.Let_Go(); }
    } runner_after_end(runner);

    int polls = 0;
    QString error;
    QCOMPARE(Start_Program(
                 runner_after_end, up.Path, Updater_Timeout_Ms, [&](qint64) { ++polls; }, &error),
             Run_Outcome::Ended);
    QCOMPARE(polls, 1);
    QVERIFY(error.isEmpty());
    // Started directly: no parameters, in the configurator's own working directory.
    QCOMPARE(up.Recorded("parameters"), QStringLiteral("0"));
    QCOMPARE(up.Recorded("cwd"), QDir::currentPath());
    QCOMPARE(runner.Child(), -1);
    QVERIFY(!runner.Is_Running());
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
    bool killed = false;
    QCOMPARE(Start_Program(runner, up.Path, 20000,
                           [&](qint64) {
                               if (kill && !killed)
                                   killed = ::kill(runner.Child(), SIGKILL) == 0;
                           }),
             Run_Outcome::Ended);
    QCOMPARE(runner.Last_Exit().Signalled, signalled);
    QCOMPARE(runner.Last_Exit().Code, code);
}

void Test_Start_Program::Program_Outliving_The_Time_Out_Keeps_Running()
{
    Updater up(1500);
    Posix_Program_Runner runner;
    qint64 last_elapsed = -1;
    QCOMPARE(Start_Program(runner, up.Path, 300, [&](qint64 ms) { last_elapsed = ms; }),
             Run_Outcome::Timed_Out);
    QVERIFY(last_elapsed >= 0 && last_elapsed < 300); // no pause once the time is up
    QTRY_VERIFY(!up.Recorded("pid").isEmpty());
    const pid_t pid = up.Recorded("pid").toInt();
    QVERIFY(Process_Exists(pid));
    // Still known as running, so nobody starts another one beside it.
    QVERIFY(runner.Is_Running());
    QCOMPARE(runner.Child(), pid);

    // Once it ends it is reaped on its own, without waiting for another start: no zombie is
    // left behind.
    QTRY_VERIFY_WITH_TIMEOUT(!Process_Exists(pid), 10000);
    QVERIFY(!runner.Is_Running());
    QCOMPARE(runner.Child(), -1);
}

void Test_Start_Program::Earlier_Program_Is_Reaped_Too()
{
    // A second start while the first still runs: the runner answers for the second, and the
    // first is still reaped once it ends.
    Updater up(1000);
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
    int polls = 0;
    QString error;
    QCOMPARE(Start_Program(
                 runner, path, 1000, [&](qint64) { ++polls; }, &error),
             Run_Outcome::Not_Started);
    QCOMPARE(polls, 0);
    QCOMPARE(error, reason);
    QVERIFY(!runner.Is_Running());
}

QTEST_GUILESS_MAIN(Test_Start_Program)
#include "Test_Start_Program.moc"
