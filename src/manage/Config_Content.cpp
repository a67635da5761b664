/*
 * Reads a configuration folder into a Configuration_Content and turns its parameter fields into
 * rows that can be displayed. Read_Files checks the folder, then reads the parameter file, its
 * limits, the rules and the commissioning sheet, and stops at the first file that cannot be read.
 * Read_Configuration then builds the images, recording a failed build in Images_Fault instead of
 * returning it. Check_Configuration_Files runs only Read_Files, into content that is thrown away.
 * Parameter_Rows groups the field table by window row and formats each value; Shown_Value later
 * masks keys in these rows.
 */
#include "manage/Config_Content.h"

#include "manage/Content_Texts.h"
#include "params/Par_Gen_Help.h"
#include "params/Par_Gen_Limits.h"
#include "params/Par_Gen_Texts.h"
#include "rules/Rules_File.h"
#include "rules/Rules_Texts.h"
#include "state/Project_Files.h"

#include <QFileInfo>

#include <algorithm>

namespace {

std::optional<Fault> Read_Files(const QString& folder, Configuration_Content& content)
{
    const QFileInfo info(folder);
    // A symbolic link is refused even when it points to a folder, so only a real directory is
    // read.
    if (!info.isDir() || info.isSymLink())
        return File_Fault({folder, Content_Text::No_Configuration_Folder, {}});
    const Project_Files files = Project_Files_Of(folder);
    const Par_Gen_Read read = Read_Par_Gen(files.Par_Gen);
    // Only an unreadable parameter file stops the read; any other source is kept in
    // Parameters_Source together with the fields read.
    if (read.Source == Par_Gen_Source::Unreadable)
        return File_Fault(read.Problem);
    content.Parameters = read.Fields;
    content.Parameters_Source = read.Source;

    // The rules as the editor shows them and the device gets them.
    Par_Gen_Limits limits;
    // The limits come from the same parameter file and are read before the rules, because their
    // FPort_Fixed decides how Load_Editor_Rules loads the rules.
    Read_Par_Gen_Limits(files.Par_Gen, limits);
    content.FPort_Fixed = limits.FPort_Fixed;
    const Rules_Load_Report report =
        Load_Editor_Rules(files.Set_Access, limits.FPort_Fixed, content.Uplink, content.Downlink);
    if (report.Result == Rules_Load_Report::Outcome::Unreadable)
        return File_Fault(report.Problem);
    content.Uplink_Rules = report.Uplink_Rules;
    content.Downlink_Rules = report.Downlink_Rules;
    // The sheet is read last and its result is the function's result, so on a sheet fault the
    // parameters and rules are already in content.
    return Read_Commissioning(folder, content.Sheet);
}

QString Yes_No(bool ticked, const Text_Table& texts)
{
    return texts.Text(ticked ? Content_Text::Yes : Content_Text::No);
}

// An address in dots. Octets that hold a dot themselves (a hand-edited file) are quoted, so that
// the address reads as the four texts it is made of.
QString Dotted_Address(const QStringList& parts)
{
    // If any octet holds a dot, every octet is quoted: "192","168","1.5","0" gives
    // "192"."168"."1.5"."0", while plain octets give 192.168.1.5.
    const bool dotted = std::any_of(parts.begin(), parts.end(),
                                    [](const QString& part) { return part.contains(u'.'); });
    QStringList shown = parts;
    if (dotted)
        for (QString& part : shown)
            part = u'"' + part + u'"';
    return shown.join(u'.');
}

// The key field whose text the record keeps where the field's row says.
std::optional<Key_Kind> Key_Kind_Of(const Par_Gen_Field& field, const Par_Gen_Fields& fields)
{
    // Matches by address: Key_Text yields a reference to the member for that kind, and the field
    // whose Text member is that same object is that key; any other field gives nullopt.
    for (const Key_Kind kind :
         {Key_Kind::JoinEUI, Key_Kind::Device_Address, Key_Kind::Network_Session_Key,
          Key_Kind::Application_Session_Key, Key_Kind::Application_Key})
        if (&Key_Text(fields, kind) == &(fields.*field.Text))
            return kind;
    return std::nullopt;
}

// The value of a field as the row shows it: list items with their tabs as blanks, positions as
// their items, check boxes Yes or No, texts as they are.
QString Shown_Field(const Par_Gen_Field& field, const Par_Gen_Fields& f, const Text_Table& texts)
{
    switch (field.Kind) {
    case Par_Gen_Kind::Item:
        // The text is copied first because replace works in place and f is const.
        return QString(f.*field.Text).replace(u'\t', u' ');
    case Par_Gen_Kind::Position:
        // QList::value gives an empty text for a position outside the item list instead of
        // failing.
        return Field_Items(field, f).value(f.*field.Position);
    case Par_Gen_Kind::Flag:
        return Yes_No(f.*field.Flag, texts);
    case Par_Gen_Kind::Text:
    case Par_Gen_Kind::Hex:
    case Par_Gen_Kind::Octet:
        break;
    }
    // Text, Hex and Octet fields, and any kind the switch does not return for, show their stored
    // text unchanged.
    return Stored_Text(field, f);
}

} // namespace

