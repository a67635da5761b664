/*
 * Reads and writes the settings file with pugixml. Read_Settings starts from defaults and replaces
 * each value it finds at root, group and element. Write_Settings builds the whole document anew
 * from the struct. Both use the Settings_Element names, so a name changed there changes reading
 * and writing alike. Flags are the texts "1" and "0".
 */
#include "state/Settings_File.h"

#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "state/Settings_Format.h"

namespace {

// The text of root -> group -> name, or fallback when any step is missing.
QString Nested_Text(const pugi::xml_node& root, const char* group, const char* name,
                    const QString& fallback)
{
    // When the first node is no element, every value keeps its fallback.
    if (root.type() != pugi::node_element)
        return fallback;
    return Xml_Child_Text_Or(root.child(group), name, fallback);
}

bool Flag(const pugi::xml_node& group, const char* name)
{
    QString text;
    // Only the exact text "1" turns a flag on: "true", "0" or a missing element all read as off.
    return Xml_Child_Text(group, name, text) && text == QLatin1String(Settings_Flag_On);
}

QString Flag_Text(bool on)
{
    return QString::fromLatin1(on ? Settings_Flag_On : Settings_Flag_Off);
}

// A window size: both sides whole numbers from 1 to the largest side; otherwise none.
QSize Window_Size(const pugi::xml_node& root, const char* group)
{
    using namespace Settings_Element;
    const auto side = [&](const char* name) {
        const int n = Text_To_Int(Nested_Text(root, group, name, QString()), 0);
        // Each side is the number read, or 0 when it is outside 1 to 16384.
        return n >= 1 && n <= Settings_Largest_Window_Side ? n : 0;
    };
    const QSize size(side(Rules_Window_Width), side(Rules_Window_Height));
    // A bad side empties the size: width 800 with height 20000 gives QSize(800, 0), which is
    // empty, so no size is kept.
    return size.isEmpty() ? QSize() : size;
}

} // namespace

Program_Settings Read_Settings(const QString& path)
{
    using namespace Settings_Element;
    Program_Settings s;
    pugi::xml_document doc;
    // Any result other than Loaded returns all defaults.
    if (Xml_Load(path, doc, nullptr, nullptr, Max_Settings_File_Size) != Xml_Load_Result::Loaded)
        return s;
    const pugi::xml_node root = Xml_First_Node(doc);
    s.Conf_Name = Nested_Text(root, Project_Group, Project_Name, s.Conf_Name);
    s.Device_IP_Address = Nested_Text(root, Address_Group, Address, s.Device_IP_Address);
    s.Language_Name = Nested_Text(root, Language_Group, Language, s.Language_Name);
    // Without an element root, pugixml's empty node is used, whose lookups find no children.
    const pugi::xml_node flags =
        root.type() == pugi::node_element ? root.child(Flags_Group) : pugi::xml_node();
    s.Enable_Internet = Flag(flags, Enable_Internet);
    s.Enable_Update = Flag(flags, Enable_Update);
    s.Enable_Jump_Field_Tables = Flag(flags, Enable_Jump_Field_Tables);
    s.Enable_Auto_Size = Flag(flags, Enable_Auto_Size);
    s.Rules_Window_Size = Window_Size(root, Rules_Window_Group);
    return s;
}

bool Write_Settings(const QString& path, const Program_Settings& s, QString* error)
{
    using namespace Settings_Element;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Root);
    Xml_Add_Text_Element(root.append_child(Project_Group), Project_Name, s.Conf_Name);
    Xml_Add_Text_Element(root.append_child(Address_Group), Address, s.Device_IP_Address);
    Xml_Add_Text_Element(root.append_child(Language_Group), Language, s.Language_Name);
    pugi::xml_node flags = root.append_child(Flags_Group);
    Xml_Add_Text_Element(flags, Enable_Internet, Flag_Text(s.Enable_Internet));
    Xml_Add_Text_Element(flags, Enable_Update, Flag_Text(s.Enable_Update));
    Xml_Add_Text_Element(flags, Enable_Jump_Field_Tables, Flag_Text(s.Enable_Jump_Field_Tables));
    Xml_Add_Text_Element(flags, Enable_Auto_Size, Flag_Text(s.Enable_Auto_Size));
    // A size that was never set writes no group, so reading the file back gives an empty size
    // again.
    if (!s.Rules_Window_Size.isEmpty()) {
        pugi::xml_node size = root.append_child(Rules_Window_Group);
        Xml_Add_Text_Element(size, Rules_Window_Width,
                             QString::number(s.Rules_Window_Size.width()));
        Xml_Add_Text_Element(size, Rules_Window_Height,
                             QString::number(s.Rules_Window_Size.height()));
    }
    // The error text comes from Xml_Save.
    return Xml_Save(doc, path, error);
}
