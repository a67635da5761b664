#include "manage/Config_Content.h"

#include "app/Configurations.h"
#include "manage/Manage_Texts.h"
#include "params/Par_Gen_Texts.h"
#include "rules/Par_Gen_Limits.h"
#include "rules/Rules_File.h"
#include "rules/Rules_Texts.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString File_Problem(const QString& path, const QString& what)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + what;
}

// Loads the rules file into both tables, making them as long as the file needs.
Rules_Load_Report Load_Rules(const QString& path, Rules_Table& uplink, Rules_Table& downlink)
{
    int rows = Fixed_Port_Rows;
    for (;;) {
        uplink.Reset(rows);
        downlink.Reset(rows);
        const Rules_Load_Report report = Load_Rules_File(path, uplink, downlink);
        if (report.Not_Loaded == 0)
            return report;
        rows += report.Not_Loaded;
    }
}

bool Read_Files(const QString& folder, Configuration_Content& content, QString* problem)
{
    if (!QFileInfo(folder).isDir()) {
        if (problem)
            *problem = File_Problem(folder, QStringLiteral("no such configuration folder"));
        return false;
    }
    const QString par_gen = folder + u'/' + Par_Gen_File_Name;
    Par_Gen_Read read = Read_Par_Gen(par_gen);
    if (read.Source == Par_Gen_Source::Unreadable) {
        if (problem)
            *problem = File_Problem(par_gen, read.Problem);
        return false;
    }
    content.Parameters = read.Fields;
    content.Parameters_Source = read.Source;

    const QString rules = folder + u'/' + Rules_File_Name;
    const Rules_Load_Report report = Load_Rules(rules, content.Uplink, content.Downlink);
    if (report.Result == Rules_Load_Report::Outcome::Unreadable) {
        if (problem)
            *problem = File_Problem(rules, report.Problem);
        return false;
    }
    content.Uplink_Rules = report.Uplink_Rules;
    content.Downlink_Rules = report.Downlink_Rules;
    return true;
}

QString Yes_No(bool ticked, const Text_Table& texts)
{
    return texts.Text(ticked ? Field_Text::Yes : Field_Text::No);
}

QString Dotted(const Octet_Texts& octets)
{
    return QStringList(octets.begin(), octets.end()).join(u'.');
}

// The item at a list position; nothing for a position outside the list.
QString Item(const QStringList& items, int position)
{
    return items.value(position);
}

} // namespace

bool Read_Configuration(const QString& folder, Configuration_Content& content, QString* problem)
{
    if (!Read_Files(folder, content, problem))
        return false;
    Par_Gen_Limits limits;
    Read_Par_Gen_Limits(folder + u'/' + Par_Gen_File_Name, limits);
    content.FPort_Fixed = limits.FPort_Fixed;
    const Project_Files files{folder + u'/' + Par_Gen_File_Name, folder + u'/' + Rules_File_Name,
                              folder + u'/' + Bin_Folder_Name};
    content.Images_Problem.clear();
    Build_Bin_Images(files, content.Images, &content.Images_Problem);
    return true;
}

bool Check_Configuration_Files(const QString& folder, QString* problem)
{
    Configuration_Content content;
    return Read_Files(folder, content, problem);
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
    constexpr Field_Group L = Field_Group::LoRaWAN;
    constexpr Field_Group M = Field_Group::Modbus_Slave;
    constexpr Field_Group E = Field_Group::Ethernet;
    return {
        {L, t(RF_Band), f.LoRa_RF_Band},
        {L, t(Frequency_SubBand), f.LoRa_Frequency_SubBand},
        {L, t(Network_Type), f.LoRa_Network_Type},
        {L, t(Adaptive_DataRate), Yes_No(f.LoRa_Adaptive_DataRate, texts)},
        {L, t(DataRate), item_text(f.LoRa_DataRate)},
        {L, t(Transmission_Type), f.LoRa_Transmission_Type},
        {L, t(Payload_Size), f.LoRa_Payload_Size},
        {L, t(JoinEUI), f.LoRa_JoinEUI},
        {L, t(Activation_Method), f.LoRa_Activation_Method},
        {L, t(Device_Address), f.LoRa_Device_Address},
        {L, t(Network_Session_Key), f.LoRa_Network_Session_Key, true},
        {L, t(Application_Session_Key), f.LoRa_Application_Session_Key, true},
        {L, t(Application_Key), f.LoRa_Application_Key, true},
        {L, t(FPort), f.LoRa_FPort},
        {M, t(Serial), Item(Serial_Items(), f.Modbus_Slave_Serial)},
        {M, t(Baudrate), Item(Baudrate_Items(), f.Modbus_Slave_Baudrate)},
        {M, t(Parity), Item(Parity_Items(), f.Modbus_Slave_Parity)},
        {M, t(StopBits), Item(StopBits_Items(), f.Modbus_Slave_StopBits)},
        {M, t(IDDevice), f.Modbus_Slave_IDDevice},
        {M, t(ReadInput), Yes_No(f.Modbus_Slave_Read_Input_Register, texts)},
        {E, t(IP_Address), Dotted(f.Ethernet_IP)},
        {E, t(SubNet_Mask), Dotted(f.Ethernet_SM)},
        {E, t(Gateway), Yes_No(f.Ethernet_En_GAT, texts)},
        {E, t(Field_Text::Gateway_Address), Dotted(f.Ethernet_GAT)},
        {E, t(DNS), Yes_No(f.Ethernet_En_DNS, texts)},
        {E, t(Field_Text::DNS_Address), Dotted(f.Ethernet_DNS)},
    };
}

QString Shown_Value(const Field_Row& row, bool show_keys, const Text_Table& texts)
{
    if (row.Key && !show_keys && !row.Value.isEmpty())
        return texts.Text(Field_Text::Hidden);
    return row.Value;
}

QStringList Rule_Headers(Rules_Table::Kind kind, const Text_Table& texts)
{
    QStringList headers;
    if (kind == Rules_Table::Kind::Uplink)
        for (const int n : Rules_Texts::Uplink_Headers)
            headers.append(texts.Text(n));
    else
        for (const int n : Rules_Texts::Downlink_Headers)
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