std::optional<Fault> Read_Configuration(const QString& folder, Configuration_Content& content)
{
    if (auto fault = Read_Files(folder, content))
        return fault;
    const Project_Files files = Project_Files_Of(folder);
    File_Problem problem;
    // Cleared before the build so that a fault left by an earlier read into the same content does
    // not linger.
    content.Images_Fault.reset();
    // A failed build is recorded but still returns nullopt, so the parameters and rules read can
    // be shown.
    if (!Build_Bin_Images(files, content.Images, &problem))
        content.Images_Fault = File_Fault(problem);
    return std::nullopt;
}

std::optional<Fault> Check_Configuration_Files(const QString& folder)
{
    Configuration_Content content;
    return Read_Files(folder, content);
}

// Ethernet, and any value outside the enumeration, falls through to the Ethernet title.
int Field_Group_Title(Field_Group group)
{
    switch (group) {
    case Par_Gen_Group::LoRaWAN:
        return Par_Gen_Text::LoRa_Title;
    case Par_Gen_Group::Modbus_Slave:
        return Par_Gen_Text::Modbus_Slave_Title;
    case Par_Gen_Group::Ethernet:
        break;
    }
    return Par_Gen_Text::Ethernet_Title;
}

QList<Field_Row> Parameter_Rows(const Par_Gen_Fields& f, const Text_Table& texts)
{
    // The fields of each window row, in the file's order (an address's four octets share one).
    QList<QList<const Par_Gen_Field*>> by_row;
    // Row numbers may leave gaps: resize creates empty lists for rows that no field names, and the
    // loop below skips them. Within a row, fields keep the table's order.
    for (const Par_Gen_Field& field : Par_Gen_Table()) {
        if (field.Row >= by_row.size())
            by_row.resize(field.Row + 1);
        by_row[field.Row].append(&field);
    }
    // A hexadecimal field, with the bytes the device image takes from it when it carries it.
    const QList<Key_Kind> in_image = Keys_In_Image(f);
    QList<Field_Row> rows;
    for (const QList<const Par_Gen_Field*>& fields : by_row) {
        if (fields.isEmpty())
            continue;
        const Par_Gen_Field& first = *fields.first();
        // Group, caption and key flag come from the row's first field only.
        Field_Row row{first.Group, texts.Text(first.Caption), {}, first.Key};
        for (const Par_Gen_Field* field : fields)
            row.Parts.append(Stored_Text(*field, f));
        // Only octet rows keep one part per field; every other row's Parts is replaced by its
        // shown value, so Same_Stored compares a flag as Yes or No.
        if (first.Kind == Par_Gen_Kind::Octet) {
            row.Value = Dotted_Address(row.Parts);
        } else {
            row.Value = Shown_Field(first, f, texts);
            row.Parts = QStringList{row.Value};
        }
        // Device bytes are filled only for a hexadecimal field that is one of the five keys and is
        // in the image list computed once above.
        if (first.Kind == Par_Gen_Kind::Hex)
            if (const std::optional<Key_Kind> kind = Key_Kind_Of(first, f);
                kind && in_image.contains(*kind))
                row.Device = Key_Device_Bytes(row.Value, *kind);
        rows.append(row);
    }
    return rows;
}

bool Same_Stored(const Field_Row& first, const Field_Row& second)
{
    // Only Parts are compared; group, caption and device bytes play no part.
    return first.Parts == second.Parts;
}

QString Shown_Value(const Field_Row& row, bool show_keys, const Text_Table& texts)
{
    // An empty key is not hidden, so an unset key shows as empty rather than as Hidden.
    const bool hidden = row.Key && !show_keys && !row.Value.isEmpty();
    QString shown = hidden ? texts.Text(Content_Text::Hidden) : row.Value;
    if (row.Device.isEmpty())
        return shown;
    // When hidden, the device bytes are replaced by a remark so that they do not reveal the key;
    // with an empty value, only the device text is returned.
    const QString device = hidden ? texts.Text(Par_Gen_Text::Device_Gets_Other_Bytes)
                                  : texts.Format_Values(Par_Gen_Text::Device_Gets, {row.Device});
    return shown.isEmpty() ? device : shown + u' ' + device;
}

QStringList Rule_Headers(Rules_Table::Kind kind, const Text_Table& texts)
{
    QStringList headers;
    // Any kind other than Uplink gets the downlink headers.
    if (kind == Rules_Table::Kind::Uplink)
        for (const int n : Rules_Text::Uplink_Headers)
            headers.append(texts.Text(n));
    else
        for (const int n : Rules_Text::Downlink_Headers)
            headers.append(texts.Text(n));
    return headers;
}

QStringList Rule_Cells(const Rules_Table& table, int row)
{
    QStringList cells;
    // One cell per column, from 0 to Column_Count minus one, taken as the table holds it.
    for (int c = 0; c < table.Column_Count(); ++c)
        cells.append(table.Cell(row, c));
    return cells;
}
