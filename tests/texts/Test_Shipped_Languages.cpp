/*
 * Checks each shipped language file against the built-in English defaults, and checks that each
 * language has its flag picture. Parse opens a file in the shipped folder and decodes its bytes.
 * It splits the text at any line ending, keeps the lines that Read_Language_Line accepts as number
 * and text, and notes each number that is set again. The tests collect all faults in a list and
 * report them joined by newlines in one failure, so a single run shows every problem of a file.
 * Numbers_With_Defaults lists the texts of this build, the numbers that have a default.
 */
#include "texts/Language_File.h"
#include "texts/Text_Table.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString Lang_Folder = QStringLiteral(FAB_LANG_SOURCE_DIR);

// The entries of a shipped file, number -> text, and the numbers set more than once.
struct Parsed_File {
    // Stays false when the file cannot be opened, so a missing file can be told apart from one
    // with no entries.
    bool Read = false;
    QMap<int, QString> Entries;
    QList<int> Repeated;
};

Parsed_File Parse(const QString& language)
{
    Parsed_File out;
    QFile file(Lang_Folder + u'/' + language + QStringLiteral(".lng"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    out.Read = true;
    const QString content = Decode_Language_Bytes(file.readAll());
    // "\r\n" comes first in the alternation, so a CRLF ending splits the text once instead of
    // leaving an empty line between.
    for (const QString& line : content.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        int number = 0;
        QString text;
        if (!Read_Language_Line(line, number, text))
            continue;
        // The check comes before the insert, so every further setting of a number is logged, and
        // the last text set wins in Entries.
        if (out.Entries.contains(number))
            out.Repeated.append(number);
        out.Entries.insert(number, text);
    }
    return out;
}

// These are the numbers from 0 up to the table size whose Default_Text is not null.
QList<int> Numbers_With_Defaults()
{
    QList<int> numbers;
    for (int n = 0; n < Text_Table::Text_Table_Size; ++n) {
        if (Default_Text(n))
            numbers.append(n);
    }
    return numbers;
}

QString Join(const QStringList& faults)
{
    return faults.join(QStringLiteral("\n"));
}

} // namespace

class Test_Shipped_Languages : public QObject {
    Q_OBJECT

private slots:
    void Every_Language_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* name : {"English", "Italiano", "Deutsch", "Français", "Español"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    // Every text of this build is set, once, with its "%d" and its blanks at the ends kept,
    // and no number outside the English table is set.
    void Every_Language()
    {
        QFETCH(QString, language);
        const Parsed_File file = Parse(language);
        QVERIFY2(file.Read, qPrintable(language + " cannot be read"));

        QStringList faults;
        for (int n : file.Repeated)
            faults << QStringLiteral("%1 set more than once").arg(n);
        for (auto it = file.Entries.cbegin(); it != file.Entries.cend(); ++it) {
            if (!Default_Text(it.key()))
                faults << QStringLiteral("%1 has no English text").arg(it.key());
        }
        for (int n : Numbers_With_Defaults()) {
            const QString english = QString::fromUtf8(Default_Text(n));
            if (!file.Entries.contains(n)) {
                faults << QStringLiteral("%1 missing (%2)").arg(n).arg(english);
                continue;
            }
            const QString text = file.Entries.value(n);
            // A text of blanks alone counts as empty only when the English text is not blank too,
            // so an English " " may stay " ".
            if (text.trimmed().isEmpty() && !english.trimmed().isEmpty())
                faults << QStringLiteral("%1 is empty").arg(n);
            // The translation must have as many "%d" marks as the English, since each mark takes
            // the next value; "between 1 and %d bytes" needs exactly one.
            if (text.count(QLatin1String("%d")) != english.count(QLatin1String("%d")))
                faults << QStringLiteral("%1 does not keep the %d of \"%2\"").arg(n).arg(english);
            // Only whether a blank opens or closes the text is compared, not how many blanks there
            // are.
            if (english.startsWith(u' ') != text.startsWith(u' ') ||
                english.endsWith(u' ') != text.endsWith(u' '))
                faults << QStringLiteral("%1 does not keep the end blanks of \"%2\": \"%3\"")
                              .arg(n)
                              .arg(english, text);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(Join(faults)));
    }

    // A message that names the "Set Communication" button names it as the button reads.
    void Button_References_Follow_The_Button_data() { Every_Language_data(); }
    void Button_References_Follow_The_Button()
    {
        QFETCH(QString, language);
        const Parsed_File file = Parse(language);
        QVERIFY(file.Read);
        // Text 20 is the button caption that the other messages quote.
        constexpr int button = 20;
        // The quotes make only quoted mentions of the caption count, not the same words used
        // inside other text.
        const QString english = u'"' + QString::fromUtf8(Default_Text(button)) + u'"';
        const QString translated = u'"' + file.Entries.value(button) + u'"';
        QStringList faults;
        for (int n : Numbers_With_Defaults()) {
            // value() gives an empty text for a number the file lacks, so a missing message that
            // should quote the caption is reported too.
            if (QString::fromUtf8(Default_Text(n)).contains(english) &&
                !file.Entries.value(n).contains(translated))
                faults << QStringLiteral("%1 should name %2: %3")
                              .arg(n)
                              .arg(translated, file.Entries.value(n));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(Join(faults)));
    }

    // The English file says exactly what the built-in defaults say.
    void English_File_Matches_The_Defaults()
    {
        // Both tables start from the defaults, so a number the English file leaves out keeps its
        // default. Only the texts the file changes can differ.
        Text_Table defaults;
        defaults.Fill_Default_Texts();
        Text_Table loaded;
        loaded.Fill_Default_Texts();
        QVERIFY(Load_Language_File(Lang_Folder + QStringLiteral("/English.lng"), loaded));
        QStringList faults;
        for (int n = 0; n < Text_Table::Text_Table_Size; ++n) {
            if (loaded.Text(n) != defaults.Text(n))
                faults << QStringLiteral("%1: \"%2\" instead of \"%3\"")
                              .arg(n)
                              .arg(loaded.Text(n), defaults.Text(n));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(Join(faults)));
    }

    // Each language has its flag, and the default flag is there for any other.
    void Flags_data()
    {
        QTest::addColumn<QString>("picture");
        for (const char* name :
             {"English", "Italiano", "Deutsch", "Français", "Español", "DefaultFlag"})
            QTest::newRow(name) << QString::fromUtf8(name) + QStringLiteral(".bmp");
    }
    void Flags()
    {
        QFETCH(QString, picture);
        // The BMP format is forced, so a file in any other format fails to load and counts as
        // missing.
        const QImage image(Lang_Folder + u'/' + picture, "BMP");
        QVERIFY2(!image.isNull(), qPrintable(picture));
        // A flag larger than 48 by 48 pixels in either direction fails.
        QVERIFY(image.width() <= 48 && image.height() <= 48);
    }
};

QTEST_GUILESS_MAIN(Test_Shipped_Languages)
#include "Test_Shipped_Languages.moc"
