#pragma once
// Language files: "<name>.lng" in the language folder, lines "STR<number> = <text>" that replace
// entries of the text table, and one optional line "LOCALE = <code>" that names the language's
// locale (for Qt's own texts). Every other line (headings, remarks, empty lines) is skipped.

#include <QByteArray>
#include <QString>
#include <QStringList>

class Text_Table;

// The language of the built-in texts, and of the language file taken when another cannot be read.
inline const QString English_Language = QStringLiteral("English");

// A language's file is its name with this extension.
inline const QString Language_File_Extension = QStringLiteral(".lng");

// The text of a language file's bytes. A byte-order mark selects UTF-8 or UTF-16 (either byte
// order) and is dropped. Without one, bytes that are valid UTF-8 and hold a non-ASCII character
// are read as UTF-8 (a file saved by a Linux editor); all others as Windows-1252, the code page
// in which these files were written on Windows.
QString Decode_Language_Bytes(const QByteArray& bytes);

// One line of a language file. True when it is an entry line that sets a text: number receives
// the entry (0 to 6299), text the new text. False for lines that leave the table as it is.
bool Read_Language_Line(const QString& line, int& number, QString& text);

// A "LOCALE = <code>" line: true with locale set to the code (not empty).
bool Read_Locale_Line(const QString& line, QString& locale);

// Applies every entry line of the file to table, in order, so the last line of a number wins;
// locale, when given, receives the code of the file's last LOCALE line (empty without one).
// The file is read by the file-access rules (Read_Program_File); false when it is missing or
// refused, and the table is then left as it was.
bool Load_Language_File(const QString& path, Text_Table& table, QString* locale = nullptr);

// Fills texts with the English defaults overlaid by the file of the language name in the first
// of folders where it reads, and returns name. When no folder's file reads, or the name is not a
// plain file name, "English.lng" is taken the same way and the result is "English". locale, when
// given, receives the locale of the language loaded (Language_Locale): its file's LOCALE line,
// else the one its name gives; empty when neither does.
QString Load_Language(Text_Table& texts, const QStringList& folders, const QString& name,
                      QString* locale = nullptr);
