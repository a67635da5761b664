// One program per program folder, with the real program as the first configurator in its own
// process: a second one on the same folder says so, naming the lock and its holder, and saves
// nothing, until the first ends or dies. Locks left behind that name no process of this host are
// taken over once no process holds them; a lock that cannot be made refuses the start. The
// commands of fabricor-cli that write into a configurator's folder take the same lock.

#include "Fake_Edges.h"
#include "Full_Disk.h"
#include "Run_Program.h"
#include "Temp_Program.h"
#include "app/UFabricoreFirmWare.h"
#include "state/Program_Lock.h"
#include "texts/Text_Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Lock_Line(const QString& folder)
{
    return QStringLiteral("Error! The configurator is already running on this folder: ") +
           QDir::toNativeSeparators(folder) + QStringLiteral("\nLock file: ") +
           QDir::toNativeSeparators(folder + QStringLiteral("/Fabricor.lock")) + u'\n';
}

QString Refusal(const QString& folder, qint64 pid, const QString& program)
{
    return Lock_Line(folder) + QStringLiteral("Held by process %1, host: %2, program: %3")
                                   .arg(pid)
                                   .arg(QSysInfo::machineHostName(), program);
}

// This test program as the lock names it.
QString This_Program()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// A real process, other than this one, that holds a file lock on path as every holder of a
// program lock does, until it is killed (with the command it waits for).
struct Lock_Holder {
    explicit Lock_Holder(const QString& path)
    {
        Process.start(QStringLiteral("flock"),
                      {QStringLiteral("--nonblock"), QStringLiteral("--close"), path,
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("echo $$; exec sleep 60")});
        if (Process.waitForReadyRead(30000))
            Command = Process.readLine().trimmed().toInt();
    }
    ~Lock_Holder()
    {
        Process.kill();
        Process.waitForFinished();
        if (Command > 0)
            ::kill(Command, SIGKILL);
    }
    bool Holds() { return Command > 0 && Process.state() == QProcess::Running; }
    QProcess Process;
    pid_t Command = 0;
};

QProcessEnvironment Offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace

class Test_Program_Lock : public QObject {
    Q_OBJECT

private slots:
    void Second_Configurator_Waits_Until_The_First_Is_Killed()
    {
        QTemporaryDir dir;
        const QString program = dir.path() + QStringLiteral("/Fabricor");
        QVERIFY(QFile::copy(QStringLiteral(FABRICOR_PROGRAM), program));
        QProcess first;
        first.setProcessEnvironment(Offscreen());
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        const QString lock = dir.path() + QStringLiteral("/Fabricor.lock");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(lock).size() > 0, 30000);

        {
            Fake_Edges edges;
            edges.Messages.Expect_Error(
                Refusal(dir.path(), first.processId(), QStringLiteral("Fabricor")));
            TFFabricoreFirmWare second(dir.path(), edges.Edge);
            VERIFY_MESSAGES(edges.Messages);
            QVERIFY(!second.Owns_Program_Folder());
            second.close();
            QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Fabricor.xml")));
        }

