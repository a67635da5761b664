// The update history on real files: what a line keeps, how the file stays bounded, what it refuses,
// a full disk, and how a run's end is kept and told.

#include "Full_Disk.h"
#include "Not_A_File.h"
#include "device/Update_History.h"
#include "device/Update_Sequence.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Gives the text the default table has for a fault, or an empty string when there is none, so each
// QCOMPARE against QString() means the call succeeded.
QString Said(const std::optional<Fault>& fault)
{
    Text_Table texts;
    texts.Fill_Default_Texts();
    return fault ? texts.Text(*fault) : QString();
}

// n fills the last digit of the seconds and the outcome, so it must be a single digit: Entry(1) is
// dated 14:03:01 with outcome "exit 1". Entries differ only by n, which lets the tests check
// order.
Update_Entry Entry(int n)
{
    return {QStringLiteral("2024-05-02T14:03:0%1+02:00").arg(n),
            "192.168.2.205",
            "configuration",
            "0123456789ABCDEF",
            "FEDCBA9876543210",
            QStringLiteral("exit %1").arg(n)};
}

// "(none)" stands for a file that cannot be opened, so a missing file never compares equal to an
// empty one.
QByteArray Content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

class Test_Update_History : public QObject {
    Q_OBJECT

private slots:
    void Entries_Read_Back_In_Order()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(Update_History_File_Name);
        // The list starts with Entry(9) to show that reading a file not yet made empties the list
        // and is not a fault.
        QList<Update_Entry> read = {Entry(9)};
        QCOMPARE(Said(Read_Update_History(path, read)), QString());
        QVERIFY(read.isEmpty());
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(Said(Append_Update_History(path, Entry(n))), QString());
        QCOMPARE(Said(Read_Update_History(path, read)), QString());
        QCOMPARE(read, (QList<Update_Entry>{Entry(1), Entry(2), Entry(3)}));
        // A limit of 2 keeps the newest lines, the last two written, not the first two.
        QCOMPARE(Said(Read_Update_History(path, read, 2)), QString());
        QCOMPARE(read, (QList<Update_Entry>{Entry(2), Entry(3)}));
        // The stored form is six fields in a fixed order, tab apart, with no quoting, one entry
        // per line.
        QCOMPARE(Content(path).split('\n').first(),
                 QByteArray("2024-05-02T14:03:01+02:00\t192.168.2.205\tconfiguration\t"
                            "0123456789ABCDEF\tFEDCBA9876543210\texit 1"));
    }

    void A_Field_Cannot_Break_Its_Line()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(Update_History_File_Name);
        Update_Entry e = Entry(1);
        e.Address = "10.0.0.1\tx\ny\r";
        QCOMPARE(Said(Append_Update_History(path, e)), QString());
        QList<Update_Entry> read;
        QCOMPARE(Said(Read_Update_History(path, read)), QString());
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].Address, QStringLiteral("10.0.0.1 x y "));
        QCOMPARE(read[0].Outcome, QStringLiteral("exit 1"));
    }

    void The_Oldest_Lines_Go_First()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(Update_History_File_Name);
        // A hand-edited file: CR LF line ends, a short line, an empty one.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three hand-written lines plus three appended with a limit of 3 leave only the three
        // newest lines. The old, empty and short lines are dropped, and each line kept ends in a
        // single LF.
        f.write("old\r\n\r\nshort\tline\n");
        f.close();
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(Said(Append_Update_History(path, Entry(n), 3)), QString());
        QList<Update_Entry> read;
        QCOMPARE(Said(Read_Update_History(path, read)), QString());
        QCOMPARE(read, (QList<Update_Entry>{Entry(1), Entry(2), Entry(3)}));
        QCOMPARE(Content(path).count('\n'), 3);
    }

    void A_File_It_May_Not_Read_Is_Left_Alone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("folder") << "folder";
    }
    // MAKE_NOT_A_FILE sets a FIFO, a link to real.log or a folder at the history path. Appending
    // must be refused with a message naming the path, and reading must return a fault. real.log
    // must still read "kept\n", so the link's target is never written.
    void A_File_It_May_Not_Read_Is_Left_Alone()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(Update_History_File_Name);
        QFile real(dir.filePath("real.log"));
        QVERIFY(real.open(QIODevice::WriteOnly));
        real.write("kept\n");
        real.close();
        MAKE_NOT_A_FILE(kind, path, real.fileName());
        const QString said = Said(Append_Update_History(path, Entry(1)));
        QVERIFY2(said.startsWith("The update history cannot be written: " +
                                 QDir::toNativeSeparators(path) + ": "),
                 qPrintable(said));
        QList<Update_Entry> read;
        QVERIFY(Read_Update_History(path, read));
        QCOMPARE(Content(real.fileName()), QByteArray("kept\n"));
    }

    void A_Full_Disk_Keeps_The_Old_History()
    {
        // Without a way to fill the disk, the test is skipped.
        SKIP_WITHOUT_FULL_DISK();
        QTemporaryDir dir;
        const QString path = dir.filePath(Update_History_File_Name);
        QCOMPARE(Said(Append_Update_History(path, Entry(1))), QString());
        const QByteArray before = Content(path);
        // The size cap leaves 10 bytes beyond the current file, fewer than a new entry needs. The
        // append fails with the too-large reason, and the file must be byte for byte what it was,
        // not cut short by a partial line.
        const QByteArray result = Run_With_File_Limit(before.size() + 10, [&] {
            return Said(Append_Update_History(path, Entry(2))).toUtf8();
        });
        QCOMPARE(QString::fromUtf8(result),
                 "The update history cannot be written: " + QDir::toNativeSeparators(path) + ": " +
                     File_Too_Large_Reason());
        QCOMPARE(Content(path), before);
    }

    void A_Run_Is_Kept_And_Told_data()
    {
        // The kind column is an int and is cast back to Update_Result::Kind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("told");
        using K = Update_Result::Kind;
        // "kept" is the word written to the history and "told" is what the text table makes of it.
        // Exit 0 is kept as "updated", any other exit code as "exit N", a signal as "signal N",
        // and the other endings as fixed words.
        QTest::newRow("exit 0") << int(K::Updater_Ended) << false << 0 << "updated"
                                << "Updater finished (exit 0)";
        QTest::newRow("exit 3") << int(K::Updater_Ended) << false << 3 << "exit 3"
                                << "Updater ended with exit code 3";
        QTest::newRow("killed") << int(K::Updater_Ended) << true << 9 << "signal 9"
                                << "Updater ended by signal 9";
        QTest::newRow("let go") << int(K::Updater_Timed_Out) << false << 0 << "timed-out"
                                << "Updater still running after 150 s";
        QTest::newRow("not found") << int(K::Device_Not_Found) << false << 0 << "not-found"
                                   << "Device Not Found!";
        QTest::newRow("no wine") << int(K::Updater_Needs_Wine) << false << 0 << "needs-wine"
                                 << "Wine is needed to start the updater";
        QTest::newRow("images") << int(K::Images_Unsound) << false << 0 << "images-unsound"
                                << "The images on disk are not this configuration's";
    }
    void A_Run_Is_Kept_And_Told()
    {
        QFETCH(int, kind);
        QFETCH(bool, signalled);
        QFETCH(int, code);
        QFETCH(QString, kept);
        QFETCH(QString, told);
        Update_Result result;
        result.End = Update_Result::Kind(kind);
        result.Exit = {signalled, code};
        // The text is built from the kept word, not from the result, so a line read back from the
        // history is told the same way.
        QCOMPARE(Update_Outcome_Code(result), kept);
        Text_Table texts;
        texts.Fill_Default_Texts();
        QCOMPARE(Update_Outcome_Text(texts, kept), told);
    }

    void Unknown_Words_Are_Shown_As_They_Are()
    {
        Text_Table texts;
        texts.Fill_Default_Texts();
        // Words the table has no text for come back unchanged: "exit x" carries no number and
        // "later-word" is not a known ending.
        QCOMPARE(Update_Outcome_Text(texts, "exit x"), QStringLiteral("exit x"));
        QCOMPARE(Update_Outcome_Text(texts, "later-word"), QStringLiteral("later-word"));
        QCOMPARE(Update_Option_Text(texts, "firmware"), QStringLiteral("Firmware"));
        // "firmware" is a known option word and is shown capitalised; "both" is not one, so it is
        // shown as it stands.
        QCOMPARE(Update_Option_Text(texts, "both"), QStringLiteral("both"));
    }

    void The_Entry_Names_What_Was_Sent_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("images");
        // The option index maps to the option word. The images column tells whether bank checksums
        // are taken: with firmware only, none are.
        QTest::newRow("firmware and configuration") << 0 << "firmware+configuration" << true;
        QTest::newRow("firmware only") << 1 << "firmware" << false;
        QTest::newRow("configuration only") << 2 << "configuration" << true;
    }
    void The_Entry_Names_What_Was_Sent()
    {
        QFETCH(int, option);
        QFETCH(QString, code);
        QFETCH(bool, images);
        QTemporaryDir dir;
        const Project_Files files = Project_Files_Of(dir.path());
        QVERIFY(QDir().mkdir(files.Bin_Folder));
        QFile bank1(files.Bin_Folder + "/bank1.bin");
        QVERIFY(bank1.open(QIODevice::WriteOnly));
        // Only bank1.bin exists, so bank2's checksum is No_Checksum for every option, and bank1's
        // is taken only when images are sent.
        bank1.write("abc"); // bank2.bin is missing
        bank1.close();
        Update_Request request;
        // The typed address keeps its leading zeros. The entry takes the job's device address
        // instead, so the history holds the normalised form.
        request.Address = "192.168.002.205";
        request.Job.Device_Address = "192.168.2.205";
        request.Job.Option_Index = option;
        request.Files = files;
        Update_Result result;
        result.End = Update_Result::Kind::Updater_Ended;
        // A fixed time with an offset of 7200 s, so the date is written in ISO form with "+02:00".
        const QDateTime when(QDate(2024, 5, 2), QTime(14, 3, 7), QTimeZone(7200));
        const Update_Entry e = Make_Update_Entry(request, result, when);
        QCOMPARE(e.Date, QStringLiteral("2024-05-02T14:03:07+02:00"));
        QCOMPARE(e.Address, QStringLiteral("192.168.2.205"));
        QCOMPARE(e.Option, code);
        QCOMPARE(e.Bank1_Checksum, images ? QStringLiteral("BA7816BF8F01CFEA") : No_Checksum);
        QCOMPARE(e.Bank2_Checksum, No_Checksum);
        QCOMPARE(e.Outcome, QStringLiteral("updated"));
        // The history file is Updates.log, directly in the configuration's folder.
        QCOMPARE(Update_History_File_Of(files), dir.path() + "/Updates.log");
    }
};

QTEST_GUILESS_MAIN(Test_Update_History)
#include "Test_Update_History.moc"
