// The updater runner for real with a stand-in program: one that ends at once, how it ended, one
// that is let go and outlives the wait, and programs that cannot be started; what kind of program
// a file is, and a Windows updater started through Wine or refused without it. The wait itself and
// its time-out belong to the update sequence and are tested with it.

#include "Temp_Program.h"
#include "device/Posix_Program_Runner.h"
#include "device/Program_Kind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <unistd.h>

Q_DECLARE_METATYPE(Program_Exit)
Q_DECLARE_METATYPE(Program_Kind)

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

    // One Wine prefix for the whole run: its first use takes seconds to make it.
    QTemporaryDir Wine_Prefix;

private slots:
    void Started_Directly_In_The_Working_Directory();
    void Exit_Status_data();
    void Exit_Status();
    void Program_Let_Go_Keeps_Running_And_Is_Reaped();
    void Earlier_Program_Is_Reaped_Too();
    void Program_That_Cannot_Start_data();
    void Program_That_Cannot_Start();
    void Kind_Of_A_File_data();
    void Kind_Of_A_File();
    void Wine_Found_data();
    void Wine_Found();
    void Windows_Updater_data();
    void Windows_Updater();
    void cleanupTestCase();
    void Helper_Run_To_End_data();
    void Helper_Run_To_End();
};

void Test_Start_Program::Started_Directly_In_The_Working_Directory()
{
    Updater up(0);
    Posix_Program_Runner runner;
    Start_Failure failure;
    QVERIFY(runner.Start(up.Path, &failure));
    QVERIFY(failure.Reason.isEmpty());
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
    QTest::newRow("not a program") << "Ethernet_Update.exe" << QByteArray("\x7f\x45LF\x02\x01", 6)
                                   << true << "Exec format error";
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
    Start_Failure failure;
    QVERIFY(!runner.Start(path, &failure));
    QCOMPARE(failure.Reason, reason);
    QVERIFY(!failure.Needs_Wine);
    QVERIFY(!runner.Is_Running());
}

void Test_Start_Program::Kind_Of_A_File_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<bool>("readable");
    QTest::addColumn<Program_Kind>("kind");
    using K = Program_Kind;
    QTest::newRow("Windows executable") << QByteArray("MZ\x90\x00\x03", 5) << true << K::Windows;
    QTest::newRow("the header alone") << QByteArray("MZ") << true << K::Windows;
    QTest::newRow("ELF") << QByteArray("\x7f\x45LF\x02\x01\x01", 7) << true << K::Native;
    QTest::newRow("script") << QByteArray("#!/bin/sh\nexit 0\n") << true << K::Native;
    QTest::newRow("header in lower case") << QByteArray("mz\x90") << true << K::Native;
    QTest::newRow("one byte") << QByteArray("M") << true << K::Native;
    QTest::newRow("empty") << QByteArray("") << true << K::Native;
    QTest::newRow("missing") << QByteArray() << true << K::Native;
    QTest::newRow("unreadable") << QByteArray("MZ\x90") << false << K::Native;
}

void Test_Start_Program::Kind_Of_A_File()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(Program_Kind, kind);
    if (!readable && ::geteuid() == 0)
        QSKIP("root reads a file whatever its mode");
    Temp_Program fx;
    const QString path = fx.Path("Ethernet_Update.exe");
    if (!content.isNull()) {
        fx.Write_File("Ethernet_Update.exe", content);
        QVERIFY(QFile::setPermissions(path, readable ? QFile::ReadOwner | QFile::ExeOwner
                                                     : QFile::ExeOwner));
    }
    QCOMPARE(Kind_Of_Program(path), kind);
}

// Wine is looked for on PATH as "wine", then as "wine64", then where Debian's wine64 package puts
// it; only programs count.
void Test_Start_Program::Wine_Found_data()
{
    QTest::addColumn<QStringList>("files"); // "folder/name", "*" after it: a program
    QTest::addColumn<QString>("path");      // PATH, folders of the fixture
    QTest::addColumn<QString>("places");    // the fixed places, ':' apart
    QTest::addColumn<QString>("found");     // empty: none
    const QString none;
    QTest::newRow("wine on PATH") << QStringList{"b/wine*"} << "a:b" << none << "b/wine";
    QTest::newRow("wine before wine64, wherever")
        << QStringList{"a/wine64*", "b/wine*"} << "a:b" << none << "b/wine";
    QTest::newRow("wine64 on PATH") << QStringList{"b/wine64*"} << "a:b"
                                    << "c/wine64"
                                    << "b/wine64";
    QTest::newRow("the fixed place") << QStringList{"c/wine64*"} << "a:b"
                                     << "c/none:c/wine64"
                                     << "c/wine64";
    QTest::newRow("not a program") << QStringList{"a/wine", "c/wine64"} << "a"
                                   << "c/wine64" << none;
    QTest::newRow("a folder named wine") << QStringList{"a/wine/x"} << "a" << none << none;
    QTest::newRow("empty PATH") << QStringList{"a/wine*"} << none << none << none;
}

