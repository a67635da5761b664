/*
 * Tests the functions that create, list, search, duplicate, rename, trash and remove configuration
 * folders under a temporary PROJECTS folder, and checks that leftovers of killed programs are
 * cleared. Each test builds a fresh Temp_Program, whose State supplies Projects_Folder and the
 * active configuration, calls the functions directly and then inspects the folder listings.
 * Refusals are compared by the number of the first text part of the returned Fault, so a test
 * catches a change of refusal even when the wording would read alike. Cases that kill a program
 * run the work in a forked child, so the signal ends the child and not the test runner.
 */
#include "Full_Disk.h"
#include "Temp_Program.h"
#include "common/Staging_Folder.h"
#include "state/AppState.h"
#include "state/Configuration_Actions.h"
#include "state/Configurations.h"

#include "common/Atomic_Save.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The number of the first text of a fault; 0 for none.
int First_Text(const std::optional<Fault>& fault)
{
    // value(0) rather than [0] keeps a fault without parts from indexing out of range.
    return fault ? fault->Parts.value(0).Text : 0;
}

// Runs work in a child that the system kills with SIGKILL or SIGXFSZ in its middle; true when the
// child died of one of them.
bool Killed_In(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    // A failed fork counts as not killed, so the caller's QVERIFY fails instead of the work
    // running in the test process itself.
    if (child < 0)
        return false;
    // The child runs the work and leaves with _exit, skipping the parent's static and Qt cleanup;
    // reaching _exit means the work was not killed.
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    // Retries only when a signal interrupted waitpid; any other failure leaves status 0, which
    // reads as a normal exit and so as not killed.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGXFSZ is what exceeding RLIMIT_FSIZE sends, so both the raised kill and the file size
    // limit count.
    return WIFSIGNALED(status) && (WTERMSIG(status) == SIGKILL || WTERMSIG(status) == SIGXFSZ);
}

// Every entry below folder, relative to it, sorted.
QStringList Entries(const QString& folder)
{
    QStringList names;
    // Hidden is needed because staging folders begin with a dot, and Subdirectories reaches
    // temporary files beside the images in bin.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    // Sorted so that two listings compare equal whatever order the iterator visits entries in.
    names.sort();
    return names;
}

} // namespace

