#include "common/Xml_Doc.h"

#include <QFile>
#include <QFileInfo>
#include <sstream>

namespace {

constexpr unsigned Parse_Options = pugi::parse_default | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_ws_pcdata_single;

} // namespace

bool Xml_Parse(const QByteArray& text, pugi::xml_document& doc, QString* error)
{
    doc.reset();
    const pugi::xml_parse_result result =
        doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), Parse_Options);
    if (!result) {
        doc.reset();
        if (error)
            *error = QStringLiteral("%1 (offset %2)")
                         .arg(QString::fromUtf8(result.description()))
                         .arg(result.offset);
        return false;
    }
    return true;
}

Xml_Load_Result Xml_Load(const QString& path, pugi::xml_document& doc, QString* error)
{
    doc.reset();
    const QFileInfo info(path);
    if (!info.exists())
        return Xml_Load_Result::Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = info.isDir() ? QStringLiteral("is a folder") : file.errorString();
        return Xml_Load_Result::Malformed;
    }
    return Xml_Parse(file.readAll(), doc, error) ? Xml_Load_Result::Loaded
                                                 : Xml_Load_Result::Malformed;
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

bool Xml_Save(const pugi::xml_document& doc, const QString& path, QString* error,
              File_Access access)
{
    return Atomic_Save(path, Xml_To_Bytes(doc), error, access);
}
