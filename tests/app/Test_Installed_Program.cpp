// The real program as users get it: its answers on the terminal, where it keeps its data when it
// may not write beside itself, the whole installation started from a staging folder, its manual
// pages and completion following its --help, and the Debian package as Debian's tools judge it.

#include "common/Identity.h"
#include "state/Settings_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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

// The Debian package of the build, made in folder: its path, empty on failure.
QString Make_Package(const QString& folder)
{
    const Run_Result made =
        Run(QStringLiteral(CPACK_COMMAND),
            {"-B", folder, "--config", QStringLiteral(FAB_BUILD_DIR "/CPackConfig.cmake")},
            QProcessEnvironment::systemEnvironment());
    const QStringList debs = QDir(folder).entryList({QStringLiteral("fabricor_*.deb")});
    if (made.Exit != 0 || debs.size() != 1) {
        qWarning("%s", qPrintable(made.Out + made.Err));
        return {};
    }
    return folder + u'/' + debs.first();
}

// The package deb unpacked into stage; every package it depends on is one that Debian's package
// manager knows here.
void Unpack_Package(const QString& deb, const QString& stage)
{
    const QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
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

// The text of a manual page as its reader takes it: the words of its source and its headings,
// without other requests, fonts and escapes, one blank between words.
QString Page_Words(const QString& source)
{
    QStringList text;
    for (const QString& line : source.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".SH ")))
            text << line.mid(4);
        else if (!line.startsWith(u'.'))
            text << line;
    }
    QString words = text.join(u' ');
    words.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP]|\\&)")));
    words.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    words.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    return words.simplified();
}

// bash's completion of line (the words typed, the cursor at its end) with the installed
// completion of fabricor-cli, the installed program first in PATH, in the folder folder.
QStringList Completions(const QString& usr, const QString& folder, const QString& line)
{
    QProcess bash;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("PATH"),
             usr + QStringLiteral("/bin:") + e.value(QStringLiteral("PATH")));
    bash.setProcessEnvironment(e);
    bash.setWorkingDirectory(folder);
    const QString script =
        QStringLiteral("source \"$1\" && read -r -a COMP_WORDS <<< \"$2\" && "
                       "{ [[ $2 == *' ' ]] && COMP_WORDS+=('') || true; } && "
                       "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _fabricor_cli fabricor-cli && "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"");
    bash.start(QStringLiteral("bash"),
               {"-c", script, "bash",
                usr + QStringLiteral("/share/bash-completion/completions/fabricor-cli"), line});
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
        return {QStringLiteral("(bash failed: %1)")
                    .arg(QString::fromLocal8Bit(bash.readAllStandardError()))};
    QStringList words =
        QString::fromLocal8Bit(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    words.sort();
    return words;
}

} // namespace

class Test_Installed_Program : public QObject {
    Q_OBJECT

    QTemporaryDir Shared;
    QString Shared_Usr; // cmake --install of the build, made once for the tests that read it
    QString Shared_Deb; // the package, made once

    // The installed files under /usr, empty when they could not be installed.
    QString Installed()
    {
        if (Shared_Usr.isEmpty()) {
            Install_Into(Shared.path() + QStringLiteral("/stage"));
            if (!QTest::currentTestFailed())
                Shared_Usr = Shared.path() + QStringLiteral("/stage/usr");
        }
        return Shared_Usr;
    }
    QString Package()
    {
        if (Shared_Deb.isEmpty())
            Shared_Deb = Make_Package(Shared.path());
        return Shared_Deb;
    }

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
        if (package) {
            const QString deb = Package();
            QVERIFY(!deb.isEmpty());
            Unpack_Package(deb, stage);
        } else
            Install_Into(stage);
        if (QTest::currentTestFailed())
            return;

        const QString usr = stage + QStringLiteral("/usr");
        for (const char* file :
             {"bin/Fabricor", "bin/fabricor-cli", "share/fabricor/LANGUAGE/English.lng",
              "share/fabricor/LANGUAGE/Deutsch.lng", "share/fabricor/LANGUAGE/Français.lng",
              "share/fabricor/LANGUAGE/DefaultFlag.bmp", "share/applications/fabricor.desktop",
              "share/icons/hicolor/scalable/apps/fabricor.svg", "share/doc/fabricor/README.md",
              "share/doc/fabricor/copyright", "share/doc/fabricor/changelog.gz",
              "share/man/man1/Fabricor.1.gz", "share/man/man1/fabricor-cli.1.gz",
              "share/metainfo/io.tarnwell.fabricor.metainfo.xml",
              "share/bash-completion/completions/fabricor-cli"})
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

