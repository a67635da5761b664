// Qt's own texts follow the chosen language: the locale of a language, and the standard buttons
// of a message box with the shipped languages.

#include "texts/Language_File.h"
#include "texts/Qt_Translation.h"
#include "texts/Text_Table.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The captions of a question box's buttons as the user reads them (without the "&" of the
// accelerator).
QStringList Question_Buttons()
{
    // Built anew on each call, so the captions come from whatever Qt translation is in use at that
    // moment, right after a call to Use.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QStringList out;
    // This order, Yes, No, Ok, Cancel, fixes the order of the expected captions in the cases
    // below.
    for (const auto button :
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        out << box.button(button)->text().remove(u'&');
    return out;
}

} // namespace

class Test_Qt_Translation : public QObject {
    Q_OBJECT

private slots:
    void Locale_Lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("locale"); // empty: not a locale line
        QTest::newRow("plain") << "LOCALE = de"
                               << "de";
        // Blanks around the key, the sign and the code are dropped, and so is everything from
        // "/#/" on, so this line yields "pt_BR".
        QTest::newRow("blanks and a remark") << "  LOCALE=pt_BR /#/ Brazil "
                                             << "pt_BR";
        // A line whose code is empty, once the blanks and the remark are gone, does not count as a
        // locale line.
        QTest::newRow("no code") << "LOCALE = "
                                 << "";
        QTest::newRow("only a remark") << "LOCALE = /#/ none"
                                       << "";
        // The key must be exactly the upper-case word LOCALE, so "locale" and "LOCALES" are both
        // rejected.
        QTest::newRow("lower case") << "locale = de"
                                    << "";
        QTest::newRow("another word") << "LOCALES = de"
                                      << "";
        QTest::newRow("no equals sign") << "LOCALE de"
                                        << "";
        // The line must start with the key, so an entry whose text happens to hold "LOCALE = de"
        // is not read as a locale line.
        QTest::newRow("an entry") << "STR0 = LOCALE = de"
                                  << "";
    }
    void Locale_Lines()
    {
        QFETCH(QString, line);
        QFETCH(QString, locale);
        // Only the result is checked for the rows without a code; got is compared only when a code
        // is expected.
        QString got = QStringLiteral("unset");
        QCOMPARE(Read_Locale_Line(line, got), !locale.isEmpty());
        if (!locale.isEmpty())
            QCOMPARE(got, locale);
    }

    // A file's own code wins; otherwise the name of the language in itself or in English.
    void Language_Locales_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file_locale");
        QTest::addColumn<QString>("locale");
        QTest::newRow("Deutsch") << "Deutsch"
                                 << ""
                                 << "de";
        QTest::newRow("German") << "German"
                                << ""
                                << "de";
        QTest::newRow("Français") << QStringLiteral("Français") << ""
                                  << "fr";
        // The lower-case "español" still maps to "es", so the name is matched regardless of case.
        QTest::newRow("español in lower case") << QStringLiteral("español") << ""
                                               << "es";
        QTest::newRow("Italiano") << "Italiano"
                                  << ""
                                  << "it";
        // The file's own code wins over the name, which would give no code by itself.
        QTest::newRow("a code in the file") << "Brasileiro"
                                            << "pt_BR"
                                            << "pt_BR";
        // An unknown name or an empty one gives an empty locale, not a fallback code.
        QTest::newRow("unknown name") << "Klingon"
                                      << ""
                                      << "";
        QTest::newRow("no name") << ""
                                 << ""
                                 << "";
    }
    void Language_Locales()
    {
        QFETCH(QString, name);
        QFETCH(QString, file_locale);
        QFETCH(QString, locale);
        QCOMPARE(Language_Locale(name, file_locale), locale);
    }

    // The shipped languages load with their locale; the standard buttons follow each change.
    void Standard_Buttons_Follow_The_Language()
    {
        // The macro names the folder of the shipped files, and it is the only folder searched.
        const QStringList shipped{QStringLiteral(FAB_LANG_SOURCE_DIR)};
        const struct {
            const char* Language;
            const char* Locale;
            QStringList Buttons;
        } cases[] = {
            {"Deutsch", "de", {"Ja", "Nein", "OK", "Abbrechen"}},
            {"Italiano", "it", {"Sì", "No", "OK", "Annulla"}},
            {"English", "", {"Yes", "No", "OK", "Cancel"}}, // Qt speaks English by itself
            {"Français", "fr", {"Oui", "Non", "OK", "Annuler"}},
            {"Español", "es", {"Sí", "No", "Aceptar", "Cancelar"}},
        };
        // One table and one translation serve every case in turn, so each call to Use must replace
        // the captions of the language before it, for example German, then Italian.
        Text_Table texts;
        Qt_Translation qt_texts;
        for (const auto& c : cases) {
            const QString name = QString::fromUtf8(c.Language);
            QString locale;
            // Load_Language returns the name of the language it loaded and writes that language's
            // locale through the pointer.
            QCOMPARE(Load_Language(texts, shipped, name, &locale), name);
            qt_texts.Use(locale);
            QCOMPARE(qt_texts.Locale(), QString::fromLatin1(c.Locale));
            QCOMPARE(Question_Buttons(), c.Buttons);
        }

        // A language without a locale leaves Qt's texts in English.
        QTemporaryDir own;
        // The file holds a single entry and no LOCALE line, and "Klingon" maps to no code, so this
        // language has no locale.
        QFile klingon(own.path() + QStringLiteral("/Klingon.lng"));
        QVERIFY(klingon.open(QIODevice::WriteOnly));
        klingon.write("STR0 = Tagh\r\n");
        klingon.close();
        // The locale starts as "unset", so the check below proves that Load_Language clears it.
        QString locale = QStringLiteral("unset");
        QCOMPARE(Load_Language(texts, {own.path()}, QStringLiteral("Klingon"), &locale),
                 QStringLiteral("Klingon"));
        QCOMPARE(locale, QString());
        // An empty locale, used after Spanish was active, must bring back Qt's built-in English
        // captions.
        qt_texts.Use(locale);
        QCOMPARE(qt_texts.Locale(), QString());
        QCOMPARE(Question_Buttons(), QStringList({"Yes", "No", "OK", "Cancel"}));
    }
};

QTEST_MAIN(Test_Qt_Translation)
#include "Test_Qt_Translation.moc"
