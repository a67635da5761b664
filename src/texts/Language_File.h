#pragma once
// Language files: "<name>.lng" in the language folder, lines "STR<number> = <text>" that replace
// entries of the text table, and one optional line "LOCALE = <code>" that names the language's
// locale (for Qt's own texts). Every other line (headings, remarks, empty lines) is skipped.

#include <QByteArray>
#include <QString>
#include <QStringList>

class AppState;
class Text_Table;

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
// False when the file cannot be read; the table is then left as it was.
bool Load_Language_File(const QString& path, Text_Table& table, QString* locale = nullptr);

// The file of language name in the first of folders that has it; empty when none has.
QString Language_File_Path(const QStringList& folders, const QString& name);

// The language files of all folders, by file name ("Deutsch.lng"), each name once, sorted
// without regard to case. Folders, links and files of another extension are not listed.
QStringList List_Language_Files(const QStringList& folders);

// The English defaults overlaid by the file of state.Language_Name; when that file is missing,
// Language_Name becomes "English" and "English.lng" is used if present. Qt's own texts follow
// the language's locale.
void Load_Language(AppState& state);
