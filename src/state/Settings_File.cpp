#include "state/Settings_File.h"

#include "common/Xml_Doc.h"

namespace {

// The text of root -> group -> name, or fallback when any step is missing.
QString Nested_Text(const pugi::xml_node& root, const char* group, const char* name,
                    const QString& fallback)
{
    if (root.type() != pugi::node_element)
        return fallback;
    return Xml_Child_Text_Or(root.child(group), name, fallback);
}

bool Flag(const pugi::xml_node& group, const char* name)
{
    QString text;
    return Xml_Child_Text(group, name, text) && text == QStringLiteral("1");
}

} // namespace

Program_Settings Read_Settings(const QString& path)
{
    Program_Settings s;
    pugi::xml_document doc;
    if (Xml_Load(path, doc) != Xml_Load_Result::Loaded)
        return s;
    const pugi::xml_node root = Xml_First_Node(doc);
    s.Conf_Name = Nested_Text(root, "lastproj", "projectname", s.Conf_Name);
    s.Device_IP_Address = Nested_Text(root, "lastipadd", "ipaddress", s.Device_IP_Address);
    s.Language_Name = Nested_Text(root, "lastlang", "language", s.Language_Name);
    const pugi::xml_node flags =
        root.type() == pugi::node_element ? root.child("lastinternet") : pugi::xml_node();
    s.Enable_Internet = Flag(flags, "enable_internet");
    s.Enable_Update = Flag(flags, "enable_update");
    s.Enable_Jump_Field_Tables = Flag(flags, "enable_jump_field_tables");
    s.Enable_Auto_Size = Flag(flags, "Double_Click_Auto_Size");
    return s;
}

bool Write_Settings(const QString& path, const Program_Settings& s, QString* error)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    Xml_Add_Text_Element(root.append_child("lastproj"), "projectname", s.Conf_Name);
    Xml_Add_Text_Element(root.append_child("lastipadd"), "ipaddress", s.Device_IP_Address);
    Xml_Add_Text_Element(root.append_child("lastlang"), "language", s.Language_Name);
    pugi::xml_node flags = root.append_child("lastinternet");
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    Xml_Add_Text_Element(flags, "enable_internet", flag(s.Enable_Internet));
    Xml_Add_Text_Element(flags, "enable_update", flag(s.Enable_Update));
    Xml_Add_Text_Element(flags, "enable_jump_field_tables", flag(s.Enable_Jump_Field_Tables));
    Xml_Add_Text_Element(flags, "Double_Click_Auto_Size", flag(s.Enable_Auto_Size));
    return Xml_Save(doc, path, error);
}
