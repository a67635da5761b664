/*
 * Checks the guards around the program's own files on real files under a Temp_Program folder.
 * Read_Program_File must refuse links, devices, folders, FIFOs and files over Max_File_Size
 * without reading them, empty the buffer and fill a File_Problem; it must report absent paths as
 * Missing and leave the problem alone. Files up to exactly the limit are read whole.
 * Check_Write_Target and Check_Own_Folder are run over one tree of links, FIFOs and a socket, each
 * refusal named by the errno text. Is_Plain_File_Name must accept only single names that cannot
 * leave their folder.
 */
#include "Temp_Program.h"
#include "common/File_Access.h"
#include "common/File_Texts.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Makes a file of size bytes that takes no room on the disk.
bool Make_Sparse(const QString& path, qint64 size)
{
    // Resizing the new, empty file extends it with zero bytes; a failed open short-circuits to
    // false.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

class Test_File_Access : public QObject {
    Q_OBJECT

private slots:
    // What the reader refuses, without ever reading from it.
    void Refused_data()
    {
        // Reason is the code Read_Program_File must put into problem.Reason for each kind.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("reason");
        QTest::newRow("link to a regular file") << "link" << 90;
        QTest::newRow("link to /dev/zero") << "link to device" << 90;
        QTest::newRow("link to nowhere") << "dangling link" << 90;
        QTest::newRow("device") << "device" << 88;
        QTest::newRow("folder") << "folder" << 88;
        // Max_File_Size + 1: the smallest size that must be refused, against the Read row of
        // exactly the limit.
        QTest::newRow("one byte over the limit") << "oversized" << 89;
    }
    void Refused()
    {
        QFETCH(QString, kind);
        QFETCH(int, reason);
        Temp_Program fx;
        const QString outside = fx.Write_File(QStringLiteral("outside.xml"), "<a/>");
        // Every kind but device sets up this path; the device row reads /dev/zero itself, so
        // problem.Path must then be /dev/zero.
        QString path = fx.Path(QStringLiteral("file"));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, path));
        else if (kind == QLatin1String("link to device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("dangling link"))
            QVERIFY(QFile::link(fx.Path(QStringLiteral("none")), path));
        else if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/zero");
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(Make_Sparse(path, qint64(Max_File_Size) + 1));
        // Pre-filled so the check shows a refusal empties the buffer rather than leaving it as it
        // was.
        QByteArray bytes("stale");
        File_Problem problem;
        QCOMPARE(Read_Program_File(path, bytes, &problem), File_Read::Refused);
        QVERIFY(bytes.isEmpty());
        QCOMPARE(problem.Path, path);
        QCOMPARE(problem.Reason, reason);
    }

    // A FIFO is refused at once: opening it for reading would wait for a writer for ever. The
    // read runs in a child that an alarm ends, so a regression fails instead of hanging.
    void Fifo_Does_Not_Block()
    {
        Temp_Program fx;
        const QString path = fx.Path(QStringLiteral("ParGen.xml"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The child leaves with _exit, so it runs none of the parent's exit handlers; if the read
        // hangs, the alarm's default action kills the child, WIFEXITED is false and the test fails
        // instead of blocking.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::alarm(5);
            QByteArray bytes;
            File_Problem problem;
            const bool refused = Read_Program_File(path, bytes, &problem) == File_Read::Refused &&
                                 problem.Reason == File_Text::Not_Regular_File;
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the read of the FIFO did not return");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void Read_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("small") << qint64(3);
        // The boundary row: exactly Max_File_Size is read, one byte more is refused in Refused.
        QTest::newRow("exactly the limit") << qint64(Max_File_Size);
    }
    void Read()
    {
        QFETCH(qint64, size);
        Temp_Program fx;
        const QString path = fx.Path(QStringLiteral("file"));
        QVERIFY(Make_Sparse(path, size));
        QByteArray bytes;
        QCOMPARE(Read_Program_File(path, bytes), File_Read::Read);
        QCOMPARE(bytes.size(), size);
        // The sparse file holds only zero bytes, so every byte read must be '\0'.
        QCOMPARE(bytes.count('\0'), size);
    }

    void Missing()
    {
        Temp_Program fx;
        QByteArray bytes;
        // Pre-filled so the last check proves none of the three Missing results wrote the problem.
        File_Problem problem{QStringLiteral("untouched"), 0, QString()};
        QCOMPARE(Read_Program_File(fx.Path(QStringLiteral("none")), bytes, &problem),
                 File_Read::Missing);
        QCOMPARE(Read_Program_File(fx.Path(QStringLiteral("none/below")), bytes, &problem),
                 File_Read::Missing);
        // A path below a regular file cannot exist either, and also counts as Missing rather than
        // as a refusal.
        const QString file = fx.Write_File(QStringLiteral("plain"), "x");
        QCOMPARE(Read_Program_File(file + QStringLiteral("/below"), bytes, &problem),
                 File_Read::Missing);
        QCOMPARE(problem.Path, QStringLiteral("untouched"));
    }

    void Reason_Texts()
    {
        Temp_Program fx;
        // A reason code gives a fixed text after the path, which is shown with native separators.
        const File_Problem large{fx.Path(QStringLiteral("a.xml")), File_Text::Too_Large, {}};
        QCOMPARE(fx.State->Texts.Text(File_Fault(large)),
                 QDir::toNativeSeparators(large.Path) +
                     QStringLiteral(": larger than the limit of 16777216 bytes"));
        const File_Problem parser{QStringLiteral("b.xml"), 0, QStringLiteral("junk (line 2)")};
        QCOMPARE(fx.State->Texts.Text(File_Fault(parser)), QStringLiteral("b.xml: junk (line 2)"));
    }

    // A write replaces only a regular file, never a link, a FIFO, a socket, a device or a folder.
    // The folders on the way are followed, links among them too; only a configuration's writers
    // refuse a folder that is a link (Check_Own_Folder), naming it.
    void Write_Target_data()
    {
        // Absolute targets such as /dev/null are used as they are; the others are joined to the
        // program folder.
        QTest::addColumn<QString>("target");     // relative to the program folder, or absolute
        QTest::addColumn<int>("refusal");        // errno of the reason; 0: may be written
        QTest::addColumn<QString>("own_folder"); // the link Check_Own_Folder names, or empty
        QTest::newRow("plain file") << "PROJECTS/A/ParGen.xml" << 0 << "";
        QTest::newRow("file not there yet") << "PROJECTS/A/new.xml" << 0 << "";
        QTest::newRow("file is a link") << "PROJECTS/A/Linked.xml" << ELOOP << "";
        QTest::newRow("file is a dangling link") << "PROJECTS/A/Dangling.xml" << ELOOP << "";
        QTest::newRow("FIFO") << "PROJECTS/A/fifo" << ENOTSUP << "";
        QTest::newRow("socket") << "PROJECTS/A/socket" << ENOTSUP << "";
        QTest::newRow("device") << "/dev/null" << ENOTSUP << "";
        QTest::newRow("folder") << "PROJECTS/A" << EISDIR << "";
        QTest::newRow("folder that is a link") << "PROJECTS/A/binlink" << ELOOP << "";
        QTest::newRow("file in a bin folder that is a link")
            << "PROJECTS/A/binlink/x" << 0 << "PROJECTS/A/binlink";
        QTest::newRow("in a folder that is a link") << "desk/x.fabricor" << 0 << "desk";
        QTest::newRow("below a folder that is a link") << "desk/sub/x.fabricor" << 0 << "";
        QTest::newRow("FIFO reached through a link") << "desk/fifo" << ENOTSUP << "desk";
    }
    void Write_Target()
    {
        QFETCH(QString, target);
        QFETCH(int, refusal);
        QFETCH(QString, own_folder);
        Temp_Program fx;
        // Writing elsewhere/sub/x also creates elsewhere and elsewhere/sub, the folders that desk
        // and binlink point to below.
        fx.Write_File(QStringLiteral("PROJECTS/A/ParGen.xml"), "<Par_Gen/>");
        fx.Write_File(QStringLiteral("elsewhere/sub/x"), "");
        QVERIFY(QFile::link(fx.Path(QStringLiteral("elsewhere/x")),
                            fx.Path(QStringLiteral("PROJECTS/A/Linked.xml"))));
        QVERIFY(QFile::link(fx.Path(QStringLiteral("none")),
                            fx.Path(QStringLiteral("PROJECTS/A/Dangling.xml"))));
        QVERIFY(QFile::link(fx.Path(QStringLiteral("elsewhere")), fx.Path(QStringLiteral("desk"))));
        QVERIFY(QFile::link(fx.Path(QStringLiteral("elsewhere/sub")),
                            fx.Path(QStringLiteral("PROJECTS/A/binlink"))));
        // One FIFO is reached directly, the other only through the desk link.
        for (const char* fifo : {"PROJECTS/A/fifo", "elsewhere/fifo"})
            QCOMPARE(::mkfifo(QFile::encodeName(fx.Path(QLatin1String(fifo))).constData(), 0600),
                     0);
        // Binding a Unix socket creates a socket file at that path, and the file stays after the
        // descriptor is closed.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socket >= 0);
        // The zeroed address keeps a terminating NUL after the copied path, which the size check
        // leaves room for.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socket_path =
            QFile::encodeName(fx.Path(QStringLiteral("PROJECTS/A/socket")));
        QVERIFY(size_t(socket_path.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, socket_path.constData(), size_t(socket_path.size()));
        const bool bound =
            ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(socket);
        QVERIFY(bound);

        const QString path = target.startsWith(u'/') ? target : fx.Path(target);
        QString error;
        QCOMPARE(Check_Write_Target(path, &error), refusal == 0);
        // A refused target must give exactly the system text of the refusal's errno; an allowed
        // one leaves error empty.
        QCOMPARE(error, refusal == 0 ? QString() : qt_error_string(refusal));
        error.clear();
        // Check_Own_Folder looks at the folder that directly holds the path: desk/x.fabricor names
        // desk, a link; desk/sub/x.fabricor passes because sub is a real folder, even though it is
        // reached through desk.
        QCOMPARE(Check_Own_Folder(path, &error), own_folder.isEmpty());
        QCOMPARE(error, own_folder.isEmpty()
                            ? QString()
                            : QDir::toNativeSeparators(fx.Path(own_folder)) +
                                  QStringLiteral(": Too many levels of symbolic links"));
    }

    void Plain_File_Name_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // Blanks, accents and dots inside a name are allowed; the empty name, . and .., either
        // slash and an embedded NUL are not.
        QTest::newRow("name") << "Deutsch" << true;
        QTest::newRow("blanks and accents") << QString::fromUtf8(" Français ") << true;
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("climbing out") << "../../elsewhere/evil" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\evil" << false;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
    }
    void Plain_File_Name()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(Is_Plain_File_Name(name), plain);
    }
};

QTEST_GUILESS_MAIN(Test_File_Access)
#include "Test_File_Access.moc"
