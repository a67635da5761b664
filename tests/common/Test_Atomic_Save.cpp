// The atomic-save helper on real files: modes, a disk that fills up under it, and a pair of files
// that cannot both be put in place.

#include "Full_Disk.h"
#include "common/Atomic_Save.h"
#include "common/Deferred_Sync.h"
#include "common/File_Access.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Content(int size, char fill)
{
    return QByteArray(size, fill);
}

void Put(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

// True for a link, a FIFO, a socket or a device: they are not read.
bool Special(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode) &&
           !S_ISDIR(info.st_mode);
}

// What a folder holds: every entry with its content, in name order; folders end with "/".
QByteArray Snapshot(const QString& folder)
{
    QByteArray text;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        text += entry.fileName().toUtf8();
        if (entry.isDir()) {
            text += "/\n";
            continue;
        }
        if (Special(entry.filePath())) {
            text += " special\n";
            continue;
        }
        QFile file(entry.filePath());
        file.open(QIODevice::ReadOnly);
        text += ' ' + QByteArray::number(entry.size()) + ' ' + file.readAll().toBase64() + '\n';
    }
    return text;
}

int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The outcome of a save as the child reports it: "saved", or the failed file and the reason.
QByteArray Outcome(bool saved, const QString& failed_path, const QString& reason)
{
    return saved ? QByteArray("saved") : (failed_path + " | " + reason).toUtf8();
}

// Sets the process umask for the life of the object.
struct Umask {
    explicit Umask(mode_t mask) : Old(::umask(mask)) {}
    ~Umask() { ::umask(Old); }
    mode_t Old;
};

// The kind of what is at path, as lstat sees it; 0 when nothing is there.
mode_t Kind(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Saves data at path in a child whose files cannot grow past limit bytes, SIGXFSZ left to its
// default: the system kills the child in the middle of writing the temporary file, as a kill
// from outside would. Returns the signal the child died of, or -1.
int Killed_While_Saving(const QString& path, const QByteArray& data, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) == 0)
            Atomic_Save(path, data);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

} // namespace

