#include "common/Xml_Doc.h"

#include "common/File_Texts.h"
#include "common/Os_File.h"

#include <algorithm>
#include <cerrno>
#include <expat.h>
#include <memory>
#include <sstream>

namespace {

constexpr unsigned Parse_Options = pugi::parse_default | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_ws_pcdata_single;

// The strict parser reads the text in pieces of this size.
constexpr qsizetype Check_Piece = 1 << 20;

struct Strict_Check {
    XML_Parser Parser = nullptr;
    bool Has_Doctype = false;
};

// A document type declaration could declare entities and default attributes that the tree
// would not see as the strict parser does; the program's files never have one.
void XMLCALL Refuse_Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto* check = static_cast<Strict_Check*>(data);
    check->Has_Doctype = true;
    XML_StopParser(check->Parser, XML_FALSE);
}

// True when text is a well-formed XML document without a document type declaration; otherwise
// false with what is wrong and where.
bool Is_Well_Formed(const QByteArray& text, Fault& reason)
{
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) {
        reason = Fault().Add_Words(Os::Error_Text(ENOMEM));
        return false;
    }
    Strict_Check check{parser.get()};
    XML_SetUserData(parser.get(), &check);
    XML_SetStartDoctypeDeclHandler(parser.get(), Refuse_Doctype);
    qsizetype at = 0;
    for (;;) {
        const qsizetype piece = std::min(text.size() - at, Check_Piece);
        const bool last = at + piece == text.size();
        if (XML_Parse(parser.get(), text.constData() + at, int(piece), last) != XML_STATUS_OK)
            break;
        if (last)
            return true;
        at += piece;
    }
    // The parser's own words name what it found, then the place.
    reason =
        check.Has_Doctype
            ? Fault(File_Text::Doctype_Refused)
            : Fault().Add_Words(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser.get()))));
    reason.Add_Text(File_Text::At_Line_Column, {int(XML_GetCurrentLineNumber(parser.get())),
                                                int(XML_GetCurrentColumnNumber(parser.get()) + 1)});
    return false;
}

} // namespace

bool Xml_Parse(const QByteArray& text, pugi::xml_document& doc, Fault* reason)
{
    doc.reset();
    Fault found;
    if (!Is_Well_Formed(text, found)) {
        if (reason)
            *reason = found;
        return false;
    }
    const pugi::xml_parse_result result =
        doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), Parse_Options);
    if (!result) {
        doc.reset();
        if (reason)
            *reason = Fault()
                          .Add_Words(QString::fromUtf8(result.description()))
                          .Add_Text(File_Text::At_Offset, {int(result.offset)});
        return false;
    }
    return true;
}

Xml_Load_Result Xml_Load(const QString& path, pugi::xml_document& doc, File_Problem* problem,
                         QByteArray* read, int limit)
{
    doc.reset();
    QByteArray bytes;
    switch (Read_Program_File(path, bytes, problem, limit)) {
    case File_Read::Missing:
        return Xml_Load_Result::Missing;
    case File_Read::Refused:
        return Xml_Load_Result::Malformed;
    case File_Read::Read:
        break;
    }
    if (read)
        *read = bytes;
    Fault reason;
    if (Xml_Parse(bytes, doc, &reason))
        return Xml_Load_Result::Loaded;
    if (problem) {
        *problem = {path, 0, QString()};
        problem->Reason_Parts = reason;
    }
    return Xml_Load_Result::Malformed;
}

Xml_Load_Result Xml_Load_Rooted(const QString& path, pugi::xml_document& doc, File_Problem* problem,
                                QByteArray* bytes, int limit)
{
    const Xml_Load_Result loaded = Xml_Load(path, doc, problem, bytes, limit);
    if (loaded != Xml_Load_Result::Loaded || Xml_First_Node(doc).type() == pugi::node_element)
        return loaded;
    doc.reset();
    if (problem)
        *problem = {path, File_Text::No_Root, QString()};
    return Xml_Load_Result::Malformed;
}

pugi::xml_node Xml_First_Node(const pugi::xml_document& doc)
{
    return doc.first_child();
}

bool Xml_Child_Text(const pugi::xml_node& parent, const char* name, QString& text)
{
    if (parent.type() != pugi::node_element)
        return false;
    const pugi::xml_node element = parent.child(name);
    if (!element)
        return false;
    QString result;
    for (const pugi::xml_node& part : element.children()) {
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
            result += Xml_String(part.value());
        else if (part.type() != pugi::node_comment)
            return false;
    }
    text = result;
    return true;
}

QString Xml_Child_Text_Or(const pugi::xml_node& parent, const char* name, const QString& fallback)
{
    QString text;
    return Xml_Child_Text(parent, name, text) ? text : fallback;
}

pugi::xml_node Xml_Add_Text_Element(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node element = parent.append_child(name);
    if (!text.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(Xml_Utf8(text).c_str());
    return element;
}

std::string Xml_Utf8(const QString& text)
{
    QString kept = text;
    kept.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return kept.toUtf8().toStdString();
}

QByteArray Xml_To_Bytes(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string text = out.str();
    // Attribute values come out with their line ends and tabs as references, element texts with
    // them as they are; a reader turns a carriage return as it is into a line feed. The writer
    // puts no carriage return of its own into the layout, so every one left comes from a text.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()))
        .replace('\r', QByteArrayLiteral("&#13;"));
}

bool Xml_Save(const pugi::xml_document& doc, const QString& path, QString* error, File_Mode mode)
{
    return Atomic_Save(path, Xml_To_Bytes(doc), error, mode);
}
