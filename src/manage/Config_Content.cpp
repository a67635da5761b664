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
    if (!info.isDir() || info.isSymLink())
        return File_Fault({folder, Content_Text::No_Configuration_Folder, {}});
    const Project_Files files = Project_Files_Of(folder);
    const Par_Gen_Read read = Read_Par_Gen(files.Par_Gen);
    if (read.Source == Par_Gen_Source::Unreadable)
        return File_Fault(read.Problem);
    content.Parameters = read.Fields;
    content.Parameters_Source = read.Source;

    // The rules as the editor shows them and the device gets them.
    Par_Gen_Limits limits;
    Read_Par_Gen_Limits(files.Par_Gen, limits);
    content.FPort_Fixed = limits.FPort_Fixed;
    const Rules_Load_Report report =
        Load_Editor_Rules(files.Set_Access, limits.FPort_Fixed, content.Uplink, content.Downlink);
    if (report.Result == Rules_Load_Report::Outcome::Unreadable)
        return File_Fault(report.Problem);
    content.Uplink_Rules = report.Uplink_Rules;
    content.Downlink_Rules = report.Downlink_Rules;
    return std::nullopt;
}

QString Yes_No(bool ticked, const Text_Table& texts)
{
    return texts.Text(ticked ? Content_Text::Yes : Content_Text::No);
}

// An address in dots. Octets that hold a dot themselves (a hand-edited file) are quoted, so that
// the address reads as the four texts it is made of.
Field_Row Address_Row(Field_Group group, const QString& caption, const Octet_Texts& octets)
{
    const QStringList parts(octets.begin(), octets.end());
    const bool dotted = std::any_of(parts.begin(), parts.end(),
                                    [](const QString& part) { return part.contains(u'.'); });
    QStringList shown = parts;
    if (dotted)
        for (QString& part : shown)
            part = u'"' + part + u'"';
    return {group, caption, shown.join(u'.'), false, parts, {}};
}

} // namespace

std::optional<Fault> Read_Configuration(const QString& folder, Configuration_Content& content)
{
    if (auto fault = Read_Files(folder, content))
        return fault;
    const Project_Files files = Project_Files_Of(folder);
    File_Problem problem;
    content.Images_Fault.reset();
    if (!Build_Bin_Images(files, content.Images, &problem))
        content.Images_Fault = File_Fault(problem);
    return std::nullopt;
}

std::optional<Fault> Check_Configuration_Files(const QString& folder)
{
    Configuration_Content content;
    return Read_Files(folder, content);
}

int Field_Group_Title(Field_Group group)
{
    switch (group) {
    case Field_Group::LoRaWAN:
        return Par_Gen_Text::LoRa_Title;
    case Field_Group::Modbus_Slave:
        return Par_Gen_Text::Modbus_Slave_Title;
    case Field_Group::Ethernet:
        break;
    }
    return Par_Gen_Text::Ethernet_Title;
}

QList<Field_Row> Parameter_Rows(const Par_Gen_Fields& f, const Text_Table& texts)
{
    using namespace Par_Gen_Text;
    const auto t = [&texts](int n) { return texts.Text(n); };
    const auto item_text = [](const QString& item) { return QString(item).replace(u'\t', u' '); };
    const auto yes_no = [&texts](bool ticked) { return Yes_No(ticked, texts); };
    constexpr Field_Group L = Field_Group::LoRaWAN;
    constexpr Field_Group M = Field_Group::Modbus_Slave;
    constexpr Field_Group E = Field_Group::Ethernet;
    // A hexadecimal field, with the bytes the device image takes from it when it carries it.
    const QList<Key_Kind> in_image = Keys_In_Image(f);
    const auto hex_row = [&](Key_Kind kind, bool key) {
        Field_Row row{L, t(Key_Caption_Text(kind)), Key_Text(f, kind), key};
        if (in_image.contains(kind))
            row.Device = Key_Device_Bytes(row.Value, kind);
        return row;
    };
    QList<Field_Row> rows = {
        {L, t(RF_Band), f.LoRa_RF_Band},
        {L, t(Frequency_SubBand), f.LoRa_Frequency_SubBand},
        {L, t(Network_Type), f.LoRa_Network_Type},
        {L, t(Adaptive_DataRate), yes_no(f.LoRa_Adaptive_DataRate)},
        {L, t(DataRate), item_text(f.LoRa_DataRate)},
        {L, t(Transmission_Type), f.LoRa_Transmission_Type},
        {L, t(Payload_Size), f.LoRa_Payload_Size},
        hex_row(Key_Kind::JoinEUI, false),
        {L, t(Activation_Method), f.LoRa_Activation_Method},
        hex_row(Key_Kind::Device_Address, false),
        hex_row(Key_Kind::Network_Session_Key, true),
        hex_row(Key_Kind::Application_Session_Key, true),
        hex_row(Key_Kind::Application_Key, true),
        {L, t(FPort), f.LoRa_FPort},
        {M, t(Serial), Serial_Items().value(f.Modbus_Slave_Serial)},
        {M, t(Baudrate), Baudrate_Items().value(f.Modbus_Slave_Baudrate)},
        {M, t(Parity), Parity_Items().value(f.Modbus_Slave_Parity)},
        {M, t(StopBits), StopBits_Items().value(f.Modbus_Slave_StopBits)},
        {M, t(IDDevice), f.Modbus_Slave_IDDevice},
        {M, t(ReadInput), yes_no(f.Modbus_Slave_Read_Input_Register)},
        Address_Row(E, t(IP_Address), f.Ethernet_IP),
        Address_Row(E, t(SubNet_Mask), f.Ethernet_SM),
        {E, t(Gateway), yes_no(f.Ethernet_En_GAT)},
        Address_Row(E, t(Content_Text::Gateway_Address), f.Ethernet_GAT),
        {E, t(DNS), yes_no(f.Ethernet_En_DNS)},
        Address_Row(E, t(Content_Text::DNS_Address), f.Ethernet_DNS),
    };
    for (Field_Row& row : rows)
        if (row.Parts.isEmpty())
            row.Parts = QStringList{row.Value};
    return rows;
}

bool Same_Stored(const Field_Row& first, const Field_Row& second)
{
    return first.Parts == second.Parts;
}

QString Shown_Value(const Field_Row& row, bool show_keys, const Text_Table& texts)
{
    const bool hidden = row.Key && !show_keys && !row.Value.isEmpty();
    QString shown = hidden ? texts.Text(Content_Text::Hidden) : row.Value;
    if (row.Device.isEmpty())
        return shown;
    const QString device = hidden ? texts.Text(Par_Gen_Text::Device_Gets_Other_Bytes)
                                  : texts.Format_Values(Par_Gen_Text::Device_Gets, {row.Device});
    return shown.isEmpty() ? device : shown + u' ' + device;
}

QStringList Rule_Headers(Rules_Table::Kind kind, const Text_Table& texts)
{
    QStringList headers;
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
    for (int c = 0; c < table.Column_Count(); ++c)
        cells.append(table.Cell(row, c));
    return cells;
}