// Qt Test runs each private slot as a test; a slot named X_data supplies rows that X reads with
// QFETCH, running X once per row.
class Test_Configurations : public QObject {
    Q_OBJECT

private slots:
    void Create_data()
    {
        QTest::addColumn<QString>("name");
        // Refusal 0 means the name must be accepted; any other value is the number of the fault's
        // first text.
        QTest::addColumn<int>("refusal");
        QTest::newRow("plain") << "Plant A" << 0;
        QTest::newRow("inner blanks and dots") << "Plant 1.2 new" << 0;
        QTest::newRow("leading blank") << " spaced" << 0;
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("K\xc3\xbchlhaus \xc3\x84") << 0;
        QTest::newRow("device-like but longer") << "CONSOLE" << 0;
        // The empty and the existing name each have a number of their own, distinct from the 105
        // that every malformed name below shares.
        QTest::newRow("empty") << "" << 107;
        QTest::newRow("existing") << "Existing" << 106;
        // On a file system that ignores case the two would be one folder.
        QTest::newRow("existing in other case") << "EXISTING" << 152;
        // Bytes that are no UTF-8, as a command line or an archive's name gives them.
        QTest::newRow("bytes that are no UTF-8") << QString::fromUtf8("Plant \xff\xfe") << 153;
        // A lone surrogate is refused with the same number as the bytes in the row above.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << 153;
        QTest::newRow("slash") << "a/b" << 105;
        QTest::newRow("backslash") << "a\\b" << 105;
        QTest::newRow("dot") << "." << 105;
        QTest::newRow("dot dot") << ".." << 105;
        QTest::newRow("escape upwards") << "../outside" << 105;
        QTest::newRow("blanks only") << "   " << 105;
        // A leading dot is refused because the listing leaves hidden entries out, so such a
        // configuration could never be chosen.
        QTest::newRow("leading dot, never listed") << ".hidden" << 105;
        QTest::newRow("trailing blank") << "Plant " << 105;
        QTest::newRow("trailing dot") << "Plant." << 105;
        // Each character gets its own row, named after it through addRow's format.
        for (const char c : {'<', '>', ':', '"', '|', '?', '*'})
            QTest::addRow("character %c", c) << QStringLiteral("a%1b").arg(QLatin1Char(c)) << 105;
        QTest::newRow("tab") << "a\tb" << 105;
        QTest::newRow("line feed") << "a\nb" << 105;
        QTest::newRow("delete character") << QStringLiteral("a\x7f") << 105;
        // Device names are refused in any letter case and with an extension, as con, NUL.txt, COM3
        // and lpt9.x show.
        QTest::newRow("device name") << "con" << 105;
        QTest::newRow("device name with extension") << "NUL.txt" << 105;
        QTest::newRow("serial port device") << "COM3" << 105;
        QTest::newRow("printer port device") << "lpt9.x" << 105;
    }
    void Create()
    {
        QFETCH(QString, name);
        QFETCH(int, refusal);
        Temp_Program fx;
        // Made before the call so that the existing and other-case rows have a folder to collide
        // with.
        QDir().mkpath(fx.State->Projects_Folder + "/Existing");
        // Listing of the folder that holds PROJECTS, to show that a name such as ../outside
        // created nothing beside it.
        const QStringList before =
            QDir(fx.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const std::optional<Fault> fault = Create_Configuration(fx.State->Projects_Folder, name);
        QCOMPARE(First_Text(fault), refusal);
        if (refusal == 0) {
            // A created configuration is recognised by its bin subfolder.
            QVERIFY(QFileInfo(fx.State->Projects_Folder + '/' + name + "/bin").isDir());
        } else {
            // Nothing created, neither inside the projects folder nor next to it.
            QCOMPARE(QDir(fx.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     before);
            QCOMPARE(QDir(fx.State->Projects_Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                     QStringList{"Existing"});
        }
    }

    // A link to a folder, inside or outside PROJECTS, is no configuration: opening it would
    // read and write wherever it leads.
    void Listing_Sorts_Ignoring_Case_And_Leaves_Out_Hidden_Files_And_Links()
    {
        Temp_Program fx;
        // Plant_1 and plant_1 are both made, so names that differ only in case must each be
        // listed.
        for (const char* d :
             {"plant_1", "beta", ".hidden", "Plant_1", "Alpha", "Plant_10", "PLANTA"})
            QDir().mkpath(fx.State->Projects_Folder + '/' + d);
        // A plain file inside PROJECTS must not appear in the listing.
        fx.Write_File("PROJECTS/notes.txt", "x");
        QVERIFY(QDir().mkpath(fx.Path("elsewhere")));
        // One link leads outside PROJECTS and one to the sibling beta; both must be left out of
        // the listing and the folder check.
        QVERIFY(QFile::link(fx.Path("elsewhere"), fx.State->Projects_Folder + "/Outside"));
        QVERIFY(
            QFile::link(fx.State->Projects_Folder + "/beta", fx.State->Projects_Folder + "/Alias"));
        // "_" sorts after the capitals, as on a file system that ignores case.
        QCOMPARE(List_Configurations(fx.State->Projects_Folder),
                 (QStringList{"Alpha", "beta", "PLANTA", "Plant_1", "plant_1", "Plant_10"}));
        // A missing projects folder gives an empty list, not a fault.
        QVERIFY(List_Configurations(fx.Path("nowhere")).isEmpty());
        QVERIFY(Is_Configuration_Folder(fx.State->Projects_Folder, "beta"));
        for (const char* name : {"Outside", "Alias", "notes.txt", "none", "..", ".", ""})
            QVERIFY2(!Is_Configuration_Folder(fx.State->Projects_Folder, name), name);
    }

    // Programs killed while importing (a staging folder with the keys in it) and while saving
    // (a temporary file beside the image) leave their files; they go at the next import into the
    // folder and when the leftovers are cleared, and nothing else does, however alike its name.
    void Leftovers_Of_Killed_Programs_Go()
    {
        Temp_Program fx;
        const QString projects = fx.State->Projects_Folder;
        fx.Write_File("PROJECTS/A/ParGen.xml", "<Par_Gen/>");
        fx.Write_File("PROJECTS/A/bin/bank2.bin", "old");
        // The child makes a staging folder and writes the keys into it, then kills itself while
        // the staging folder is still in scope, so nothing after the raise runs.
        const auto import_killed = [&] {
            Staging_Folder staging(projects);
            Atomic_Save(staging.Path() + "/ParGen.xml", "<Par_Gen>keys</Par_Gen>");
            ::raise(SIGKILL);
        };
        // SIGXFSZ is reset to its default so that exceeding the limit kills the child instead of
        // making the write fail; 100 bytes is far below the 8192 written.
        const auto save_killed = [&] {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit small{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &small);
            Atomic_Save(projects + "/A/bin/bank2.bin", QByteArray(8192, 'k'));
        };
        const QStringList clean = Entries(projects);
        QVERIFY(Killed_In(import_killed));
        QVERIFY(Killed_In(save_killed));
        // Three new entries: the staging folder, the keys file in it and the temporary file left
        // by the killed save.
        QCOMPARE(Entries(projects).size(), clean.size() + 3);

        // Alike, but not the program's own, or of a process that still runs.
        const QString running = ".fabricor-staging-" + QString::number(::getppid()) +
                                "-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
        // Look-alikes that must survive: a staging name with a malformed id, one without a process
        // number, a plain hidden folder, and a staging folder named after the test runner's parent
        // process, which is still running.
        QStringList foreign{".fabricor-staging-12-not-a-uuid",
                            ".fabricor-staging-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", ".hidden",
                            running};
        for (const QString& name : std::as_const(foreign))
            fx.Write_File("PROJECTS/" + name + "/ParGen.xml", "<Par_Gen/>");
        // A temporary save name carrying the running parent's process number must be kept too, as
        // must a bare .tmp beside the image.
        const QString saving =
            "A/bin/bank2.bin.fabricor-" + QString::number(::getppid()) + "-0123456789abcdef.tmp";
        for (const QString& name : {QStringLiteral("A/bin/bank2.bin.tmp"), saving})
            fx.Write_File("PROJECTS/" + name, "foreign");
        const QStringList kept = Entries(projects);

        // The next import into the folder removes the staging folder left there.
        {
            // Opening a new staging folder in PROJECTS clears the one the killed import left
            // there.
            Staging_Folder next(projects);
            QVERIFY(next.Valid());
        }
        // Two fewer entries: the killed import's staging folder and the keys file in it; every
        // look-alike stays.
        QCOMPARE(Entries(projects).size(), kept.size() - 2);
        // Clears what the killed save left beside bank2.bin.
        Remove_Configuration_Leftovers(projects);
        QStringList expected = clean;
        for (const QString& name : std::as_const(foreign))
            expected << name << name + "/ParGen.xml";
        expected << "A/bin/bank2.bin.tmp" << saving;
        expected.sort();
        QCOMPARE(Entries(projects), expected);
        // The interrupted save never replaced the image, so its old contents remain.
        QCOMPARE(Read_File(projects + "/A/bin/bank2.bin"), QByteArray("old"));
    }

    // An exact match wins over an earlier match that ignores case; without one the first
    // case-blind match is taken; only A-Z fold.
    void Search_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "Beta" << 1;
        QTest::newRow("other capitals") << "bETA" << 1;
        QTest::newRow("exact wins over an earlier case-blind match") << "Alpha" << 2;
        QTest::newRow("no exact: first case-blind match") << "ALPHA" << 0;
        QTest::newRow("only A-Z fold") << QString::fromUtf8("\xc3\xa4rger") << -1;
        QTest::newRow("missing") << "Gamma" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void Search()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        // Indices: alpha 0, Beta 1, Alpha 2, the last name 3; -1 means no match.
        const QStringList names{"alpha", "Beta", "Alpha", QString::fromUtf8("\xc3\x84rger")};
        QCOMPARE(Search_Open_Conf(names, name), index);
    }

    void Duplicate_Proposes_A_Free_Name_data()
    {
        QTest::addColumn<QStringList>("taken"); // entries of PROJECTS besides the source
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("first copy") << QStringList{} << "Plant A"
                                    << "Plant A (2)";
        QTest::newRow("(2) taken") << QStringList{"Plant A (2)"} << "Plant A"
                                   << "Plant A (3)";
        QTest::newRow("(2) taken in other letters") << QStringList{"plant a (2)"} << "Plant A"
                                                    << "Plant A (3)";
        QTest::newRow("a file takes the name too") << QStringList{"file:Plant A (2)"} << "Plant A"
                                                   << "Plant A (3)";
        // A source already ending in (2) counts on to (3) instead of gaining a second suffix.
        QTest::newRow("a copy counts on from its number") << QStringList{"Plant A"} << "Plant A (2)"
                                                          << "Plant A (3)";
        // The lowest free number is taken, so (2) is proposed though (3) exists.
        QTest::newRow("a gap is used") << QStringList{"Plant A (3)"} << "Plant A"
                                       << "Plant A (2)";
        // (0) is no copy's number, so a new suffix is appended; a name that is only a number is
        // treated the same way.
        QTest::newRow("a number that is not a copy's") << QStringList{} << "Line (0)"
                                                       << "Line (0) (2)";
        QTest::newRow("only a number") << QStringList{} << "(4)"
                                       << "(4) (2)";
    }
    void Duplicate_Proposes_A_Free_Name()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, source);
        QFETCH(QString, proposed);
        Temp_Program fx;
        const QString projects = fx.State->Projects_Folder;
        QVERIFY(QDir().mkpath(projects + u'/' + source));
        for (const QString& entry : taken) {
            // An entry prefixed file: becomes a plain file, showing that a file takes a name just
            // as a folder does.
            if (entry.startsWith("file:"))
                fx.Write_File("PROJECTS/" + entry.mid(5), "x");
            else
                QVERIFY(QDir().mkpath(projects + u'/' + entry));
        }
        QCOMPARE(Free_Configuration_Name(projects, source), proposed);
        // The proposed name must also pass the check for a new configuration, so the two functions
        // agree.
        QCOMPARE(Check_New_Configuration(projects, proposed), std::nullopt);
    }

