/*
 * Tests how the settings file is read into Program_Settings and written back from it. Each test
 * makes a Temp_Program folder, puts bytes or a written Program_Settings into "Fabricor.xml" there
 * and compares Read_Settings with an expected value. Any file the reader rejects, whether
 * malformed, wrapped, a FIFO, a link or oversized, must give a default-constructed
 * Program_Settings rather than partial values. Data-driven tests pair a *_data function that adds
 * rows with a function that takes them by QFETCH. The write tests check round trips, element
 * order, refusal through a link and that a failed write leaves the old file alone.
 */
#include "Temp_Program.h"
#include "Tricky_Texts.h"
#include "common/File_Access.h"
#include "state/Settings_File.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

namespace {

// Every element the reader knows, each with a non-default value and no whitespace between tags;
// Written_Order compares the writer's output against this with all spaces removed, so "Plant A"
// becomes "PlantA" on both sides.
const QByteArray Full_File = "<Conf_Settings>"
                             "<lastproj><projectname>Plant A</projectname></lastproj>"
                             "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                             "<lastlang><language>Deutsch</language></lastlang>"
                             "<lastinternet><enable_internet>1</enable_internet>"
                             "<enable_update>1</enable_update>"
                             "<enable_jump_field_tables>1</enable_jump_field_tables>"
                             "<Double_Click_Auto_Size>1</Double_Click_Auto_Size>"
                             "</lastinternet></Conf_Settings>";

// Matches Full_File field by field; the data rows copy it and change only the fields their edit of
// Full_File touches.
Program_Settings Full_Settings()
{
    Program_Settings s;
    s.Conf_Name = "Plant A";
    s.Device_IP_Address = "10.0.0.7";
    s.Language_Name = "Deutsch";
    s.Enable_Internet = s.Enable_Update = s.Enable_Jump_Field_Tables = s.Enable_Auto_Size = true;
    return s;
}

} // namespace

// Needed so addColumn<Program_Settings> and QFETCH can hold the struct in a row; QCOMPARE on it
// relies on its operator==.
Q_DECLARE_METATYPE(Program_Settings)

class Test_Settings_File : public QObject {
    Q_OBJECT

private slots:
    void Reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Program_Settings>("expected");

        const Program_Settings defaults;
        QTest::newRow("every value") << Full_File << Full_Settings();
        // A truncated document: the root and an element are opened but never closed.
        QTest::newRow("not xml") << QByteArray("<Conf_Settings><lastproj>") << defaults;
        QTest::newRow("empty file") << QByteArray() << defaults;
        // Per these rows, a declaration or comment ahead of the root makes the reader reject the
        // file, so the file must start with the root element itself.
        QTest::newRow("declaration first")
            << QByteArray("<?xml version=\"1.0\"?>") + Full_File << defaults;
        QTest::newRow("comment first") << QByteArray("<!-- saved -->") + Full_File << defaults;
        QTest::newRow("not well-formed: a second root")
            << Full_File + "<Conf_Settings/>" << defaults;
        QByteArray entity = Full_File;
        entity.replace(">Deutsch<", ">&bogus;<");
        QTest::newRow("not well-formed: an undefined entity") << entity << defaults;

        // The root tags are renamed to "Other" and every value still reads.
        Program_Settings root_name_ignored = Full_Settings();
        QByteArray renamed = Full_File;
        renamed.replace("Conf_Settings", "Other");
        QTest::newRow("root name not compared") << renamed << root_name_ignored;

        Program_Settings no_flags = Full_Settings();
        no_flags.Enable_Internet = no_flags.Enable_Update = false;
        no_flags.Enable_Jump_Field_Tables = no_flags.Enable_Auto_Size = false;
        QByteArray without_flags = Full_File;
        // Removes from "<lastinternet>" up to, but not including, "</Conf_Settings>", so the whole
        // flags group goes and all four flags read false.
        without_flags.replace(without_flags.indexOf("<lastinternet>"),
                              without_flags.indexOf("</Conf_Settings>") -
                                  without_flags.indexOf("<lastinternet>"),
                              "");
        QTest::newRow("no lastinternet") << without_flags << no_flags;

        Program_Settings flags_other = Full_Settings();
        flags_other.Enable_Internet = false;
        flags_other.Enable_Jump_Field_Tables = false;
        flags_other.Enable_Auto_Size = false;
        QByteArray other_forms = Full_File;
        other_forms.replace("<enable_internet>1<", "<enable_internet>true<");
        other_forms.replace("<enable_jump_field_tables>1<", "<enable_jump_field_tables> 1<");
        other_forms.replace("<Double_Click_Auto_Size>1<", "<double_click_auto_size>1<");
        other_forms.replace("</Double_Click_Auto_Size>", "</double_click_auto_size>");
        // A flag is true only for the exact text "1" in its exactly named element: "true", " 1"
        // and a lowercased tag all give false, while enable_update stays untouched and true.
        QTest::newRow("flags only for exactly 1") << other_forms << flags_other;

