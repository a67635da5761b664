// The commissioning sheet's file on real folders: what it keeps, what it refuses to read or to
// save, and a full disk.

#include "Full_Disk.h"
#include "Not_A_File.h"
#include "Tricky_Texts.h"
#include "manage/Commissioning_Sheet.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns an optional fault into its message through a freshly filled default text table, and gives
// an empty string when there is no fault. Comparing the result with QString() therefore asserts
// success and, when the check fails, prints the message that was actually given.
QString Said(const std::optional<Fault>& fault)
{
    Text_Table texts;
    texts.Fill_Default_Texts();
    return fault ? texts.Text(*fault) : QString();
}

// Every member is filled, so a test can tell a read that empties the sheet from one that leaves it
// alone. The 16 hexadecimal digits match the DevEUI used by the digit count below, and the last
// value holds a line break that must survive the file.
Commissioning_Sheet Full_Sheet()
{
    return {"70B3D57ED0001234", "SN-0042",  "Plant A, hall 3",
            "ACME S.p.A.",      "M. Rossi", "Line 1\nLine 2"};
}

// QVERIFY and QCOMPARE return from this helper only. A failed open or short write is recorded as a
// failure, but the calling test goes on to its own checks.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives "(none)" when the file cannot be opened. A missing file then compares unequal to any real
// content, including an empty file.
QByteArray Content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

// Lets Commissioning_Sheet be a data column and be fetched with QFETCH in the refusal rows further
// down.
Q_DECLARE_METATYPE(Commissioning_Sheet)

