#include "texts/Language_File.h"

#include "common/File_Access.h"
#include "common/Text_Utils.h"
#include "texts/Qt_Translation.h"
#include "texts/Text_Table.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// The code points of Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves
// undefined keep their C1 control code, as the Windows converter does.
constexpr char16_t Cp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Decode_Cp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252_High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString Decode_With(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

// Bytes that hold a non-ASCII character and read as UTF-8 without a single fault: what every
// Linux editor saves. Text in Windows-1252 with accented letters almost never passes.
bool Is_Utf8_Text(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return !decoded.isEmpty() && !decoder.hasError();
}

} // namespace

QString Decode_Language_Bytes(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return Decode_With(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return Decode_With(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return Decode_With(QStringConverter::Utf16BE, view.sliced(2));
    if (Is_Utf8_Text(view))
        return Decode_With(QStringConverter::Utf8, view);
    return Decode_Cp1252(bytes);
}

bool Read_Language_Line(const QString& line, int& number, QString& text)
{
    const QString entry = Trim_Text(line);
    if (!entry.startsWith(QLatin1String("STR")))
        return false;
    const qsizetype equals = entry.indexOf(u'=');
    if (equals < 0)
        return false;

    // The number is everything between "STR" and "=", so "STR12 = x" and "STR12=x" both set 12.
    const int n = Text_To_Int(Trim_Text(entry.mid(3, equals - 3)), -1);
    if (n < 0 || n >= Text_Table::Text_Table_Size)
        return false;

    QString value = Trim_Text(entry.mid(equals + 1));
    if (value.isEmpty())
        return false;

    // "/#/" starts a remark. A text that is nothing but a remark sets nothing.
    const qsizetype remark = value.indexOf(QLatin1String("/#/"));
    if (remark >= 0) {
        value = Trim_Text(value.left(remark));
        if (value.isEmpty())
            return false;
    }

    // Pilcrows keep blanks at the ends: one leading pilcrow is dropped, the next one ends the text.
    constexpr char16_t pilcrow = 0x00B6;
    if (value.startsWith(QChar(pilcrow)))
        value.remove(0, 1);
    const qsizetype end = value.indexOf(QChar(pilcrow));
    if (end >= 0)
        value.truncate(end);

    number = n;
    text = value;
    return true;
}

bool Read_Locale_Line(const QString& line, QString& locale)
{
    const QString entry = Trim_Text(line);
    static const QString key = QStringLiteral("LOCALE");
    if (!entry.startsWith(key))
        return false;
    const qsizetype equals = entry.indexOf(u'=');
    if (equals < 0 || !Trim_Text(entry.mid(key.size(), equals - key.size())).isEmpty())
        return false;
    QString code = Trim_Text(entry.mid(equals + 1));
    const qsizetype remark = code.indexOf(QLatin1String("/#/"));
    if (remark >= 0)
        code = Trim_Text(code.left(remark));
    if (code.isEmpty())
        return false;
    locale = code;
    return true;
}

bool Load_Language_File(const QString& path, Text_Table& table, QString* locale)
{
    QByteArray bytes;
    if (Read_Program_File(path, bytes) != File_Read::Read)
        return false;

    const QString content = Decode_Language_Bytes(bytes);
    if (locale)
        locale->clear();
    int number = 0;
    QString text;
    qsizetype start = 0;
    const qsizetype size = content.size();
    while (start <= size) {
        // Lines end with CR LF, LF or CR.
        qsizetype end = start;
        while (end < size && content[end] != u'\r' && content[end] != u'\n')
            ++end;
        const QString line = content.mid(start, end - start);
        if (Read_Language_Line(line, number, text))
            table.Set(number, text);
        else if (locale)
            Read_Locale_Line(line, *locale);
        if (end < size && content[end] == u'\r' && end + 1 < size && content[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return true;
}

QString Load_Language(Text_Table& texts, const QStringList& folders, const QString& name,
                      QString* locale)
{
    texts.Fill_Default_Texts();
    // The first folder whose file of the language reads. A name that is not a plain file name
    // would reach outside the language folders: it counts as a language without a file, and so
    // does a file that cannot be read.
    QString file_locale;
    const auto load = [&](const QString& language) {
        if (!Is_Plain_File_Name(language))
            return false;
        for (const QString& folder : folders)
            if (Load_Language_File(folder + u'/' + language + Language_File_Extension, texts,
                                   &file_locale))
                return true;
        return false;
    };
    QString loaded = load(name) ? name : English_Language;
    if (loaded != name)
        load(English_Language);
    if (locale)
        *locale = Language_Locale(loaded, file_locale);
    return loaded;
}
