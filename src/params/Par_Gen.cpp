/*
 * Reads and writes the parameter file by walking Par_Gen_Table row by row. Each row gives its
 * element name, fallback and default, and the text passes through Start_Text, Take_Stored_Text and
 * Stored_Text. Reading, defaults and writing all follow the table's order, so a field can depend
 * on the fields before it. The fixed item lists are function-local statics, built on first use and
 * returned by reference.
 */
#include "params/Par_Gen.h"

#include "common/Identity.h"
#include "common/Xml_Doc.h"
#include "params/Par_Gen_Format.h"

namespace {

// Reading: each element looked up by exact name among the root's children, in the file's order
// (a list's items may follow from a field read before it); a missing or unreadable element gives
// the field its fallback.
Par_Gen_Fields Read_Fields(pugi::xml_node root)
{
    Par_Gen_Fields f;
    for (const Par_Gen_Field& field : Par_Gen_Table()) {
        QString text;
        if (!Xml_Child_Text(root, Element_Name(field).constData(), text))
            text = Start_Text(field, field.Fallback, f);
        // A fallback goes through the same conversion as a text read from the file.
        Take_Stored_Text(field, text, f);
    }
    return f;
}

void Build_Document(const Par_Gen_Fields& f, pugi::xml_document& doc)
{
    // Reset so a reused document starts empty.
    doc.reset();
    pugi::xml_node root = doc.append_child(Par_Gen_Element::Root);
    // Appended to the document after the root, so the comment follows the root element.
    doc.append_child(pugi::node_comment).set_value(Xml_Utf8(Project_File_Comment).c_str());
    for (const Par_Gen_Field& field : Par_Gen_Table())
        Xml_Add_Text_Element(root, Element_Name(field).constData(), Stored_Text(field, f));
}

} // namespace

const QStringList& Network_Type_Items()
{
    static const QStringList items = {QStringLiteral("Private"), QStringLiteral("Public")};
    return items;
}

const QStringList& Transmission_Type_Items()
{
    static const QStringList items = {QStringLiteral("Unconfirmed"), QStringLiteral("Confirmed")};
    return items;
}

bool Is_Confirmed_Transmission(const QString& transmission_type)
{
    // Index 1 is "Confirmed"; the comparison is exact, so any other spelling or case means
    // unconfirmed.
    return transmission_type == Transmission_Type_Items()[1];
}

bool Is_Public_Network(const QString& network_type)
{
    // " public " and "PUBLIC" both match, once trimmed and upper-cased.
    return Upper_Text(Trim_Text(network_type)) == Upper_Text(Network_Type_Items()[1]);
}

const QStringList& Activation_Method_Items()
{
    static const QStringList items = {QStringLiteral("Activation by Personalization [ABP]"),
                                      QStringLiteral("Over-the-Air Activation [OTAA]")};
    return items;
}

const QStringList& FPort_Items()
{
    static const QStringList items = {QStringLiteral("Fixed"), QStringLiteral("Variable")};
    return items;
}

const QStringList& Frequency_SubBand_Items()
{
    static const QStringList items = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("7"), QStringLiteral("8")};
    return items;
}

const QStringList& Serial_Items()
{
    static const QStringList items = {QStringLiteral("RS232"), QStringLiteral("RS485")};
    return items;
}

const QStringList& Baudrate_Items()
{
    static const QStringList items = {QStringLiteral("1200"),  QStringLiteral("2400"),
                                      QStringLiteral("4800"),  QStringLiteral("9600"),
                                      QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return items;
}

const QStringList& Parity_Items()
{
    static const QStringList items = {QStringLiteral("NONE"), QStringLiteral("ODD"),
                                      QStringLiteral("EVEN")};
    return items;
}

const QStringList& StopBits_Items()
{
    static const QStringList items = {QStringLiteral("1 Stop Bits"), QStringLiteral("2 Stop Bits")};
    return items;
}

Par_Gen_Fields Default_Par_Gen_Fields()
{
    Par_Gen_Fields f;
    for (const Par_Gen_Field& field : Par_Gen_Table())
        Take_Stored_Text(field, Start_Text(field, field.Default, f), f);
    return f;
}

Par_Gen_Read Read_Par_Gen(const QString& path)
{
    pugi::xml_document doc;
    File_Problem problem;
    // Files larger than Max_Par_Gen_File_Size are refused and reach the Unreadable result with
    // their problem.
    switch (Xml_Load_Rooted(path, doc, &problem, nullptr, Max_Par_Gen_File_Size)) {
    case Xml_Load_Result::Loaded:
        return {Read_Fields(Xml_First_Node(doc)), Par_Gen_Source::File, {}};
    case Xml_Load_Result::Missing:
        return {Default_Par_Gen_Fields(), Par_Gen_Source::Missing, {}};
    case Xml_Load_Result::Malformed:
        // A malformed file falls through to the defaults, tagged Unreadable, so the caller can
        // tell it apart from a missing file.
        break;
    }
    return {Default_Par_Gen_Fields(), Par_Gen_Source::Unreadable, problem};
}

Par_Gen_Fields Read_Par_Gen_Fields(const pugi::xml_node& root)
{
    return Read_Fields(root);
}

QByteArray Par_Gen_Bytes(const Par_Gen_Fields& fields)
{
    pugi::xml_document doc;
    Build_Document(fields, doc);
    return Xml_To_Bytes(doc);
}

bool Write_Par_Gen(const QString& path, const Par_Gen_Fields& fields, QString* error)
{
    // Checked before anything is built, so a refused folder is never written to.
    if (!Check_Own_Folder(path, error))
        return false;
    pugi::xml_document doc;
    Build_Document(fields, doc);
    // Written readable by the owner alone, because the file holds the LoRaWAN keys.
    return Xml_Save(doc, path, error, File_Mode::Owner_Only);
}
