#pragma once
// The one way the program reads and writes its XML files.
//
// Reading keeps the declaration and comments as nodes, so "the first node of the document" is
// what the file really starts with; whitespace between elements is dropped, a whitespace-only
// text that is an element's only content is kept. No external entity is ever expanded.
// Writing puts no declaration, indents for people, keeps attributes in the order added, and
// goes through the atomic-save helper.

#include "common/Atomic_Save.h"

#include <QString>
#include <pugixml.hpp>

enum class Xml_Load_Result { Loaded, Missing, Malformed };

// Loads path into doc. Missing when no such file exists, Malformed when it exists but cannot be
// read or parsed (doc is then empty); error receives a short reason for messages.
Xml_Load_Result Xml_Load(const QString& path, pugi::xml_document& doc, QString* error = nullptr);

// Parses text held in memory, with the same options as Xml_Load.
bool Xml_Parse(const QByteArray& text, pugi::xml_document& doc, QString* error = nullptr);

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
              File_Access access = File_Access::Default);

inline QString Xml_String(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}
inline std::string Xml_Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}