        Program_Settings empty_values = Full_Settings();
        empty_values.Device_IP_Address = "";
        empty_values.Language_Name = "";
        QByteArray empties = Full_File;
        empties.replace("<ipaddress>10.0.0.7</ipaddress>", "<ipaddress/>");
        empties.replace("<language>Deutsch</language>", "<language></language>");
        // An element that is present but empty sets its field to the empty string; it does not
        // fall back to the default.
        QTest::newRow("empty element is empty, not default") << empties << empty_values;

        Program_Settings missing_one = Full_Settings();
        missing_one.Device_IP_Address = defaults.Device_IP_Address;
        QByteArray no_ip = Full_File;
        no_ip.replace("<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>", "");
        // A missing element leaves only that field at its default; the others still read.
        QTest::newRow("missing element") << no_ip << missing_one;

        Program_Settings nested = Full_Settings();
        QByteArray structured = Full_File;
        structured.replace("<projectname>Plant A</projectname>",
                           "<projectname>Plant <b>A</b></projectname>");
        // Text interrupted by a child element is not taken, so the field keeps its default.
        nested.Conf_Name = defaults.Conf_Name;
        QTest::newRow("element that is not plain text") << structured << nested;

        Program_Settings spaced = Full_Settings();
        spaced.Conf_Name = "  Plant A ";
        QByteArray blanks = Full_File;
        blanks.replace(">Plant A<", ">  Plant A <");
        // Blanks around a value are kept as written.
        QTest::newRow("texts kept untrimmed") << blanks << spaced;
    }
    void Reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(Program_Settings, expected);
        Temp_Program fx;
        // Write_File returns the full path of the file it wrote inside the fixture folder.
        const QString path = fx.Write_File("Fabricor.xml", content);
        QCOMPARE(Read_Settings(path), expected);
    }

    void Missing_File_Gives_Defaults()
    {
        Temp_Program fx;
        QCOMPARE(Read_Settings(fx.Path("Fabricor.xml")), Program_Settings());
    }

    // A settings file the reader refuses gives the defaults at once: start-up neither waits on
    // a FIFO nor reads a file of any size.
    void Hostile_File_Gives_Defaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a settings file elsewhere") << "link";
        QTest::newRow("larger than the limit") << "oversized";
    }
    void Hostile_File_Gives_Defaults()
    {
        QFETCH(QString, kind);
        Temp_Program fx;
        const QString path = fx.Path("Fabricor.xml");
        if (kind == QLatin1String("fifo")) {
            // A FIFO with no writer would block an open for reading, so this row shows the reader
            // refuses it instead of waiting.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(fx.Write_File("elsewhere/Fabricor.xml", Full_File), path));
        } else {
            QByteArray huge = Full_File;
            // Replaces the 8-character address with Max_File_Size digits, so the file exceeds the
            // limit by the length of the rest of Full_File.
            huge.replace("10.0.0.7", QByteArray(Max_File_Size, '1'));
            fx.Write_File("Fabricor.xml", huge);
        }
        QCOMPARE(Read_Settings(path), Program_Settings());
    }

    // Saving never replaces a file elsewhere through a link.
    void Write_Through_Link_Is_Refused()
    {
        Temp_Program fx;
        const QString outside = fx.Write_File("elsewhere/kept.xml", "<kept/>");
        const QString path = fx.Path("Fabricor.xml");
        QVERIFY(QFile::link(outside, path));
        QString error;
        QVERIFY(!Write_Settings(path, Full_Settings(), &error));
        QVERIFY(!error.isEmpty());
        // The link's target still holds its old content, and the path below is still a link, so
        // the writer neither wrote through it nor replaced it with a plain file.
        QCOMPARE(Read_File(outside), QByteArray("<kept/>"));
        QVERIFY(QFileInfo(path).isSymLink());
    }

    void Round_Trip_data()
    {
        QTest::addColumn<Program_Settings>("settings");
        QTest::newRow("defaults") << Program_Settings();
        QTest::newRow("everything set") << Full_Settings();
        Program_Settings odd = Full_Settings();
        // Markup characters, quotes, a non-ASCII letter and surrounding blanks must be escaped on
        // writing and restored exactly on reading.
        odd.Conf_Name = "  <&> \"Ä\" ";
        odd.Device_IP_Address = "";
        odd.Enable_Update = false;
        QTest::newRow("markup, blanks and accents") << odd;
        // Each flag alone: a flag written into or read from another's element shows.
        const std::pair<const char*, bool Program_Options::*> flags[] = {
            {"internet alone", &Program_Options::Enable_Internet},
            {"update check alone", &Program_Options::Enable_Update},
            {"jump between fields alone", &Program_Options::Enable_Jump_Field_Tables},
            {"auto size alone", &Program_Options::Enable_Auto_Size},
        };
        for (const auto& [name, flag] : flags) {
            Program_Settings alone;
            // Sets just one flag through a pointer to member; this compiles only because
            // Program_Settings is or derives from Program_Options.
            alone.*flag = true;
            QTest::newRow(name) << alone;
        }
    }
    void Round_Trip()
    {
        QFETCH(Program_Settings, settings);
        Temp_Program fx;
        const QString path = fx.Path("Fabricor.xml");
        QVERIFY(Write_Settings(path, settings));
        QCOMPARE(Read_Settings(path), settings);
        const QByteArray written = Read_File(path);
        // The written file must begin directly with the root, with no declaration, because the
        // reader rejects one; on failure QVERIFY2 prints the written bytes.
        QVERIFY2(written.startsWith("<Conf_Settings>"), written.constData());
    }

    // The rules editor's size is kept only as two sides within bounds; anything else is no size.
    void Rules_Window_Size_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("both sides")
            << QByteArray("<width>1200</width><height>700</height>") << QSize(1200, 700);
        // 16384 is the largest accepted side and 1 the smallest; 16385, 0, negatives, words or a
        // missing side give an empty QSize.
        QTest::newRow("largest side")
            << QByteArray("<width>16384</width><height>1</height>") << QSize(16384, 1);
        QTest::newRow("too large")
            << QByteArray("<width>16385</width><height>700</height>") << QSize();
        QTest::newRow("zero") << QByteArray("<width>0</width><height>700</height>") << QSize();
        QTest::newRow("negative") << QByteArray("<width>1200</width><height>-5</height>")
                                  << QSize();
        QTest::newRow("a word") << QByteArray("<width>wide</width><height>700</height>") << QSize();
        QTest::newRow("one side missing") << QByteArray("<width>1200</width>") << QSize();
    }
    void Rules_Window_Size()
    {
        QFETCH(QByteArray, group);
        QFETCH(QSize, expected);
        Temp_Program fx;
        QByteArray content = Full_File;
        // The group is inserted just before the closing root tag, after all the other elements.
        content.replace("</Conf_Settings>",
                        "<lastruleswindow>" + group + "</lastruleswindow></Conf_Settings>");
        const QString path = fx.Write_File("Fabricor.xml", content);
        Program_Settings settings = Full_Settings();
        settings.Rules_Window_Size = expected;
        QCOMPARE(Read_Settings(path), settings);

        // Written back, a size reads as it was; no size writes no group.
        QVERIFY(Write_Settings(path, settings));
        QCOMPARE(Read_Settings(path), settings);
        // After writing, the group appears in the file exactly when the size is not empty.
        QCOMPARE(Read_File(path).contains("lastruleswindow"), !expected.isEmpty());
    }

    // Every text value reads back as written, whatever it holds.
    void Texts_Read_Back_As_Written_data() { Add_Tricky_Text_Rows(); }
    void Texts_Read_Back_As_Written()
    {
        QFETCH(QString, text);
        Temp_Program fx;
        const QString path = fx.Path("Fabricor.xml");
        Program_Settings settings = Full_Settings();
        settings.Conf_Name = text;
        // Each field gets a different value built from the same text, so a value written into or
        // read from the wrong element fails the comparison.
        settings.Device_IP_Address = text + text;
        settings.Language_Name = u'x' + text;
        QVERIFY(Write_Settings(path, settings));
        QCOMPARE(Read_Settings(path), settings);
    }

    void Written_Order()
    {
        Temp_Program fx;
        const QString path = fx.Path("Fabricor.xml");
        QVERIFY(Write_Settings(path, Full_Settings()));
        QByteArray compact = Read_File(path);
        // Newlines and spaces are stripped, so indentation in the writer's output does not matter;
        // spaces inside values go too, which is why the expected text is stripped as well.
        compact.replace("\n", "").replace(" ", "");
        QByteArray expected = Full_File;
        expected.replace(" ", "");
        QCOMPARE(compact, expected);
    }

    void Failed_Write_Keeps_Old_File()
    {
        Temp_Program fx;
        const QString path = fx.Path("Fabricor.xml");
        QVERIFY(Write_Settings(path, Full_Settings()));
        // The parent "Fabricor.xml" is a regular file, so this path cannot be created and the
        // write must fail with an error text.
        const QString folder_as_file = fx.Path("Fabricor.xml/inner.xml");
        QString error;
        QVERIFY(!Write_Settings(folder_as_file, Program_Settings(), &error));
        QVERIFY(!error.isEmpty());
        // The earlier file still reads as everything set, so a failed write touches no other file.
        QCOMPARE(Read_Settings(path), Full_Settings());
    }
};

// Builds main around a QCoreApplication without a GUI; the .moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(Test_Settings_File)
#include "Test_Settings_File.moc"
