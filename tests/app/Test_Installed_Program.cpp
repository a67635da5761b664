// The real program as users get it: its answers on the terminal, where it keeps its data when it
// may not write beside itself, and the whole installation started from a staging folder.

#include "common/Identity.h"
#include "state/Settings_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

struct Run_Result {
    int Exit = -1;
    QString Out;
    QString Err;
};

Run_Result Run(const QString& program, const QStringList& args,
               const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    Run_Result r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.Exit = p.exitCode();
    r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The test's own environment with the user's data folder under home.
QProcessEnvironment Environment_With_Home(const QString& home)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), home);
    e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    return e;
}

// A portable copy of the program in folder.
QString Copy_Program(const QString& folder)
{
    const QString program = folder + QStringLiteral("/Fabricor");
    if (!QDir().mkpath(folder) || !QFile::copy(QStringLiteral(FABRICOR_PROGRAM), program))
        return {};
    return program;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// cmake --install of the build into stage, as under the prefix /usr.
void Install_Into(const QString& stage)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DESTDIR"), stage);
    const Run_Result installed =
        Run(QStringLiteral(CMAKE_COMMAND),
            {"--install", QStringLiteral(FAB_BUILD_DIR), "--prefix", "/usr"}, e);
    QVERIFY2(installed.Exit == 0, qPrintable(installed.Out + installed.Err));
}

// The Debian package of the build, made in folder, unpacked into stage; every package it depends
// on is one that Debian's package manager knows here.
void Unpack_Package(const QString& folder, const QString& stage)
{
    const QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    const Run_Result made =
        Run(QStringLiteral(CPACK_COMMAND),
            {"-B", folder, "--config", QStringLiteral(FAB_BUILD_DIR "/CPackConfig.cmake")}, e);
    QVERIFY2(made.Exit == 0, qPrintable(made.Out + made.Err));
    const QStringList debs = QDir(folder).entryList({QStringLiteral("fabricor_*.deb")});
    QCOMPARE(debs.size(), 1);
    const QString deb = folder + u'/' + debs.first();

    const Run_Result depends = Run(QStringLiteral("dpkg-deb"), {"-f", deb, "Depends"}, e);
    QVERIFY2(depends.Exit == 0, qPrintable(depends.Err));
    QStringList names;
    for (const QString& dependency : depends.Out.split(u',', Qt::SkipEmptyParts))
        names << dependency.section(u'|', 0, 0).section(u'(', 0, 0).trimmed();
    QVERIFY2(names.contains(QStringLiteral("qt6-qpa-plugins")), qPrintable(depends.Out));
    const Run_Result known =
        Run(QStringLiteral("dpkg-query"), QStringList{"-W", "-f", "${Package}\n"} + names, e);
    QVERIFY2(known.Exit == 0, qPrintable(depends.Out + known.Err));

    const Run_Result unpacked = Run(QStringLiteral("dpkg-deb"), {"-x", deb, stage}, e);
    QVERIFY2(unpacked.Exit == 0, qPrintable(unpacked.Err));
}

} // namespace

