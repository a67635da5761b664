/*
 * Tests the reading of language files at three levels: Read_Language_Line on single lines,
 * Load_Language_File on whole files in each encoding and line-end style, and Load_Language
 * choosing a file among language folders. Each file case writes its bytes into a fresh
 * Temp_Program, fills a Text_Table with its defaults, loads, and then compares entries. Entries
 * the file does not set must keep their default texts, such as "Begin" for entry 0. Load_Language
 * cases also check the name it returns, which falls back to English, and the locale it reports.
 */
#include "Temp_Program.h"
#include "texts/Language_File.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Built from its code point so that the source file's encoding cannot alter it. The rows below use
// it as a pair of delimiters that keep blanks.
const QString Pilcrow = QString(QChar(0x00B6));

// Starts with the byte order mark of the chosen order, then writes each QChar as two bytes; for
// example, 'S' (0x0053) becomes 0x53 0x00 in little endian. A character outside the basic plane is
// already two QChars, a surrogate pair, so it comes out as four bytes.
QByteArray Utf16(const QString& text, bool little_endian)
{
    QByteArray out = little_endian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        const char hi = static_cast<char>(c.unicode() >> 8);
        out.append(little_endian ? lo : hi);
        out.append(little_endian ? hi : lo);
    }
    return out;
}

} // namespace

class Test_Language_File : public QObject {
    Q_OBJECT

private slots:
    // Each line on its own: whether it sets an entry, which one and to what.
    void Line_Rules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("sets");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");