    void Duplicate_Copies_Files_And_Modes()
    {
        Temp_Program fx;
        const QString src = fx.State->Projects_Folder + "/Site A";
        fx.Write_File("PROJECTS/Site A/ParGen.xml", "<Par_Gen/>");
        fx.Write_File("PROJECTS/Site A/LoRaWAN_SetAccess.xml", "<rules/>");
        fx.Write_File("PROJECTS/Site A/bin/bank1.bin", QByteArray(2048, '\1'));
        // notes.txt is none of the configuration's files and must not be copied.
        fx.Write_File("PROJECTS/Site A/notes.txt", "not part of the configuration");
        // Each file gets a different mode, so a copy that fell back on default permissions would
        // be caught.
        const auto owner_only = QFile::ReadOwner | QFile::WriteOwner;
        const auto shared = owner_only | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(src + "/ParGen.xml", owner_only);
        QFile::setPermissions(src + "/LoRaWAN_SetAccess.xml", shared);
        QFile::setPermissions(src + "/bin/bank1.bin", shared | QFile::WriteGroup);

        QCOMPARE(Duplicate_Configuration(fx.State->Projects_Folder, "Site A", "Site B"),
                 std::nullopt);
        const QString dst = fx.State->Projects_Folder + "/Site B";
        for (const char* f : {"ParGen.xml", "LoRaWAN_SetAccess.xml", "bin/bank1.bin"}) {
            QCOMPARE(Read_File(dst + '/' + f), Read_File(src + '/' + f));
            QCOMPARE(QFile::permissions(dst + '/' + f), QFile::permissions(src + '/' + f));
        }
        QVERIFY(!QFile::exists(dst + "/notes.txt"));
        // The configuration folder's own mode is carried over as well.
        QCOMPARE(QFile::permissions(dst), QFile::permissions(src));
        // Only the two configurations: no staging folder is left behind.
        QCOMPARE(QDir(fx.State->Projects_Folder)
                     .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Site A", "Site B"}));

        // A configuration without files gets an empty bin folder, like a new one.
        QDir().mkpath(fx.State->Projects_Folder + "/Empty");
        // A source with no files still yields a copy with a bin folder.
        QCOMPARE(Duplicate_Configuration(fx.State->Projects_Folder, "Empty", "Empty 2"),
                 std::nullopt);
        QVERIFY(QFileInfo(fx.State->Projects_Folder + "/Empty 2/bin").isDir());
    }

    // The same rows drive both Duplicate_Configuration and Rename_Configuration, and both must
    // refuse with the same number and change nothing.
    void Duplicate_And_Rename_Refusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("text");
        QTest::newRow("empty name") << "Site A"
                                    << "" << 107;
        QTest::newRow("not portable") << "Site A"
                                      << "Site:B" << 105;
        QTest::newRow("leading dot") << "Site A"
                                     << ".Site" << 105;
        QTest::newRow("name taken") << "Site A"
                                    << "Other" << 106;
        QTest::newRow("name taken in other case") << "Site A"
                                                  << "OTHER" << 152;
        QTest::newRow("no such source") << "Gone"
                                        << "Site C" << 214;
        // .. as source names a folder outside PROJECTS and is refused as a missing source.
        QTest::newRow("source outside") << ".."
                                        << "Site C" << 214;
    }
    void Duplicate_And_Rename_Refusals()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(int, text);
        Temp_Program fx;
        fx.Write_File("PROJECTS/Site A/ParGen.xml", "<Par_Gen/>");
        QDir().mkpath(fx.State->Projects_Folder + "/Other");
        // Site A is active so the test can check that a refused rename leaves the active
        // configuration alone.
        fx.State->Activate_Configuration("Site A");
        const auto listing = [&] {
            return QDir(fx.State->Projects_Folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        // The listing includes hidden entries, so a staging folder left behind would make it
        // differ.
        const QStringList before = listing();
        QCOMPARE(First_Text(Duplicate_Configuration(fx.State->Projects_Folder, source, name)),
                 text);
        QCOMPARE(listing(), before);
        QCOMPARE(
            First_Text(Rename_Configuration(fx.State->Projects_Folder, *fx.State, source, name)),
            text);
        QCOMPARE(listing(), before);
        QCOMPARE(fx.State->Active_Conf_Name, QStringLiteral("Site A"));
    }

    void Duplicate_On_A_Full_Disk_Leaves_Nothing()
    {
        Temp_Program fx;
        fx.Write_File("PROJECTS/Site A/ParGen.xml", QByteArray(4000, 'x'));
        const QString projects = fx.State->Projects_Folder;
        // The 1000-byte limit is below the 4000-byte ParGen.xml, so the copy fails while writing;
        // the fault's text is returned as bytes for comparison.
        const QByteArray result = Run_With_File_Limit(1000, [&] {
            const auto fault = Duplicate_Configuration(projects, "Site A", "Site B");
            return fault ? fx.State->Text(*fault).toUtf8() : QByteArray("copied");
        });
        QCOMPARE(QString::fromUtf8(result),
                 "Error! The configuration cannot be copied: " + File_Too_Large_Reason());
        // Only the source remains: neither Site B nor a staging folder survives the failure.
        QCOMPARE(QDir(projects).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Site A"});
    }

    void Rename_Moves_The_Folder_And_The_Active_Configuration_Follows()
    {
        Temp_Program fx;
        fx.Write_File("PROJECTS/Site A/ParGen.xml", "<Par_Gen/>");
        QDir().mkpath(fx.State->Projects_Folder + "/Other");
        fx.State->Activate_Configuration("Site A");

        // Renaming another configuration leaves the active one unchanged.
        QCOMPARE(Rename_Configuration(fx.State->Projects_Folder, *fx.State, "Other", "Elsewhere"),
                 std::nullopt);
        QCOMPARE(fx.State->Active_Conf_Name, QStringLiteral("Site A")); // not the active one

        // A rename that changes only the letter case is allowed, and the active configuration's
        // name and file paths follow it.
        QCOMPARE(Rename_Configuration(fx.State->Projects_Folder, *fx.State, "Site A", "site a"),
                 std::nullopt);
        QCOMPARE(fx.State->Active_Conf_Name, QStringLiteral("site a"));
        QCOMPARE(fx.State->Files.Par_Gen, fx.State->Projects_Folder + "/site a/ParGen.xml");
        QCOMPARE(Read_File(fx.State->Files.Par_Gen), QByteArray("<Par_Gen/>"));
        QCOMPARE(List_Configurations(fx.State->Projects_Folder),
                 (QStringList{"Elsewhere", "site a"}));
        // Renaming a configuration to its own name returns no fault.
        QCOMPARE(Rename_Configuration(fx.State->Projects_Folder, *fx.State, "site a", "site a"),
                 std::nullopt);
    }

    void Rename_Never_Replaces_A_Folder_That_Appears_Meanwhile()
    {
        Temp_Program fx;
        QDir().mkpath(fx.State->Projects_Folder + "/Site A");
        QDir().mkpath(fx.State->Projects_Folder + "/Site B"); // empty: rename(2) would take it
        QString error;
        // Rename_No_Replace must fail and give a reason when the target exists, even as an empty
        // folder.
        QVERIFY(!Rename_No_Replace(fx.State->Projects_Folder + "/Site A",
                                   fx.State->Projects_Folder + "/Site B", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(fx.State->Projects_Folder + "/Site A").isDir());
    }

    void Trash_Moves_The_Folder_To_The_Desktop_Trash()
    {
        Temp_Program fx;
        const QString data_home = fx.Path("home-data");
        QDir().mkpath(data_home);
        // Points the trash into the temporary area, so the files and info folders appear under
        // home-data/Trash.
        qputenv("XDG_DATA_HOME", data_home.toLocal8Bit());
        fx.Write_File("PROJECTS/Old/ParGen.xml", "<Par_Gen/>");
        QDir().mkpath(fx.State->Projects_Folder + "/Kept");
        fx.State->Activate_Configuration("Kept");

        QCOMPARE(Trash_Configuration(fx.State->Projects_Folder, *fx.State, "Old"), std::nullopt);
        QVERIFY(!QFileInfo::exists(fx.State->Projects_Folder + "/Old"));
        QCOMPARE(Read_File(data_home + "/Trash/files/Old/ParGen.xml"), QByteArray("<Par_Gen/>"));
        QVERIFY(QFileInfo::exists(data_home + "/Trash/info/Old.trashinfo"));
        QCOMPARE(fx.State->Active_Conf_Name, QStringLiteral("Kept"));

        // The active configuration: afterwards none is active, as at first start.
        QCOMPARE(Trash_Configuration(fx.State->Projects_Folder, *fx.State, "Kept"), std::nullopt);
        // Trashing the active configuration clears its name and file paths.
        QVERIFY(!fx.State->Has_Active_Configuration());
        QVERIFY(fx.State->Active_Conf_Name.isEmpty());
        QVERIFY(fx.State->Files.Par_Gen.isEmpty());
        // Trashing a name again finds no folder and gives 214, the same number the refusal tests
        // give for a missing source.
        QCOMPARE(First_Text(Trash_Configuration(fx.State->Projects_Folder, *fx.State, "Kept")),
                 214);
    }

    void Without_A_Trash_Nothing_Is_Removed_Until_Asked()
    {
        Temp_Program fx;
        // A trash that cannot be made: its place is taken by a file.
        fx.Write_File("home-data", "x");
        qputenv("XDG_DATA_HOME", fx.Path("home-data").toLocal8Bit());
        fx.Write_File("PROJECTS/Old/bin/bank1.bin", "x");
        fx.State->Activate_Configuration("Old");

        // The fault names the trash folder that could not be made, and the configuration stays in
        // place and active.
        QCOMPARE(Trash_Configuration(fx.State->Projects_Folder, *fx.State, "Old"),
                 Fault(212).Add_Text(257).Add_Words(fx.Path("home-data/Trash")));
        // Nothing went anywhere else either (Qt would put it into the working folder).
        QVERIFY(!QFileInfo::exists("files/Old") && !QFileInfo::exists("info/Old.trashinfo"));
        QVERIFY(QFileInfo::exists(fx.State->Projects_Folder + "/Old/bin/bank1.bin"));
        QCOMPARE(fx.State->Active_Conf_Name, QStringLiteral("Old"));

        // Remove_Configuration deletes the folder without a trash and clears the active
        // configuration.
        QCOMPARE(Remove_Configuration(fx.State->Projects_Folder, *fx.State, "Old"), std::nullopt);
        QVERIFY(!QFileInfo::exists(fx.State->Projects_Folder + "/Old"));
        QVERIFY(!fx.State->Has_Active_Configuration());
        QCOMPARE(First_Text(Remove_Configuration(fx.State->Projects_Folder, *fx.State, "Old")),
                 214);
    }
};

// No test here draws, so Qt Test runs them without a GUI application.
QTEST_GUILESS_MAIN(Test_Configurations)
#include "Test_Configurations.moc"
