#pragma once
// Language files: "<name>.lng" in the language folder, lines "STR<number> = <text>" that replace
// entries of the text table. Every other line (headings, remarks, empty lines) is skipped.

#include <QByteArray>
#include <QString>

class Text_Table;

// The language of the built-in texts, and of the language file taken when another cannot be read.
inline const QString English_Language = QStringLiteral("English");

// A language's file is its name with this extension.
inline const QString Language_File_Extension = QStringLiteral(".lng");

// The text of a language file's bytes. A byte-order mark selects UTF-8 or UTF-16 (either byte
// order) and is dropped; without one the bytes are read as Windows-1252, the code page in which
// these files are written.
QString Decode_Language_Bytes(const QByteArray& bytes);

// One line of a language file. True when it is an entry line that sets a text: number receives
// the entry (0 to 6299), text the new text. False for lines that leave the table as it is.
bool Read_Language_Line(const QString& line, int& number, QString& text);

// Applies every entry line of the file to table, in order, so the last line of a number wins.
// The file is read by the file-access rules (Read_Program_File); false when it is missing or
// refused, and the table is then left as it was.
bool Load_Language_File(const QString& path, Text_Table& table);

// Fills texts with the English defaults overlaid by the file of the language name in folder and
// returns name. When that file is missing or cannot be read, or the name is not a plain file name,
// "English.lng" is used if present and the result is "English".
QString Load_Language(Text_Table& texts, const QString& folder, const QString& name);