        QTest::newRow("entry") << "STR0 = Start" << true << 0 << "Start";
        QTest::newRow("inner blanks kept")
            << "STR12 = Info  of  it" << true << 12 << "Info  of  it";
        // Blanks and tabs at both ends of the line are dropped, both before STR and after the
        // text.
        QTest::newRow("trimmed line") << " \t STR12 = Info \t " << true << 12 << "Info";
        QTest::newRow("control characters trimmed")
            << QStringLiteral("\x01STR12 = Info\x1F") << true << 12 << "Info";
        QTest::newRow("no blank before equals") << "STR12=Info" << true << 12 << "Info";
        // Blanks may stand around the number, but the "two numbers" row shows that a blank inside
        // it is refused.
        QTest::newRow("blanks around number") << "STR 12  = Info" << true << 12 << "Info";
        QTest::newRow("first equals splits") << "STR12 = a = b" << true << 12 << "a = b";
        QTest::newRow("middle of table") << "STR5000 = x" << true << 5000 << "x";
        // Numbers 0 to 6299 are accepted, and 6300 is the first one refused.
        QTest::newRow("last number") << "STR6299 = x" << true << 6299 << "x";
        QTest::newRow("past the table") << "STR6300 = x" << false << 0 << "";
        QTest::newRow("negative") << "STR-1 = x" << false << 0 << "";
        QTest::newRow("not a number") << "STRabc = x" << false << 0 << "";
        QTest::newRow("number with letters") << "STR12x = x" << false << 0 << "";
        QTest::newRow("two numbers") << "STR1 2 = x" << false << 0 << "";
        QTest::newRow("no number") << "STR = x" << false << 0 << "";
        QTest::newRow("no equals") << "STR12 Info" << false << 0 << "";
        QTest::newRow("lower case") << "str12 = x" << false << 0 << "";
        QTest::newRow("heading") << "[Deutsch]" << false << 0 << "";
        QTest::newRow("remark line") << "// STR12 = x" << false << 0 << "";
        QTest::newRow("empty line") << "" << false << 0 << "";
        // An empty text sets nothing, so the entry keeps its default.
        QTest::newRow("nothing after equals") << "STR12 =" << false << 0 << "";
        QTest::newRow("only blanks after equals") << "STR12 =   \t" << false << 0 << "";
        // "/#/" starts a remark. The text before it is trimmed, so "Info /#/ caption" gives
        // "Info".
        QTest::newRow("remark cut")
            << "STR12 = Info /#/ caption of the information button" << true << 12 << "Info";
        QTest::newRow("only a remark") << "STR12 = /#/ remark" << false << 0 << "";
        QTest::newRow("first remark mark cuts") << "STR12 = a /#/ b /#/ c" << true << 12 << "a";
        // Text between two pilcrows keeps its blanks at both ends.
        QTest::newRow("pilcrows keep blanks")
            << "STR11 = " + Pilcrow + "Active configuration: " + Pilcrow << true << 11
            << "Active configuration: ";
        QTest::newRow("pilcrows on both sides")
            << "STR306 = " + Pilcrow + " / " + Pilcrow << true << 306 << " / ";
        QTest::newRow("two pilcrows give an empty text")
            << "STR12 = " + Pilcrow + Pilcrow << true << 12 << "";
        QTest::newRow("text ends at the first pilcrow")
            << "STR12 = ab" + Pilcrow + "cd" + Pilcrow << true << 12 << "ab";
        QTest::newRow("pilcrow before the remark")
            << "STR317 = " + Pilcrow + " to " + Pilcrow + " /#/ middle part" << true << 317
            << " to ";
        // The first pilcrow opens and the next one closes, so two in a row give an empty text and
        // the "x" after them is lost.
        QTest::newRow("only the first leading pilcrow is dropped")
            << "STR12 = " + Pilcrow + Pilcrow + "x" << true << 12 << "";
        // A '$' before the number makes it hexadecimal: $1F is 31.
        QTest::newRow("hexadecimal number") << "STR$1F = x" << true << 31 << "x";
        QTest::newRow("accented text") << QStringLiteral("STR302 = Langue française") << true << 302
                                       << QStringLiteral("Langue française");
    }
    void Line_Rules()
    {
        QFETCH(QString, line);
        QFETCH(bool, sets);
        QFETCH(int, number);
        QFETCH(QString, text);
        // Sentinels that no row expects. A row that sets nothing does not compare them, so whether
        // the reader touches them then is not checked.
        int got_number = -99;
        QString got_text = QStringLiteral("untouched");
        QCOMPARE(Read_Language_Line(line, got_number, got_text), sets);
        if (sets) {
            QCOMPARE(got_number, number);
            QCOMPARE(got_text, text);
        }
    }

    // The same entry written in each encoding the reader accepts.
    void Encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString accented = QStringLiteral("Français € ß ñ");
        // The line ends in CR LF, so every encoding must also cut the line end off the text.
        const QString line = "STR302 = " + accented + "\r\n";

        QTest::newRow("utf-8 with mark") << ("\xEF\xBB\xBF" + line.toUtf8()) << accented;
        QTest::newRow("utf-16 little endian") << Utf16(line, true) << accented;
        QTest::newRow("utf-16 big endian") << Utf16(line, false) << accented;
        // No mark and not valid UTF-8, so the file is read as windows-1252 and must give the same
        // text as the UTF rows.
        QTest::newRow("windows-1252") << QByteArray("STR302 = Fran\xE7"
                                                    "ais \x80 \xDF \xF1\r\n")
                                      << accented;
        QTest::newRow("windows-1252 quotes and dashes")
            << QByteArray("STR302 = \x93x\x94 \x96 \x85") << QStringLiteral("“x” – …");
        // A byte that windows-1252 leaves undefined is kept as the code point of the same value,
        // as the expected text shows.
        QTest::newRow("windows-1252 undefined byte")
            << QByteArray("STR302 = a\x81z") << QStringLiteral("a\u0081z");
        // Without a mark: UTF-8 when the bytes are valid UTF-8 with a non-ASCII character.
        QTest::newRow("utf-8 without mark")
            << QByteArray("STR302 = Ger\xC3\xA4t") << QStringLiteral("Gerät");
        QTest::newRow("utf-8 pilcrows keep the blanks")
            << QByteArray("STR302 = \xC2\xB6 Ger\xC3\xA4t \xC2\xB6") << QStringLiteral(" Gerät ");
        // The expected "Größe" shows that the file is decoded as UTF-8 before pilcrows are looked
        // for, so this byte does not cut the text.
        QTest::newRow("utf-8 letter whose last byte is the windows-1252 pilcrow")
            << QByteArray("STR302 = Gr\xC3\xB6\xC3\x9F"
                          "e")
            << QStringLiteral("Größe");
        QTest::newRow("windows-1252 pilcrows keep the blanks")
            << QByteArray("STR302 = \xB6 Ger\xE4t \xB6") << QStringLiteral(" Gerät ");
        QTest::newRow("windows-1252 that is not valid utf-8")
            << QByteArray("STR302 = Ger\xE4t \xC3") << QStringLiteral("Gerät Ã");
        // The choice is made for the whole file: an invalid sequence in a later line makes the
        // first line windows-1252 too.
        QTest::newRow("a faulty utf-8 sequence anywhere makes it windows-1252")
            << QByteArray("STR302 = \xC3\xA4\r\nSTR1 = \xC0\xAF\r\n") << QStringLiteral("Ã¤");
        QTest::newRow("utf-16 outside the basic plane")
            << Utf16(QStringLiteral("STR302 = \U0001F600"), true) << QStringLiteral("\U0001F600");
    }
    void Encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        Temp_Program fx;
        const QString path = fx.Write_File(QStringLiteral("LANGUAGE/X.lng"), bytes);
        Text_Table table;
        table.Fill_Default_Texts();
        // Loading succeeds with no heading or other lines, only the one entry.
        QVERIFY(Load_Language_File(path, table));
        QCOMPARE(table.Text(302), expected);
        // Entry 301 is in none of the rows, so this checks that its default survives the load.
        QCOMPARE(table.Text(301), QStringLiteral("Software Options"));
    }

    // Line ends of every kind, mixed; each line counts on its own.
    void Line_Ends_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("STR0 = a\r\nSTR1 = b\r\nSTR2 = c\r\n");
        QTest::newRow("LF") << QByteArray("STR0 = a\nSTR1 = b\nSTR2 = c");
        QTest::newRow("CR") << QByteArray("STR0 = a\rSTR1 = b\rSTR2 = c\r");
        // Blank lines that any mix of line ends produces set nothing.
        QTest::newRow("mixed with blank lines")
            << QByteArray("\r\nSTR0 = a\r\rSTR1 = b\n\r\nSTR2 = c\n\n");
        QTest::newRow("utf-16 CR") << Utf16(QStringLiteral("STR0 = a\rSTR1 = b\rSTR2 = c"), true);
    }
    void Line_Ends()
    {
        QFETCH(QByteArray, bytes);
        Temp_Program fx;
        const QString path = fx.Write_File(QStringLiteral("LANGUAGE/X.lng"), bytes);
        Text_Table table;
        table.Fill_Default_Texts();
        QVERIFY(Load_Language_File(path, table));
        QCOMPARE(table.Text(0), QStringLiteral("a"));
        QCOMPARE(table.Text(1), QStringLiteral("b"));
        QCOMPARE(table.Text(2), QStringLiteral("c"));
        // Entry 3 is in no row, so its default shows that nothing leaked past STR2.
        QCOMPARE(table.Text(3), QStringLiteral("Step 3"));
    }

    // A whole file: bad lines are skipped one by one, the last line of a number wins, and every
    // entry the file does not set keeps its default.
    void File_Applies_Its_Lines_In_Order()
    {
        Temp_Program fx;
        // STR12 is set twice and the later "second" wins. STR13 with no text and STR14 with only a
        // remark keep their defaults. The heading line, STRabc and STR6300 are skipped without
        // stopping the load.
        const QString path =
            fx.Write_File(QStringLiteral("LANGUAGE/X.lng"), "; heading\r\n"
                                                            "STR12 = first\r\n"
                                                            "STRabc = skipped\r\n"
                                                            "STR13 =\r\n"
                                                            "STR12 = second\r\n"
                                                            "STR6300 = past the end\r\n"
                                                            "STR14 = /#/ only a remark\r\n"
                                                            "STR6299 = last\r\n");
        Text_Table table;
        table.Fill_Default_Texts();
        QVERIFY(Load_Language_File(path, table));
        // Numbers out of range do not grow the table.
        QCOMPARE(table.Size(), Text_Table::Text_Table_Size);
        QCOMPARE(table.Text(12), QStringLiteral("second"));
        QCOMPARE(table.Text(13), QStringLiteral("Options"));
        QCOMPARE(table.Text(14), QStringLiteral("Close Configurator"));
        QCOMPARE(table.Text(6299), QStringLiteral("last"));
        QCOMPARE(table.Text(0), QStringLiteral("Begin"));
    }

    void Unreadable_File_Leaves_The_Table()
    {
        Temp_Program fx;
        Text_Table table;
        table.Fill_Default_Texts();
        // A missing path and a folder both give false, and neither changes the defaults already in
        // the table.
        QVERIFY(!Load_Language_File(fx.Path(QStringLiteral("LANGUAGE/None.lng")), table));
        QVERIFY(QDir().mkpath(fx.Path(QStringLiteral("LANGUAGE/Folder.lng"))));
        QVERIFY(!Load_Language_File(fx.Path(QStringLiteral("LANGUAGE/Folder.lng")), table));
        QCOMPARE(table.Text(12), QStringLiteral("Information"));
    }

    // Which file Load_Language takes, and what Language_Name becomes.
    void Load_Language_Choice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("files"); // file names written with "STR0 = <base name>"
        QTest::addColumn<QString>("entry0");
        QTest::addColumn<QString>("name_after");

        QTest::newRow("chosen file")
            << "Deutsch" << QStringList{"Deutsch.lng", "English.lng"} << "Deutsch"
            << "Deutsch";
        QTest::newRow("missing file falls back to English")
            << "Deutsch" << QStringList{"English.lng"} << "English"
            << "English";
        // With not even English.lng present, the defaults stay and the name still becomes English.
        QTest::newRow("no file at all") << "Deutsch" << QStringList{} << "Begin"
                                        << "English";
        QTest::newRow("English without its file") << "English" << QStringList{} << "Begin"
                                                  << "English";
        // A trailing '/' makes the loop create a folder of that name instead of a file.
        QTest::newRow("folder of that name is not a file")
            << "Deutsch" << QStringList{"Deutsch.lng/", "English.lng"} << "English"
            << "English";
        // A name that leaves the language folder, relative or absolute, is refused and the load
        // falls back to English. In this row the file it names does exist.
        QTest::newRow("name climbing out of the language folder")
            << "../elsewhere/evil" << QStringList{"../elsewhere/evil.lng", "English.lng"}
            << "English"
            << "English";
        QTest::newRow("absolute name") << "/tmp/evil" << QStringList{"English.lng"} << "English"
                                       << "English";
        QTest::newRow("non-ASCII name")
            << QStringLiteral("Français") << QStringList{QStringLiteral("Français.lng")}
            << QStringLiteral("Français") << QStringLiteral("Français");
    }
    void Load_Language_Choice()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, files);
        QFETCH(QString, entry0);
        QFETCH(QString, name_after);
        Temp_Program fx;
        for (const QString& f : files) {
            if (f.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(fx.State->Language_Folder + u'/' + f));
                continue;
            }
            // chopped(4) drops ".lng", so entry 0 names the file that was read.
            const QString base = f.chopped(4);
            fx.Write_File("LANGUAGE/" + f, "\xEF\xBB\xBFSTR0 = " + base.toUtf8() + "\r\n");
        }
        fx.State->Language_Name = language;
        // Load_Language returns the language it actually loaded, and storing that back is how a
        // fallback reaches Language_Name.
        fx.State->Language_Name =
            Load_Language(fx.State->Texts, {fx.State->Language_Folder}, fx.State->Language_Name);
        QCOMPARE(fx.State->Texts.Text(0), entry0);
        QCOMPARE(fx.State->Language_Name, name_after);
        // The fallback path also leaves the table at its full size.
        QCOMPARE(fx.State->Texts.Size(), Text_Table::Text_Table_Size);
    }

    // A language file that is a link, here to one outside the folder, is not read.
    void Linked_File_Falls_Back_To_English()
    {
#ifdef _WIN32
        QSKIP("Windows has no symbolic links that a user may make");
#endif
        Temp_Program fx;
        const QString outside =
            fx.Write_File(QStringLiteral("elsewhere/Evil.lng"), "STR0 = evil\n");
        fx.Write_File(QStringLiteral("LANGUAGE/English.lng"), "STR0 = english\n");
        // The link sits in the language folder under the requested name while its target lies
        // outside, and the load must fall back to English.lng.
        QVERIFY(QFile::link(outside, fx.State->Language_Folder + QStringLiteral("/Evil.lng")));
        fx.State->Language_Name = QStringLiteral("Evil");
        fx.State->Language_Name =
            Load_Language(fx.State->Texts, {fx.State->Language_Folder}, fx.State->Language_Name);
        QCOMPARE(fx.State->Texts.Text(0), QStringLiteral("english"));
        QCOMPARE(fx.State->Language_Name, QStringLiteral("English"));
    }

    // The user's folder comes first, then the languages installed with the program; the locale
    // is the file's own, else the one the language's name gives.
    void Users_And_Installed_Languages_data()
    {
        QTest::addColumn<QStringList>("files"); // "<folder>/<file>", written "STR0 = <folder>"
        QTest::addColumn<QString>("entry0");
        QTest::addColumn<QString>("name_after");
        QTest::addColumn<QString>("locale");
        QTest::newRow("the user's file wins")
            << QStringList{"user/Deutsch.lng", "installed/Deutsch.lng"} << "user"
            << "Deutsch"
            << "de";
        QTest::newRow("only installed") << QStringList{"installed/Deutsch.lng"} << "installed"
                                        << "Deutsch"
                                        << "de";
        // A folder named Deutsch.lng in the user's folder is passed over for the installed file.
        QTest::newRow("the user's is no file")
            << QStringList{"user/Deutsch.lng/", "installed/Deutsch.lng"} << "installed"
            << "Deutsch"
            << "de";
        // Deutsch exists nowhere, so the English fallback is also searched for in every folder,
        // and the locale follows it to "en".
        QTest::newRow("English from the installed folder")
            << QStringList{"installed/English.lng"} << "installed"
            << "English"
            << "en";
    }
    void Users_And_Installed_Languages()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, entry0);
        QFETCH(QString, name_after);
        QFETCH(QString, locale);
        Temp_Program fx;
        for (const QString& f : files) {
            if (f.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(fx.Path(f)));
                continue;
            }
            // The folder part of the path becomes entry 0, so the result tells which folder the
            // file came from.
            fx.Write_File(f, "STR0 = " + f.section(u'/', 0, 0).toUtf8() + "\n");
        }
        Text_Table texts;
        QString got_locale;
        // The folders are given in order of precedence, the user's first. The locale is written
        // through the pointer.
        QCOMPARE(Load_Language(texts, {fx.Path("user"), fx.Path("installed")},
                               QStringLiteral("Deutsch"), &got_locale),
                 name_after);
        QCOMPARE(texts.Text(0), entry0);
        QCOMPARE(got_locale, locale);
    }

    // Every load starts from the defaults: nothing of an earlier language survives.
    void Reload_Never_Mixes_Languages()
    {
        Temp_Program fx;
        fx.Write_File(QStringLiteral("LANGUAGE/A.lng"), "STR0 = a0\nSTR1 = a1\n");
        fx.Write_File(QStringLiteral("LANGUAGE/B.lng"), "STR0 = b0\n");
        fx.State->Language_Name = QStringLiteral("A");
        fx.State->Language_Name =
            Load_Language(fx.State->Texts, {fx.State->Language_Folder}, fx.State->Language_Name);
        QCOMPARE(fx.State->Texts.Text(1), QStringLiteral("a1"));
        fx.State->Language_Name = QStringLiteral("B");
        fx.State->Language_Name =
            Load_Language(fx.State->Texts, {fx.State->Language_Folder}, fx.State->Language_Name);
        QCOMPARE(fx.State->Texts.Text(0), QStringLiteral("b0"));
        // "Step 1" is the default, so B's load began from the defaults and A's "a1" is gone.
        QCOMPARE(fx.State->Texts.Text(1), QStringLiteral("Step 1"));
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(Test_Language_File)
#include "Test_Language_File.moc"