    // Each installed manual page holds every line of its program's --help, headings and entries
    // included, and nothing of the folders the build ran in.
    void Manual_Pages_Follow_Help_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("Fabricor") << "Fabricor";
        QTest::newRow("fabricor-cli") << "fabricor-cli";
    }
    void Manual_Pages_Follow_Help()
    {
        QFETCH(QString, program);
        const QString usr = Installed();
        QVERIFY(!usr.isEmpty());
        const QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const Run_Result help = Run(usr + QStringLiteral("/bin/") + program, {"--help"}, e);
        QVERIFY2(help.Exit == 0, qPrintable(help.Err));
        const Run_Result page = Run(
            QStringLiteral("gzip"),
            {"-dc", usr + QStringLiteral("/share/man/man1/") + program + QStringLiteral(".1.gz")},
            e);
        QVERIFY2(page.Exit == 0, qPrintable(page.Err));
        QVERIFY2(page.Out.contains(u'\n' + program + QStringLiteral(" \\- ")),
                 qPrintable(page.Out));
        QVERIFY2(!page.Out.contains(QStringLiteral(FAB_BUILD_DIR)), qPrintable(page.Out));

        const QString words = Page_Words(page.Out);
        const QRegularExpression folder_line(QStringLiteral("^[A-Z][^:]*: /"));
        for (QString line : help.Out.split(u'\n', Qt::SkipEmptyParts)) {
            if (folder_line.match(line).hasMatch())
                continue; // where this copy keeps its data
            line.remove(QRegularExpression(QStringLiteral("^Usage: |:$")));
            // An entry and its text are apart in the page: each piece on its own.
            for (const QString& piece :
                 line.split(QRegularExpression(QStringLiteral(" {2,}")), Qt::SkipEmptyParts))
                QVERIFY2(words.contains(piece.simplified(), Qt::CaseInsensitive),
                         qPrintable(QStringLiteral("not in the page: ") + piece));
        }
    }

    // The completion offers the commands of --help, then each command's folders, files and
    // options in the order of its usage line.
    void Bash_Completion_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("only"); // nothing but what is listed (else: at least that)
        QTest::newRow("a command")
            << "fabricor-cli " << QStringList{"--help", "--version", "budget", "build",  "check",
                                              "diff",   "dump",      "export", "import", "report"}
            << false;
        QTest::newRow("a command begun") << "fabricor-cli ex" << QStringList{"export"} << true;
        QTest::newRow("a folder") << "fabricor-cli check " << QStringList{"conf"} << true;
        QTest::newRow("an option after the folder")
            << "fabricor-cli check conf " << QStringList{"--strict"} << true;
        QTest::newRow("an option typed first")
            << "fabricor-cli build --strict c" << QStringList{"conf"} << true;
        QTest::newRow("an option begun")
            << "fabricor-cli budget --" << QStringList{"--json"} << true;
        QTest::newRow("a file") << "fabricor-cli export conf "
                                << QStringList{"conf", "conf.fabricor"} << true;
        QTest::newRow("the option after the file")
            << "fabricor-cli report conf out.pdf " << QStringList{"--with-keys"} << true;
        QTest::newRow("a name of the user's choice")
            << "fabricor-cli import conf.fabricor conf " << QStringList{} << true;
    }
    void Bash_Completion()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, offered);
        QFETCH(bool, only);
        const QString usr = Installed();
        QVERIFY(!usr.isEmpty());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
        QFile archive(dir.path() + QStringLiteral("/conf.fabricor"));
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.close();

        const QStringList got = Completions(usr, dir.path(), line);
        if (only)
            QCOMPARE(got, offered);
        for (const QString& word : offered)
            QVERIFY2(got.contains(word), qPrintable(got.join(u' ')));
    }

    // The metadata for software centres is valid as AppStream's own tool reads it.
    void AppStream_Metadata()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (Debian package appstream)");
        const QString usr = Installed();
        QVERIFY(!usr.isEmpty());
        const Run_Result r =
            Run(validator,
                {"validate", "--no-net",
                 usr + QStringLiteral("/share/metainfo/io.tarnwell.fabricor.metainfo.xml")},
                QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
    }

    // lintian, Debian's package checker, finds no error and no warning in the package; what it
    // only reports for information may stay.
    void Package_Passes_Lintian()
    {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("lintian is not installed (scripts/setup.sh installs it)");
        const QString deb = Package();
        QVERIFY(!deb.isEmpty());
        const Run_Result r = Run(lintian, {"--tag-display-limit", "0", deb},
                                 QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.Exit >= 0, "lintian did not finish");
        const QStringList faults =
            r.Out.split(u'\n').filter(QRegularExpression(QStringLiteral("^[EW]: ")));
        QVERIFY2(faults.isEmpty(), qPrintable(r.Out + r.Err));
    }
};

QTEST_GUILESS_MAIN(Test_Installed_Program)
#include "Test_Installed_Program.moc"
