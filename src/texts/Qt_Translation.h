#pragma once
// Qt's own texts (the Yes, No, OK and Cancel of message boxes, the standard dialogs) in the
// language the user chose: Qt's translation file for that language's locale, installed in the
// application while the language is in use.

#include <QString>
#include <QTranslator>

class Qt_Translation {
public:
    Qt_Translation() = default;
    Qt_Translation(const Qt_Translation&) = delete;
    Qt_Translation& operator=(const Qt_Translation&) = delete;
    ~Qt_Translation();

    // Replaces the translation in use by Qt's for locale (a name such as "de" or "fr_CA"); an
    // empty locale, or one for which Qt has no translation, leaves Qt's texts in English. True
    // when a translation is installed.
    bool Use(const QString& locale);

    // The locale whose translation is installed; empty when none is.
    const QString& Locale() const { return In_Use; }

private:
    void Remove();

    QTranslator Translator;
    QString In_Use;
};

// The locale of a language: the code its file gives, else the locale whose language is called
// name, in that language or in English ("Deutsch" and "German" both give "de"); empty when
// nothing matches.
QString Language_Locale(const QString& name, const QString& file_locale);