class Test_Atomic_Save : public QObject {
    Q_OBJECT

private slots:
    void Writes_And_Replaces_Leaving_Nothing_Else()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Fabricor.xml");
        QVERIFY(Atomic_Save(path, "first"));
        QVERIFY(Atomic_Save(path, "second, longer"));
        QVERIFY(Atomic_Save(path, ""));
        QCOMPARE(Snapshot(dir.path()), QByteArray("Fabricor.xml 0 \n"));
    }

    // A pair whose second file is larger than the program would read back: neither is written.
    void Too_Large_File_Writes_Nothing()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("bank1.bin");
        const QString second = dir.filePath("bank2.bin");
        Put(first, "old");
        const QByteArray before = Snapshot(dir.path());
        const Save_File pair[] = {{first, "new"}, {second, Content(Max_File_Size + 1, 'x')}};
        QString error;
        QString failed;
        QVERIFY(!Atomic_Save(pair, &error, &failed));
        QCOMPARE(Outcome(false, failed, error), Outcome(false, second, qt_error_string(EFBIG)));
        QCOMPARE(Snapshot(dir.path()), before);
    }

    void Modes_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("old_mode"); // -1: no file yet
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        const int other = int(File_Mode::Default);
        const int keys = int(File_Mode::Owner_Only);
        QTest::newRow("new file, usual umask") << other << -1 << 022 << 0644;
        QTest::newRow("new file, strict umask") << other << -1 << 077 << 0600;
        QTest::newRow("new keys file") << keys << -1 << 022 << 0600;
        QTest::newRow("new keys file, open umask") << keys << -1 << 0 << 0600;
        // A file with keys replaces one without (an earlier keyless export, a masked report).
        QTest::newRow("keys over a readable file") << keys << 0644 << 022 << 0600;
        QTest::newRow("keys over a file open to all, open umask") << keys << 0666 << 0 << 0600;
        QTest::newRow("file the user closed") << other << 0600 << 022 << 0600;
        QTest::newRow("file wider than the umask") << other << 0664 << 077 << 0664;
    }
    void Modes()
    {
        QFETCH(int, asked);
        QFETCH(int, old_mode);
        QFETCH(int, umask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("ParGen.xml");
        if (old_mode >= 0) {
            Put(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(old_mode)), 0);
        }
        const Umask mask(static_cast<mode_t>(umask));
        QVERIFY(Atomic_Save(path, "<Par_Gen/>", nullptr, File_Mode(asked)));
        QCOMPARE(Mode(path), mode);
        QCOMPARE(Snapshot(dir.path()),
                 QByteArray("ParGen.xml 10 ") + QByteArray("<Par_Gen/>").toBase64() + '\n');
    }

    // The disk fills up at the first byte or in the middle of the new content: the old file stays
    // byte for byte with its mode, no temporary file is left, and the reason is the system's.
    void Full_Disk_Keeps_The_Old_File_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("old_file");
        QTest::newRow("first byte") << qint64(0) << true;
        QTest::newRow("middle") << qint64(3000) << true;
        QTest::newRow("first byte, no file yet") << qint64(0) << false;
        QTest::newRow("middle, no file yet") << qint64(3000) << false;
    }
    void Full_Disk_Keeps_The_Old_File()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, old_file);
        QTemporaryDir dir;
        const QString path = dir.filePath("bank2.bin");
        if (old_file) {
            Put(path, Content(8192, 'o'));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        }
        const QByteArray before = Snapshot(dir.path());
        const QByteArray outcome = Run_With_File_Limit(limit, [&] {
            QString reason;
            return Outcome(Atomic_Save(path, Content(8192, 'n'), &reason), path, reason);
        });
        QCOMPARE(outcome, (path + " | " + File_Too_Large_Reason()).toUtf8());
        QCOMPARE(Snapshot(dir.path()), before);
        if (old_file)
            QCOMPARE(Mode(path), 0640);
    }

    // Two files that belong together, the second failing while it is written or while it is put
    // in place: the first keeps (or gets back) its previous content, or is gone again when it is
    // new, and the failure names the second.
    void Pair_Failing_On_Its_Second_File_data()
    {
        QTest::addColumn<bool>("first_exists");
        QTest::addColumn<bool>("second_in_place"); // false: the disk fills up while writing it
        QTest::newRow("disk full on the second") << true << false;
        QTest::newRow("disk full on the second, first is new") << false << false;
        QTest::newRow("second is a folder") << true << true;
        QTest::newRow("second is a folder, first is new") << false << true;
    }
    void Pair_Failing_On_Its_Second_File()
    {
        QFETCH(bool, first_exists);
        QFETCH(bool, second_in_place);
        QTemporaryDir dir;
        const Save_File pair[] = {
            {dir.filePath("bank1.bin"), Content(2048, '1')},
            {dir.filePath("bank2.bin"), Content(8192, '2'), File_Mode::Owner_Only}};
        if (first_exists)
            Put(pair[0].Path, "old parameter image");
        if (second_in_place) {
            // A non-empty folder where the second file goes: refused before anything is written.
            QVERIFY(QDir().mkpath(pair[1].Path + "/inside"));
        } else {
            Put(pair[1].Path, "old rules image");
        }
        const QByteArray before = Snapshot(dir.path());
        const auto save = [&] {
            QString reason;
            QString failed;
            return Outcome(Atomic_Save(pair, &reason, &failed), failed, reason);
        };
        const QByteArray outcome = second_in_place ? save() : Run_With_File_Limit(4096, save);
        const QString reason = second_in_place ? qt_error_string(EISDIR) : File_Too_Large_Reason();
        QCOMPARE(outcome, (pair[1].Path + " | " + reason).toUtf8());
        QCOMPARE(Snapshot(dir.path()), before);
    }

    // What is not a regular file is never replaced: the save is refused with the path, the thing
    // stays what it was and nothing is written beside it.
    void Refuses_What_Is_Not_A_Regular_File_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("reason");
        QTest::newRow("FIFO") << "fifo" << ENOTSUP;
        QTest::newRow("FIFO in a folder reached through a link") << "fifo behind link" << ENOTSUP;
        QTest::newRow("device") << "device" << ENOTSUP;
        QTest::newRow("folder") << "folder" << EISDIR;
        QTest::newRow("link") << "link" << ELOOP;
    }
    void Refuses_What_Is_Not_A_Regular_File()
    {
        QFETCH(QString, kind);
        QFETCH(int, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("report.pdf");
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("fifo behind link")) {
            QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
            QCOMPARE(
                ::mkfifo(QFile::encodeName(dir.filePath("elsewhere/report.pdf")).constData(), 0600),
                0);
            QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("desk")));
            path = dir.filePath("desk/report.pdf");
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/null");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            Put(dir.filePath("kept"), "kept");
            QVERIFY(QFile::link(dir.filePath("kept"), path));
        }
        const mode_t kind_before = Kind(path);
        const QByteArray before = Snapshot(dir.path());
        QString error;
        QString failed;
        const Save_File file{path, "%PDF", File_Mode::Owner_Only};
        QVERIFY(!Atomic_Save(std::span(&file, 1), &error, &failed));
        QCOMPARE(failed, path);
        QCOMPARE(error, qt_error_string(reason));
        QCOMPARE(Kind(path), kind_before);
        QCOMPARE(Snapshot(dir.path()), before);
    }

    // A program killed in the middle of a save leaves its temporary file, perhaps with keys in
    // it: the next save into that folder removes it, and nothing else, whatever its name looks
    // like. A temporary file of a process that still runs may still be in use and stays.
    void Leftovers_Of_A_Killed_Save_Go_At_The_Next_Save()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ParGen.xml");
        Put(path, "old");
        QCOMPARE(Killed_While_Saving(path, Content(8192, 'k'), 4096), SIGXFSZ);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 2);
        QCOMPARE(
            left.filter(QRegularExpression("^ParGen\\.xml\\.fabricor-\\d+-[0-9a-f]{16}\\.tmp$"))
                .size(),
            1);

        const QString running =
            "ParGen.xml.fabricor-" + QString::number(::getppid()) + "-0123456789abcdef.tmp";
        const QStringList foreign{
            "ParGen.xml.tmp",
            "ParGen.xml.fabricor-1234-0123456789abcde.tmp",   // 15 digits
            "ParGen.xml.fabricor-1234-0123456789abcdef.tmp~", // not the end
            "ParGen.xml.fabricor-x-0123456789abcdef.tmp",
            ".fabricor-1234-0123456789abcdef.tmp", // no file it was for
            "notes.fabricor-0-0123456789abcdef.tmp",
            running,
        };
        for (const QString& name : foreign)
            Put(dir.filePath(name), "foreign");
        // A folder with such a name is not a temporary file either.
        const QString folder = "bank1.bin.fabricor-999999999-0123456789abcdef.tmp";
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
        const QString other = dir.filePath("other.xml");
        QVERIFY(Atomic_Save(other, "<other/>"));
        QStringList expected = foreign;
        expected << "ParGen.xml"
                 << "other.xml";
        expected.sort();
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        QCOMPARE(files, expected);
        QVERIFY(QFileInfo(dir.filePath(folder)).isDir());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
    }

    // A real full disk, where there is room for the first file of a pair but not a byte for the
    // second, and not enough for a single file.
    // The saves below a deferring folder are synced by it, once, and a file that went meanwhile is
    // reported with its path; saves elsewhere are not its business.
    void Deferred_Sync_Syncs_What_Was_Saved_Below_Its_Folder()
    {
        QTemporaryDir dir;
        const QString staged = dir.path() + "/.staging";
        QVERIFY(QDir().mkpath(staged + "/one/bin"));
        {
            Deferred_Sync deferred(staged);
            QVERIFY(Atomic_Save(staged + "/one/ParGen.xml", "<Par_Gen/>"));
            QVERIFY(Atomic_Save(staged + "/one/bin/bank1.bin", QByteArray(16, 'x')));
            QVERIFY(Atomic_Save(dir.path() + "/elsewhere.txt", "kept"));
            QVERIFY(QDir().mkpath(staged + "-not"));
            QVERIFY(Atomic_Save(staged + "-not/beside.txt", "kept"));
            QVERIFY(QFile::remove(dir.path() + "/elsewhere.txt"));
            QVERIFY(QFile::remove(staged + "-not/beside.txt"));
            QFile bank(staged + "/one/bin/bank1.bin");
            QVERIFY(bank.open(QIODevice::ReadOnly));
            QCOMPARE(bank.readAll(), QByteArray(16, 'x'));
            QVERIFY(deferred.Sync());

            QVERIFY(Atomic_Save(staged + "/one/Rules.xml", "<r/>"));
            QVERIFY(QFile::remove(staged + "/one/Rules.xml"));
            QString error;
            QString failed;
            QVERIFY(!deferred.Sync(&error, &failed));
            QCOMPARE(failed, staged + "/one/Rules.xml");
            QCOMPARE(error, qt_error_string(ENOENT));
        }
        // Without one, a save is synced by itself again.
        QVERIFY(Atomic_Save(staged + "/one/Rules.xml", "<r/>"));
        QCOMPARE(QDir(staged + "/one")
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"ParGen.xml", "Rules.xml", "bin"}));
    }

    void Small_Tmpfs()
    {
        QTemporaryDir dir;
        const QString mount = dir.path();
        const QString one = mount + "/bank1.bin";
        const QString two = mount + "/bank2.bin";
        const QByteArray outcome = Run_On_Small_Tmpfs(mount, 16384, [&] {
            QByteArray report;
            // Two of four pages taken by the old images, one by the new bank1.bin, the last by a
            // filler: nothing left for the new bank2.bin.
            Put(one, Content(4096, 'a'));
            Put(two, Content(4096, 'b'));
            const QByteArray before = Snapshot(mount);
            const Save_File pair[] = {{one, Content(4096, '1')}, {two, Content(4096, '2')}};
            Put(mount + "/filler", Content(4096, 'f'));
            QString reason;
            QString failed;
            report += Outcome(Atomic_Save(pair, &reason, &failed), failed, reason) + '\n';
            QFile::remove(mount + "/filler");
            report += QByteArray(Snapshot(mount) == before ? "pair kept" : "pair changed") + '\n';
            // Room for half of a single file.
            Put(mount + "/filler", Content(4096, 'f'));
            report += Outcome(Atomic_Save(one, Content(8192, 'n'), &reason), one, reason) + '\n';
            QFile::remove(mount + "/filler");
            report += Snapshot(mount) == before ? "file kept" : "file changed";
            return report;
        });
        if (outcome.startsWith("child: no tmpfs"))
            QSKIP("a tmpfs of its own needs root and mounts");
        const QString no_space = qt_error_string(ENOSPC);
        QCOMPARE(outcome,
                 (two + " | " + no_space + "\npair kept\n" + one + " | " + no_space + "\nfile kept")
                     .toUtf8());
    }
};

QTEST_GUILESS_MAIN(Test_Atomic_Save)
#include "Test_Atomic_Save.moc"
