/*
 * Writes the editor's two rule tables to the rules file and reads them back. Saving builds a new
 * document with the root, a project comment after it, and one list per table, with each table row
 * written as a row element. Loading walks the same attribute arrays and fills each column from its
 * attribute or from the missing value. Load_Rules_File deals with the file's load result and
 * Load_Rules_Root with the document. The Load_Editor_Rules overloads reset both tables to the port
 * mode's row count first, because loading only writes the rows it fills.
 */
#include "rules/Rules_File.h"

#include "common/Identity.h"
#include "common/Xml_Doc.h"
#include "rules/Rules_Format.h"

namespace {

// An attribute name paired with the cell text that Load_List writes when a rule lacks that
// attribute.
struct Attribute {
    const char* Name;
    const char* Missing_Value;
};

// The attributes of a row, in file order, with the value the editor takes where one is missing;
// entry k belongs to table column k + 1.
namespace Column = Rules_Attribute;
// Nine entries, so the uplink table's columns 1 to 9 follow this order for both saving and
// loading.
constexpr Attribute Uplink_Attributes[] = {
    {Column::Enable, Rules_Ticked},
    {Column::Start_Byte, ""},
    {Column::Num_Byte, ""},
    {Column::On_Change, Rules_Not_Ticked},
    {Column::On_CMD, Rules_Not_Ticked},
    {Column::On_Timer, Rules_Not_Ticked},
    {Column::Time, ""},
    {Column::FPort, ""},
    {Column::Mnemonic, ""},
};
// Five entries, so downlink columns 1 to 5 are Enable, Start Byte, Num Byte, FPort and Mnemonic.
constexpr Attribute Downlink_Attributes[] = {
    {Column::Enable, Rules_Ticked}, {Column::Start_Byte, ""},
    {Column::Num_Byte, ""},         {Column::FPort, ""},
    {Column::Mnemonic, ""},
};

// Every attribute is written on each row, even for an empty cell. A reload therefore finds none
// missing, and an empty Enable reads back empty rather than as Y.
template <size_t N>
void Save_List(pugi::xml_node root, const char* name, const Rules_Table& table,
               const Attribute (&attributes)[N])
{
    pugi::xml_node list = root.append_child(name);
    const int rule_rows = table.Rule_Rows();
    for (int r = 1; r <= rule_rows; ++r) {
        pugi::xml_node row = list.append_child(Rules_Element::Row);
        for (size_t k = 0; k < N; ++k)
            row.append_attribute(attributes[k].Name)
                .set_value(Xml_Utf8(table.Cell(r, int(k) + 1)).c_str());
    }
}

// Loads the child elements of list into table; returns how many did not fit, and in loaded how
// many did.
template <size_t N>
int Load_List(const pugi::xml_node& list, Rules_Table& table, const Attribute (&attributes)[N],
              int& loaded)
{
    // Rules fill the table from row 1 on; row stays one ahead of the last rule placed, which is
    // why loaded is row - 1.
    int row = 1;
    int left_out = 0;
    for (const pugi::xml_node& rule : list.children()) {
        if (!Is_Rule_Node(rule))
            continue;
        // Rows 1 to Row_Count() - 1 take rules. With Row_Count() 257, a list of 300 rules loads
        // 256 and counts 44 as left out. The loop keeps going so that every extra rule is counted.
        if (row >= table.Row_Count()) {
            ++left_out;
            continue;
        }
        for (size_t k = 0; k < N; ++k) {
            const pugi::xml_attribute value = rule.attribute(attributes[k].Name);
            // A present but empty attribute keeps its empty text; only an absent one takes
            // Missing_Value.
            table.Set_Cell(row, int(k) + 1,
                           value ? Xml_String(value.value())
                                 : QString::fromLatin1(attributes[k].Missing_Value));
        }
        ++row;
    }
    loaded = row - 1;
    return left_out;
}

} // namespace

bool Save_Rules_File(const QString& path, const Rules_Table& uplink, const Rules_Table& downlink,
                     QString* error)
{
    // The folder is checked before anything is built, so a refused folder returns false with
    // nothing written.
    if (!Check_Own_Folder(path, error))
        return false;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Rules_Element::Root);
    // The comment is appended to the document itself, after the root element, not inside it.
    doc.append_child(pugi::node_comment).set_value(Xml_Utf8(Project_File_Comment).c_str());
    Save_List(root, Rules_Element::Uplink_List, uplink, Uplink_Attributes);
    Save_List(root, Rules_Element::Downlink_List, downlink, Downlink_Attributes);
    return Xml_Save(doc, path, error);
}

namespace {

Rules_Load_Report Load_Rules_Root(const pugi::xml_node& root, const QString& path,
                                  Rules_Table& uplink, Rules_Table& downlink)
{
    Rules_Load_Report report;
    // A null root loads nothing and stays Missing, as an absent file does.
    if (!root)
        return report;
    // Unreadable is set before the uplink test so that the early return carries it; Loaded is set
    // only once the list is found.
    report.Result = Rules_Load_Report::Outcome::Unreadable;
    const pugi::xml_node uplink_list = root.child(Rules_Element::Uplink_List);
    if (!uplink_list) {
        report.Problem = {path, Missing_List_Text(Rules_Element::Uplink_List), QString()};
        return report;
    }
    report.Result = Rules_Load_Report::Outcome::Loaded;
    // A missing downlink list gives a null node with no children, so it loads zero rules without a
    // problem. Both lists' overflows add up in Not_Loaded.
    report.Not_Loaded = Load_List(uplink_list, uplink, Uplink_Attributes, report.Uplink_Rules) +
                        Load_List(root.child(Rules_Element::Downlink_List), downlink,
                                  Downlink_Attributes, report.Downlink_Rules);
    return report;
}

} // namespace

Rules_Load_Report Load_Rules_File(const QString& path, Rules_Table& uplink, Rules_Table& downlink)
{
    Rules_Load_Report report;
    pugi::xml_document doc;
    const Xml_Load_Result loaded =
        Xml_Load_Rooted(path, doc, &report.Problem, nullptr, Max_Rules_File_Size);
    // A missing file returns the default report: Missing, with nothing loaded and the tables
    // untouched.
    if (loaded == Xml_Load_Result::Missing)
        return report;
    if (loaded == Xml_Load_Result::Malformed) {
        report.Result = Rules_Load_Report::Outcome::Unreadable;
        return report;
    }
    return Load_Rules_Root(Xml_First_Node(doc), path, uplink, downlink);
}

Rules_Load_Report Load_Editor_Rules(const QString& path, bool fport_fixed, Rules_Table& uplink,
                                    Rules_Table& downlink)
{
    // The reset clears rows from an earlier load that the new rules would not overwrite, and sets
    // the room Load_List measures through Row_Count.
    const int rows = Rules_Table_Rows(fport_fixed);
    uplink.Reset(rows);
    downlink.Reset(rows);
    return Load_Rules_File(path, uplink, downlink);
}

Rules_Load_Report Load_Editor_Rules(const pugi::xml_node& root, const QString& path,
                                    bool fport_fixed, Rules_Table& uplink, Rules_Table& downlink)
{
    const int rows = Rules_Table_Rows(fport_fixed);
    uplink.Reset(rows);
    downlink.Reset(rows);
    return Load_Rules_Root(root, path, uplink, downlink);
}