void Test_Start_Program::Wine_Found()
{
    QFETCH(QStringList, files);
    QFETCH(QString, path);
    QFETCH(QString, places);
    QFETCH(QString, found);
    Temp_Program fx;
    for (QString file : files) {
        const bool program = file.endsWith(u'*');
        file.remove(u'*');
        fx.Write_File(file, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(fx.Path(file), program
                                                         ? QFile::ReadOwner | QFile::ExeOwner
                                                         : QFile::ReadOwner | QFile::WriteOwner));
    }
    QStringList folders;
    for (const QString& folder : path.split(u':', Qt::SkipEmptyParts))
        folders << fx.Path(folder);
    QStringList fixed;
    for (const QString& place : places.split(u':', Qt::SkipEmptyParts))
        fixed << fx.Path(place);
    QCOMPARE(Find_Wine(QFile::encodeName(folders.join(u':')), fixed),
             found.isEmpty() ? QString() : fx.Path(found));
}

// The stand-in Windows updater, a Windows console program: through Wine it runs in the program's
// folder, finds its job beside itself and its exit code comes back; without Wine it is refused
// as a Windows program.
void Test_Start_Program::Windows_Updater_data()
{
    QTest::addColumn<bool>("wine");
    QTest::addColumn<int>("exit_code");
    QTest::newRow("through Wine, exit 0") << true << 0;
    QTest::newRow("through Wine, exit 3") << true << 3;
    QTest::newRow("without Wine") << false << 0;
}

void Test_Start_Program::Windows_Updater()
{
#ifndef STAND_IN_WINDOWS_UPDATER
    QSKIP("x86_64-w64-mingw32-gcc was not found to build the stand-in Windows updater");
#else
    QFETCH(bool, wine);
    QFETCH(int, exit_code);
    const QString wine_program = Find_Wine(qgetenv("PATH"));
    if (wine && wine_program.isEmpty())
        QSKIP("Wine is not installed (apt install wine64)");
    QVERIFY(Wine_Prefix.isValid());
    qputenv("WINEPREFIX", Wine_Prefix.path().toLocal8Bit());
    qputenv("WINEDEBUG", "-all");
    qputenv("WINEDLLOVERRIDES", "mscoree,mshtml="); // no offer to install .NET or Gecko

    Temp_Program fx;
    const QString updater = fx.Path("Ethernet_Update.exe");
    QVERIFY(QFile::copy(QStringLiteral(STAND_IN_WINDOWS_UPDATER), updater));
    QVERIFY(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    fx.Write_File("exit_code.txt", QByteArray::number(exit_code));
    fx.Write_File("Ethernet_Update.xml", "<job/>");
    Posix_Program_Runner runner;
    runner.Use_Wine(wine ? wine_program : QString());
    Start_Failure failure;
    if (!wine) {
        QVERIFY(!runner.Start(updater, &failure));
        QVERIFY(failure.Needs_Wine);
        QVERIFY(!runner.Is_Running());
        QVERIFY(!QFile::exists(fx.Path("record.txt")));
        return;
    }
    QVERIFY2(runner.Start(updater, &failure), qPrintable(failure.Reason));
    // The first start makes the Wine prefix, which may take a while.
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Is_Running(), 120000);
    QCOMPARE(runner.Last_Exit().Signalled, false);
    QCOMPARE(runner.Last_Exit().Code, exit_code);
    const QByteArray record = Read_File(fx.Path("record.txt"));
    QVERIFY2(record.startsWith("started=1\n"), record.constData());
    // Wine shows the program's folder as drive Z:, the root of the file system.
    const QString folder =
        QStringLiteral("Z:") + QFileInfo(updater).absolutePath().replace(u'/', u'\\');
    QVERIFY2(record.contains("\ncwd=" + folder.toLocal8Bit() + "\n"), record.constData());
    QVERIFY(record.endsWith("\njob=<job/>"));
#endif
}

void Test_Start_Program::cleanupTestCase()
{
    // The Wine server of the run's prefix ends with it.
    const QString wine = Find_Wine(qgetenv("PATH"));
    const QString server = QFileInfo(wine).path() + QStringLiteral("/wineserver");
    if (!wine.isEmpty() && QFileInfo(server).isExecutable() &&
        qEnvironmentVariableIsSet("WINEPREFIX"))
        Run_To_End(server, {QStringLiteral("-k")}, {}, 10000);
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
