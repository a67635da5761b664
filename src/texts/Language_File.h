#pragma once
// Language files: "<name>.lng" in the language folder, lines "STR<number> = <text>" that replace
// entries of the text table. Every other line (headings, remarks, empty lines) is skipped.

#include <QByteArray>
#include <QString>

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

// Applies every entry line of the file to table, in order, so the last line of a number wins.
// False when the file cannot be read; the table is then left as it was.
bool Load_Language_File(const QString& path, Text_Table& table);

// The English defaults overlaid by the file of state.Language_Name; when that file is missing,
// Language_Name becomes "English" and "English.lng" is used if present.
void Load_Language(AppState& state);