class Test_Commissioning_Sheet : public QObject {
    Q_OBJECT

private slots:
    // The rows and their "text" column come from the shared Tricky_Texts helper.
    void Every_Field_Reads_Back_As_Written_data() { Add_Tricky_Text_Rows(); }
    void Every_Field_Reads_Back_As_Written()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        // Only one field at a time takes the tricky text, and the others keep their full values. A
        // text that breaks one field cannot hide behind another field or spill into it.
        for (const Commissioning_Field& field : Commissioning_Fields()) {
            if (field.Text == &Commissioning_Sheet::DevEUI)
                continue; // hexadecimal digits only: its own case below
            Commissioning_Sheet sheet = Full_Sheet();
            // Writes through the field's pointer to member, so one loop covers every text field.
            sheet.*field.Text = text;
            QCOMPARE(Said(Write_Commissioning(dir.path(), sheet)), QString());
            Commissioning_Sheet read;
            QCOMPARE(Said(Read_Commissioning(dir.path(), read)), QString());
            // The field's Element name labels the failure.
            QVERIFY2(read == sheet, field.Element);
        }
    }

    // A four-digit DevEUI in mixed case reads back exactly as written. The file's bytes hold those
    // four characters too, neither padded out to 16 digits nor changed in case.
    void A_Short_DevEUI_Is_Kept_Unpadded()
    {
        QTemporaryDir dir;
        Commissioning_Sheet sheet;
        sheet.DevEUI = "0A1b";
        QCOMPARE(Said(Write_Commissioning(dir.path(), sheet)), QString());
        Commissioning_Sheet read;
        QCOMPARE(Said(Read_Commissioning(dir.path(), read)), QString());
        QCOMPARE(read.DevEUI, QStringLiteral("0A1b"));
        QVERIFY(Content(Commissioning_File_Of(dir.path())).contains("<DevEUI>0A1b</DevEUI>"));
    }

    void A_Missing_File_Is_An_Empty_Sheet()
    {
        QTemporaryDir dir;
        // Starts full so the test proves that a missing file clears the sheet rather than leaving
        // it as it was.
        Commissioning_Sheet read = Full_Sheet();
        QCOMPARE(Said(Read_Commissioning(dir.path(), read)), QString());
        QVERIFY(read.Is_Empty());
    }

    // Each row gives the file's bytes and the Site and Customer expected after reading. An unknown
    // element is skipped and does not stop the read, and an element that is absent leaves its
    // field empty.
    void Missing_And_Unknown_Elements_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("customer");
        QTest::newRow("only the site")
            << QByteArray("<Commissioning><Site>A</Site></Commissioning>") << "A"
            << "";
        QTest::newRow("an element of a later version")
            << QByteArray("<Commissioning><Date>2024</Date><Customer>C</Customer></Commissioning>")
            << ""
            << "C";
        QTest::newRow("empty root") << QByteArray("<Commissioning/>") << ""
                                    << "";
    }
    void Missing_And_Unknown_Elements()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        Write(Commissioning_File_Of(dir.path()), file);
        Commissioning_Sheet read;
        QCOMPARE(Said(Read_Commissioning(dir.path(), read)), QString());
        QFETCH(QString, site);
        QFETCH(QString, customer);
        QCOMPARE(read.Site, site);
        QCOMPARE(read.Customer, customer);
    }

    // The reason is a fragment matched without regard to case. The entity row expects an empty
    // reason, so only the path prefix is checked there. The "too large" body alone already has
    // Max_Commissioning_File_Size bytes, so the surrounding tags push the file over the limit, and
    // the message must name that limit.
    void A_Bad_File_Is_Named_With_Its_Reason_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another root")
            << QByteArray("<Conf_Settings/>") << "not a commissioning sheet";
        QTest::newRow("comment ahead of the root")
            << QByteArray("<!-- x --><Commissioning/>") << "not a commissioning sheet";
        QTest::newRow("markup inside a field")
            << QByteArray("<Commissioning><Site><b>A</b></Site></Commissioning>")
            << "an element holds more than plain text: Site";
        QTest::newRow("not well-formed")
            << QByteArray("<Commissioning><Site>A</Commissioning>") << "mismatch";
        QTest::newRow("entity declaration")
            << QByteArray("<!DOCTYPE c [<!ENTITY e \"x\">]><Commissioning>&e;</Commissioning>")
            << "";
        QTest::newRow("too large")
            << QByteArray("<Commissioning><Notes>" + QByteArray(Max_Commissioning_File_Size, 'x') +
                          "</Notes></Commissioning>")
            << QString::number(Max_Commissioning_File_Size);
    }
    void A_Bad_File_Is_Named_With_Its_Reason()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = Commissioning_File_Of(dir.path());
        Write(path, file);
        // Starts full, because a refused file must leave an empty sheet, not a partly read one.
        Commissioning_Sheet read = Full_Sheet();
        const QString said = Said(Read_Commissioning(dir.path(), read));
        // Every such message starts with the sheet's path in native separators followed by ": ".
        QVERIFY2(said.startsWith(QDir::toNativeSeparators(path) + ": "), qPrintable(said));
        QVERIFY2(said.contains(reason, Qt::CaseInsensitive), qPrintable(said));
        QVERIFY(read.Is_Empty());
    }

    void What_Is_Not_A_File_Is_Refused_Unopened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("folder") << "folder";
    }
    void What_Is_Not_A_File_Is_Refused_Unopened()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = Commissioning_File_Of(dir.path());
        Write(dir.filePath("real.xml"), Commissioning_Bytes(Full_Sheet()));
        MAKE_NOT_A_FILE(kind, path, dir.filePath("real.xml"));
        Commissioning_Sheet read;
        // Only the presence of a fault is checked, not its wording. The read must return a fault
        // rather than open what lies at the path.
        QVERIFY(Read_Commissioning(dir.path(), read)); // a FIFO would have blocked here
        QVERIFY(read.Is_Empty());
        // Neither is it written over.
        QVERIFY(Write_Commissioning(dir.path(), Commissioning_Sheet{}));
        QCOMPARE(Content(dir.filePath("real.xml")), Commissioning_Bytes(Full_Sheet()));
    }

    // One sheet is reused for all rows. The DevEUI rows each overwrite DevEUI, and s = {} resets
    // the sheet before the Site and Notes rows so that only one member breaks the checks. Each row
    // is one past its limit: 17 digits against 16, 201 characters against 200, and 8001 against
    // 8000.
    void A_Sheet_The_Checks_Refuse_Is_Not_Saved_data()
    {
        QTest::addColumn<Commissioning_Sheet>("sheet");
        QTest::addColumn<QString>("said");
        Commissioning_Sheet s;
        s.DevEUI = "70B3D57ED000123G";
        QTest::newRow("DevEUI not hexadecimal")
            << s << "DevEUI holds characters that are not hexadecimal digits";
        s.DevEUI = "70B3 D57E";
        QTest::newRow("DevEUI with a blank")
            << s << "DevEUI holds characters that are not hexadecimal digits";
        s.DevEUI = "70B3D57ED00012345";
        QTest::newRow("DevEUI of 17 digits") << s << "DevEUI is longer than 16 characters";
        s = {};
        s.Site = QString(201, u'x');
        QTest::newRow("site too long") << s << "Site is longer than 200 characters";
        s = {};
        s.Notes = QString(8001, u'x');
        QTest::newRow("notes too long") << s << "Notes is longer than 8000 characters";
    }
    void A_Sheet_The_Checks_Refuse_Is_Not_Saved()
    {
        QFETCH(Commissioning_Sheet, sheet);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // The check alone and the write give the same message, and the write leaves no file
        // behind.
        QCOMPARE(Said(Check_Commissioning(sheet)), said);
        QCOMPARE(Said(Write_Commissioning(dir.path(), sheet)), said);
        QVERIFY(!QFile::exists(Commissioning_File_Of(dir.path())));
    }

    void A_Full_Disk_Keeps_The_Old_File()
    {
        SKIP_WITHOUT_FULL_DISK();
        QTemporaryDir dir;
        QCOMPARE(Said(Write_Commissioning(dir.path(), Full_Sheet())), QString());
        const QByteArray before = Content(Commissioning_File_Of(dir.path()));
        Commissioning_Sheet bigger = Full_Sheet();
        bigger.Notes = QString(4000, u'n');
        // The limit allows the old file's size plus 10 bytes. The bigger sheet carries 4000 more
        // characters of notes, so its write must fail with the file-too-large reason and name the
        // sheet's path.
        const QByteArray result = Run_With_File_Limit(before.size() + 10, [&] {
            return Said(Write_Commissioning(dir.path(), bigger)).toUtf8();
        });
        QVERIFY2(result.endsWith(File_Too_Large_Reason().toUtf8()), result.constData());
        QVERIFY(result.startsWith(
            QDir::toNativeSeparators(Commissioning_File_Of(dir.path())).toUtf8()));
        QCOMPARE(Content(Commissioning_File_Of(dir.path())), before);
        // Afterwards the folder holds only the sheet's file, hidden files included, and that file
        // still has its old bytes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{Commissioning_File_Name});
    }

    // The destination folder is a symbolic link. The write must return a fault, and nothing may
    // appear in the real folder it points to.
    void A_Folder_That_Is_A_Link_Is_Not_Written_Into()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("linked")));
        QVERIFY(Write_Commissioning(dir.filePath("linked"), Full_Sheet()));
        QVERIFY(!QFile::exists(Commissioning_File_Of(dir.filePath("real"))));
    }

    // The count is half the number of digits. Seven digits give 3½ bytes, 16 give the full 8, and
    // an empty text gives 0.
    void The_DevEUI_Count_Follows_Its_Digits()
    {
        Text_Table texts;
        texts.Fill_Default_Texts();
        QCOMPARE(DevEUI_Count_Text(texts, ""), QStringLiteral("0 of 8 bytes"));
        QCOMPARE(DevEUI_Count_Text(texts, "70B3D57"), QString::fromUtf8("3½ of 8 bytes"));
        QCOMPARE(DevEUI_Count_Text(texts, "70B3D57ED0001234"), QStringLiteral("8 of 8 bytes"));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(Test_Commissioning_Sheet)
#include "Test_Commissioning_Sheet.moc"