class Test_Installed_Program : public QObject {
    Q_OBJECT

private slots:
    // The answers come without a window: a program that made one would fail for want of its
    // display platform. Nothing is created beside the program either.
    void Answers_Without_A_Window_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("start"); // what the output starts with
        QTest::newRow("--version") << "--version"
                                   << "Fabricor " + Software_Version + "\n";
        QTest::newRow("--help") << "--help"
                                << "Usage: Fabricor [--help | --version]\n";
        QTest::newRow("-h") << "-h"
                            << "Usage: Fabricor [--help | --version]\n";
    }
    void Answers_Without_A_Window()
    {
        QFETCH(QString, argument);
        QFETCH(QString, start);
        QTemporaryDir dir;
        const QString program = Copy_Program(dir.path() + QStringLiteral("/program"));
        QVERIFY(!program.isEmpty());
        QProcessEnvironment e = Environment_With_Home(dir.path() + QStringLiteral("/home"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));

        const Run_Result r = Run(program, {argument}, e);
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        QVERIFY2(r.Out.startsWith(start), qPrintable(r.Out));
        if (argument != QLatin1String("--version"))
            QVERIFY2(r.Out.endsWith(QStringLiteral("\nData folder: ") + dir.path() +
                                    QStringLiteral("/program\n")),
                     qPrintable(r.Out));
        QCOMPARE(Entries(dir.path() + QStringLiteral("/program")), QStringList{"Fabricor"});
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/home")));
    }

    // A program in a folder its user may not write to keeps the data in the user's data folder
    // and reads the languages beside it.
    void Read_Only_Folder_For_Another_User()
    {
        if (::geteuid() != 0)
            QSKIP("changing to another user needs root; not running as root");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        const QString folder = dir.path() + QStringLiteral("/program");
        const QString program = Copy_Program(folder);
        QVERIFY(!program.isEmpty());
        const QString home = dir.path() + QStringLiteral("/home");
        const QStringList args{"--reuid=65534", "--regid=65534", "--clear-groups", program,
                               "--help"};
        const Run_Result r = Run(QStringLiteral("setpriv"), args, Environment_With_Home(home));
        QVERIFY2(r.Exit == 0, qPrintable(r.Err));
        QVERIFY2(r.Out.endsWith(QStringLiteral("\nData folder: ") + home +
                                QStringLiteral("/.local/share/Fabricor\nLanguages installed in: ") +
                                folder + QStringLiteral("/LANGUAGE\n")),
                 qPrintable(r.Out));

        // The same copy run by its owner, who may write there, is portable.
        const Run_Result own = Run(program, {"--help"}, Environment_With_Home(home));
        QVERIFY2(own.Out.endsWith(QStringLiteral("\nData folder: ") + folder + u'\n'),
                 qPrintable(own.Out));
    }

    // cmake --install into a staging folder, or the Debian package unpacked there, puts every
    // piece where the desktop looks for it, and the installed program, started as the user, keeps
    // its data in the user's data folder and finds the languages it was installed with.
    void Install_And_Start_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("cmake --install") << false;
        QTest::newRow("Debian package") << true;
    }
    void Install_And_Start()
    {
        QFETCH(bool, package);
        QTemporaryDir dir;
        const QString stage = dir.path() + QStringLiteral("/stage");
        if (package)
            Unpack_Package(dir.path(), stage);
        else
            Install_Into(stage);
        if (QTest::currentTestFailed())
            return;

        const QString usr = stage + QStringLiteral("/usr");
        for (const char* file :
             {"bin/Fabricor", "bin/fabricor-cli", "share/fabricor/LANGUAGE/English.lng",
              "share/fabricor/LANGUAGE/Deutsch.lng", "share/fabricor/LANGUAGE/Français.lng",
              "share/fabricor/LANGUAGE/DefaultFlag.bmp", "share/applications/fabricor.desktop",
              "share/icons/hicolor/scalable/apps/fabricor.svg", "share/doc/fabricor/README.md"})
            QVERIFY2(QFileInfo(usr + u'/' + QString::fromUtf8(file)).isFile(), file);
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage icon(
                usr + QStringLiteral("/share/icons/hicolor/%1x%1/apps/fabricor.png").arg(size));
            QCOMPARE(icon.size(), QSize(size, size));
        }
        const Run_Result entry = Run(QStringLiteral("desktop-file-validate"),
                                     {usr + QStringLiteral("/share/applications/fabricor.desktop")},
                                     QProcessEnvironment::systemEnvironment());
        QVERIFY2(entry.Exit == 0 && entry.Out.isEmpty(), qPrintable(entry.Out + entry.Err));

        // Started before, in German: the language is found where it was installed.
        const QString home = dir.path() + QStringLiteral("/home");
        const QString data = home + QStringLiteral("/.local/share/Fabricor");
        Program_Settings settings;
        settings.Language_Name = QStringLiteral("Deutsch");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(Write_Settings(data + QStringLiteral("/Fabricor.xml"), settings));

        QProcess program;
        QProcessEnvironment e = Environment_With_Home(home);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(e);
        program.start(usr + QStringLiteral("/bin/Fabricor"), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data + QStringLiteral("/Fabricor.lock")).size() > 0,
                                 30000);
        // Ending the session closes the window as its close box does: the settings are saved.
        QFile::remove(data + QStringLiteral("/Fabricor.xml"));
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 program.readAllStandardError().constData());

        QCOMPARE(Read_Settings(data + QStringLiteral("/Fabricor.xml")).Language_Name,
                 QStringLiteral("Deutsch"));
        for (const char* folder : {"PROJECTS", "MASTER", "LANGUAGE"})
            QVERIFY2(QFileInfo(data + u'/' + QLatin1String(folder)).isDir(), folder);
        QCOMPARE(Entries(usr + QStringLiteral("/bin")), (QStringList{"Fabricor", "fabricor-cli"}));

        // The command-line tool names the same folder.
        const Run_Result cli =
            Run(usr + QStringLiteral("/bin/fabricor-cli"), {"--help"}, Environment_With_Home(home));
        QVERIFY2(
            cli.Out.endsWith(QStringLiteral("lie in: ") + data + QStringLiteral("/PROJECTS\n")),
            qPrintable(cli.Out));
    }
};

QTEST_GUILESS_MAIN(Test_Installed_Program)
#include "Test_Installed_Program.moc"
