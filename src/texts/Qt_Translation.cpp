/*
 * Installs Qt's qtbase translation for a locale into the application and takes it out again on the
 * next Use or on destruction. In_Use is set only once installation succeeds, so Remove uninstalls
 * only a translator that Use put in. Language_Locale finds the locale code when a language file
 * names none.
 */
#include "texts/Qt_Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

Qt_Translation::~Qt_Translation()
{
    Remove();
}

void Qt_Translation::Remove()
{
    if (!In_Use.isEmpty())
        QCoreApplication::removeTranslator(&Translator);
    In_Use.clear();
}

bool Qt_Translation::Use(const QString& locale)
{
    Remove();
    if (locale.isEmpty())
        return false;
    if (!Translator.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(&Translator))
        return false;
    In_Use = locale;
    return true;
}

QString Language_Locale(const QString& name, const QString& file_locale)
{
    if (!file_locale.isEmpty())
        return file_locale;
    if (name.isEmpty())
        return {};
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : all) {
        if (locale.language() == QLocale::C)
            continue;
        if (name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0 ||
            name.compare(QLocale::languageToString(locale.language()), Qt::CaseInsensitive) == 0)
            return QLocale(locale.language()).name().section(u'_', 0, 0);
    }
    return {};
}
