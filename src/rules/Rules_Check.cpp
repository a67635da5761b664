#include "rules/Rules_Check.h"

#include "common/Text_Utils.h"
#include "rules/Rules_Texts.h"

namespace {

constexpr int Min_Time = 30;
constexpr int Max_Time = 86400;
constexpr int Min_FPort = 1;
constexpr int Max_FPort = 223;

// Text numbers of one table's faults.
struct Fault_Texts {
    int Start_Byte;
    int Num_Byte;
    int FPort;
};

// Cell texts are converted as they stand: a leading blank is accepted, a trailing one is not,
// and a text that is not a whole number gives -1, outside every bound.
bool Within(const QString& text, qint64 low, qint64 high)
{
    const int value = Text_To_Int(text, -1);
    return value >= low && value <= high;
}

Fault Row_Fault(int row, int text)
{
    return Fault(Rules_Text::Error_Row).Add_Words(QString::number(row)).Add_Text(text);
}

// The fault of the first enabled rule of table that breaks a bound, or nothing.
std::optional<Fault> Table_Fault(const Rules_Table& table, qint64 max_bytes,
                                 const Fault_Texts& faults)
{
    const bool uplink = table.Which() == Rules_Table::Kind::Uplink;
    const int fport = table.FPort_Column();
    const int rule_rows = table.Rule_Rows();
    for (int r = 1; r <= rule_rows; ++r) {
        if (!table.Is_Enabled(r))
            continue;
        if (!Within(table.Cell(r, Start_Byte_Column), 0, Data_Area_Bytes))
            return Row_Fault(r, faults.Start_Byte);
        if (!Within(table.Cell(r, Num_Byte_Column), 0, max_bytes))
            return Row_Fault(r, faults.Num_Byte).Add_Words(QString::number(max_bytes));
        if (uplink && table.Is_Ticked(r, Uplink_Col::On_Timer) &&
            !Within(table.Cell(r, Uplink_Col::Time), Min_Time, Max_Time))
            return Row_Fault(r, Rules_Text::Uplink_Time);
        if (!table.Is_Column_Hidden(fport) && !Within(table.Cell(r, fport), Min_FPort, Max_FPort))
            return Row_Fault(r, faults.FPort);
    }
    return std::nullopt;
}

} // namespace

std::optional<Fault> Find_Rules_Fault(const Rules_Table& uplink, const Rules_Table& downlink,
                                      int max_payload_size)
{
    const qint64 max_bytes = Max_Num_Byte(max_payload_size);
    if (auto fault = Table_Fault(
            uplink, max_bytes,
            {Rules_Text::Uplink_Start_Byte, Rules_Text::Uplink_Num_Byte, Rules_Text::Uplink_FPort}))
        return fault;
    return Table_Fault(downlink, max_bytes,
                       {Rules_Text::Downlink_Start_Byte, Rules_Text::Downlink_Num_Byte,
                        Rules_Text::Downlink_FPort});
}