        // A first configurator that dies without a chance to clean up releases the folder too.
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished());
        Fake_Edges edges;
        TFFabricoreFirmWare next(dir.path(), edges.Edge);
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(next.Owns_Program_Folder());
        next.close();
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/Fabricor.xml")));
    }

    void Folder_Is_Free_Again_When_The_First_Ends()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        auto first = std::make_unique<TFFabricoreFirmWare>(dir.path(), edges.Edge);
        QVERIFY(first->Owns_Program_Folder());
        edges.Messages.Expect_Error(Refusal(dir.path(), ::getpid(), This_Program()));
        QVERIFY(!TFFabricoreFirmWare(dir.path(), edges.Edge).Owns_Program_Folder());
        VERIFY_MESSAGES(edges.Messages);

        first->close();
        first.reset();
        TFFabricoreFirmWare next(dir.path(), edges.Edge);
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(next.Owns_Program_Folder());
    }

    // A lock that names no process of this host is no reason to refuse for ever: while a process
    // still holds it, the start is refused with what the lock says; once none does, it is taken.
    void Lock_Left_Behind_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("holder"); // the last line of the refusal
        const QString no_holder =
            QStringLiteral("The lock file does not name the process that holds it");
        QTest::newRow("empty") << QByteArray() << no_holder;
        QTest::newRow("garbage") << QByteArray("\xff\xfe not a lock\n") << no_holder;
        QTest::newRow("another host")
            << QByteArray("4242\nFabricor\nbench-pc-7\n")
            << QStringLiteral("Held by process 4242, host: bench-pc-7, program: Fabricor");
    }

    void Lock_Left_Behind()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, holder);
        Temp_Program fx;
        const QString lock = fx.Write_File(QStringLiteral("Fabricor.lock"), content);
        {
            Lock_Holder other(lock);
            QVERIFY(other.Holds());
            fx.Messages.Expect_Error(Lock_Line(fx.Dir.path()) + holder);
            TFFabricoreFirmWare second(fx.Dir.path(), fx.Edge);
            VERIFY_MESSAGES(fx.Messages);
            QVERIFY(!second.Owns_Program_Folder());
            second.close();
            QCOMPARE(Read_File(lock), content);
        }
        TFFabricoreFirmWare next(fx.Dir.path(), fx.Edge);
        VERIFY_MESSAGES(fx.Messages);
        QVERIFY(next.Owns_Program_Folder());
        QVERIFY(Read_File(lock).startsWith(QByteArray::number(::getpid()) + '\n'));
        // The lock taken over guards the folder as any other.
        fx.Messages.Expect_Error(Refusal(fx.Dir.path(), ::getpid(), This_Program()));
        QVERIFY(!TFFabricoreFirmWare(fx.Dir.path(), fx.Edge).Owns_Program_Folder());
        next.close();
    }

    // A folder where no lock can be made cannot keep a second program out: the start is refused
    // with the lock file and the system's reason, and nothing is left behind. Each runs in a
    // child: one whose files cannot grow (a full disk), one without the right to write.
    void Lock_That_Cannot_Be_Made_data()
    {
        QTest::addColumn<bool>("read_only");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << false << File_Too_Large_Reason();
        QTest::newRow("read-only folder") << true << QStringLiteral("Permission denied");
    }

    void Lock_That_Cannot_Be_Made()
    {
        QFETCH(bool, read_only);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (read_only)
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QByteArray outcome = Run_With_File_Limit(read_only ? 1 << 20 : 0, [&] {
            // As root the folder is writable whatever its mode: the child drops its privileges.
            if (read_only && ::geteuid() == 0 &&
                (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                return QByteArray("cannot drop privileges");
            if (read_only && ::geteuid() != 0)
                ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
            Text_Table texts;
            texts.Fill_Default_Texts();
            Program_Lock lock(dir.path());
            const std::optional<Fault> refused = lock.Acquire();
            return refused ? texts.Text(*refused).toUtf8() : QByteArray("taken");
        });
        QCOMPARE(QString::fromUtf8(outcome),
                 QStringLiteral("Error! The lock of this folder cannot be created, so the program "
                                "does not start: ") +
                     QDir::toNativeSeparators(dir.path() + QStringLiteral("/Fabricor.lock")) +
                     QStringLiteral(": ") + reason);
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Fabricor.lock")));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0700) == 0);
    }

    // build and import of fabricor-cli write into a configurator's folder only while they hold
    // its lock; a folder outside any PROJECTS folder takes none.
    void Cli_Takes_The_Lock_Of_The_Program_Folder()
    {
        Temp_Program fx;
        fx.Write_File(QStringLiteral("PROJECTS/Line 1/ParGen.xml"), "<Par_Gen/>");
        fx.Write_File(QStringLiteral("elsewhere/Line 2/ParGen.xml"), "<Par_Gen/>");
        const QString cli = QStringLiteral(FABRICOR_CLI);
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString archive = fx.Path(QStringLiteral("line.fabricor"));
        QCOMPARE(Run_Program(cli,
                             {QStringLiteral("export"), fx.Path(QStringLiteral("PROJECTS/Line 1")),
                              archive},
                             environment)
                     .Exit,
                 0);
        const QStringList build{QStringLiteral("build"),
                                fx.Path(QStringLiteral("PROJECTS/Line 1"))};
        const QStringList import{QStringLiteral("import"), archive,
                                 fx.Path(QStringLiteral("PROJECTS")), QStringLiteral("Line 3")};
        {
            // The configurator of this process holds the folder.
            Program_Lock window(fx.Dir.path());
            QVERIFY(!window.Acquire());
            for (const QStringList& command : {build, import}) {
                const Run_Result r = Run_Program(cli, command, environment);
                QCOMPARE(r.Exit, 1);
                QCOMPARE(r.Err.trimmed(), Refusal(fx.Dir.path(), ::getpid(), This_Program()));
            }
            QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("PROJECTS/Line 1/bin"))));
            QVERIFY(!QFileInfo::exists(fx.Path(QStringLiteral("PROJECTS/Line 3"))));
            const Run_Result outside = Run_Program(
                cli, {QStringLiteral("build"), fx.Path(QStringLiteral("elsewhere/Line 2"))},
                environment);
            QCOMPARE(outside.Exit, 0);
        }
        for (const QStringList& command : {build, import}) {
            const Run_Result r = Run_Program(cli, command, environment);
            QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        }
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("PROJECTS/Line 1/bin/bank2.bin"))));
        QVERIFY(QFileInfo::exists(fx.Path(QStringLiteral("PROJECTS/Line 3/ParGen.xml"))));
        // A command that ended left the folder to the next program.
        QVERIFY(!Program_Lock(fx.Dir.path()).Acquire());
    }
};

QTEST_MAIN(Test_Program_Lock)
#include "Test_Program_Lock.moc"
