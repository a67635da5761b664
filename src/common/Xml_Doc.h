#pragma once
// The one way the program reads and writes its XML files.
//
// Reading takes the file through the file-access rules (regular files of sane size only) and
// accepts only documents that are well-formed XML 1.0: a second root, text after the root, an
// undefined entity, a repeated attribute, a character XML forbids or bytes invalid in the
// document's encoding make it unreadable, and so does a document type declaration, so no entity
// is ever declared, let alone expanded from outside. The tree keeps the declaration and comments
// as nodes, so "the first node of the document" is what the file really starts with; whitespace
// between elements is dropped, a whitespace-only text that is an element's only content is kept,
// attributes keep their order.
// Writing puts no declaration, indents for people, keeps attributes in the order added, and
// goes through the atomic-save helper.

#include "common/Atomic_Save.h"
#include "common/File_Access.h"

#include <QString>
#include <pugixml.hpp>

enum class Xml_Load_Result { Loaded, Missing, Malformed };

// Loads path into doc. Missing when no such file exists, Malformed when the file is refused (among
// others a file larger than limit, the bound of its kind), cannot be read or is not well-formed
// (doc is then empty); problem then receives the path and reason. read, when given, receives the
// file's content as read, once it could be read.
Xml_Load_Result Xml_Load(const QString& path, pugi::xml_document& doc,
                         File_Problem* problem = nullptr, QByteArray* read = nullptr,
                         int limit = Max_File_Size);

// Loads a project file: as Xml_Load, and Malformed too, with reason File_Text::No_Root, when
// the document's first node is not an element (a declaration or a comment ahead of the root).
Xml_Load_Result Xml_Load_Rooted(const QString& path, pugi::xml_document& doc,
                                File_Problem* problem = nullptr, QByteArray* bytes = nullptr,
                                int limit = Max_File_Size);

// Parses text held in memory by the same rules as Xml_Load. False, with the parser's words and
// the place in reason, when it is not a well-formed document.
bool Xml_Parse(const QByteArray& text, pugi::xml_document& doc, Fault* reason = nullptr);

// The document's first top-level node, whatever it is (the files' root by convention).
pugi::xml_node Xml_First_Node(const pugi::xml_document& doc);

// Text of parent's first child element called name. False when that element is missing or holds
// anything but plain text; an element without content gives an empty text and true.
bool Xml_Child_Text(const pugi::xml_node& parent, const char* name, QString& text);

// Same, with the fallback returned on failure.
QString Xml_Child_Text_Or(const pugi::xml_node& parent, const char* name, const QString& fallback);

// Appends <name>text</name> to parent and returns it.
pugi::xml_node Xml_Add_Text_Element(pugi::xml_node parent, const char* name, const QString& text);

// The document as the program writes it: UTF-8, no declaration, indented. Every character of
// element texts and attribute values reads back as it was, carriage returns included.
QByteArray Xml_To_Bytes(const pugi::xml_document& doc);

// Writes the document to path through the atomic-save helper.
bool Xml_Save(const pugi::xml_document& doc, const QString& path, QString* error = nullptr,
              File_Mode mode = File_Mode::Default);

inline QString Xml_String(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}
// The UTF-8 of text for a value written into a document, without the characters XML cannot
// hold at all (control characters other than tab, line feed and carriage return, U+FFFE and
// U+FFFF): every document the program writes reads back.
std::string Xml_Utf8(const QString& text);
