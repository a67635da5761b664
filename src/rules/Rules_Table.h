#pragma once
// The cells of one rules table: row 0 the headers, column 0 the rule number (row - 1), the other
// columns the texts of each rule as typed. Check-box columns hold "Y", "N" or nothing. A hidden
// column keeps its cells. The list of rules is the rows from 1 down to the row before the first
// blank Start Byte.

#include <QList>
#include <QString>
#include <QStringList>

// Columns of the uplink table.
namespace Uplink_Col {
enum : int {
    N,
    Enable,
    Start_Byte,
    Num_Byte,
    On_Change,
    On_CMD,
    On_Timer,
    Time,
    FPort,
    Mnemonic,
    Count
};
}

// Columns of the downlink table.
namespace Downlink_Col {
enum : int { N, Enable, Start_Byte, Num_Byte, FPort, Mnemonic, Count };
}

// Enable, Start Byte and Num. Byte sit in the same columns of both tables.
constexpr int Enable_Column = 1;
constexpr int Start_Byte_Column = 2;
constexpr int Num_Byte_Column = 3;

// The converter's data area: a rule's Start Byte is 0 to Data_Area_Bytes, and a block ends at most
// here.
constexpr qint64 Data_Area_Bytes = 1536;

// Bytes of the payload that a rule's Num. Byte leaves to the frame: Num. Byte <= maximum - 2.
constexpr int Reserved_Payload_Bytes = 2;

// The largest Num. Byte for a maximum payload size; 64-bit, so that a size near the bottom of the
// integer range does not wrap.
constexpr qint64 Max_Num_Byte(int max_payload_size)
{
    return qint64(max_payload_size) - Reserved_Payload_Bytes;
}

// Rows of a table, header included: 256 rules with a fixed port, 223 when each rule has its own.
constexpr int Fixed_Port_Rows = 257;
constexpr int Variable_Port_Rows = 224;
inline int Rules_Table_Rows(bool fport_fixed)
{
    return fport_fixed ? Fixed_Port_Rows : Variable_Port_Rows;
}

class Rules_Table {
public:
    enum class Kind { Uplink, Downlink };

    explicit Rules_Table(Kind kind);

    Kind Which() const { return Table_Kind; }
    int Row_Count() const { return Rows; }
    int Column_Count() const { return Columns; }
    int FPort_Column() const;

    const QString& Cell(int row, int column) const { return Cells[row * Columns + column]; }
    void Set_Cell(int row, int column, const QString& text)
    {
        Cells[row * Columns + column] = text;
    }

    bool Is_Check_Column(int column) const;

    // A check-box cell counts as ticked when its text, trimmed, is "Y"; a rule is enabled when
    // its Enable cell is ticked.
    bool Is_Ticked(int row, int column) const;
    bool Is_Enabled(int row) const { return Is_Ticked(row, Enable_Column); }
    bool Is_Column_Hidden(int column) const { return Hidden[column]; }
    void Set_Column_Hidden(int column, bool hidden) { Hidden[column] = hidden; }

    // Sets the row count and makes every rule row fresh: its number, "Y" in Enable, every other
    // column (hidden ones included) empty. The headers stay.
    void Reset(int row_count);

    // Rows 1 .. Rule_Rows() hold the list of rules: the rows above the first blank Start Byte.
    int Rule_Rows() const;

    // The same rows and the same texts in every rule row's data columns, hidden ones included;
    // the headers and the rule numbers are not compared.
    bool Same_Rules(const Rules_Table& other) const;

private:
    Kind Table_Kind;
    int Rows = 1;
    int Columns;
    QList<QString> Cells;
    QList<bool> Hidden;
};
