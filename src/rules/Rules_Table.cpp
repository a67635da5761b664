/*
 * Holds one rules table as a flat row-major list of cell texts, with row 0 the headers, and
 * answers questions about its columns and rules. Reset rebuilds the rule rows but keeps the
 * headers. Rule_Rows counts the rows before the first blank Start Byte. Same_Rules compares two
 * tables for the editor's change check.
 */
#include "rules/Rules_Table.h"

#include "common/Text_Utils.h"

// Cells starts with room for the header row only, matching Rows = 1; Hidden has one flag per
// column, all false.
Rules_Table::Rules_Table(Kind kind)
    : Table_Kind(kind),
      Columns(kind == Kind::Uplink ? int(Uplink_Col::Count) : int(Downlink_Col::Count)),
      Cells(Columns), Hidden(Columns, false)
{
}

int Rules_Table::FPort_Column() const
{
    return Table_Kind == Kind::Uplink ? int(Uplink_Col::FPort) : int(Downlink_Col::FPort);
}

bool Rules_Table::Is_Check_Column(int column) const
{
    if (column == Enable_Column)
        return true;
    return Table_Kind == Kind::Uplink &&
           (column == Uplink_Col::On_Change || column == Uplink_Col::On_CMD ||
            column == Uplink_Col::On_Timer);
}

bool Rules_Table::Is_Ticked(int row, int column) const
{
    // Trimming lets " Y " count as ticked; "y", "N" or an empty cell does not.
    return Trim_Text(Cell(row, column)) == QLatin1String("Y");
}

void Rules_Table::Reset(int row_count)
{
    // The headers are saved first because the list is rebuilt next; this relies on Cells already
    // holding at least one full row.
    const QStringList headers = QList<QString>(Cells.cbegin(), Cells.cbegin() + Columns);
    Rows = row_count;
    Cells = QList<QString>(qsizetype(Rows) * Columns);
    for (int c = 0; c < Columns; ++c)
        Cells[c] = headers[c];
    const QString enabled = QStringLiteral("Y");
    for (int r = 1; r < Rows; ++r) {
        // Column 0 numbers the rules from 0: row 1 gets "0", row 5 gets "4".
        Set_Cell(r, 0, QString::number(r - 1));
        Set_Cell(r, Enable_Column, enabled);
    }
}

int Rules_Table::Rule_Rows() const
{
    int r = 1;
    // Counting stops at the first blank Start Byte, even if rules follow it. If row 4 is blank,
    // the result is 2.
    while (r < Rows && !Is_Blank(Cell(r, Start_Byte_Column)))
        ++r;
    return r - 1;
}

bool Rules_Table::Same_Rules(const Rules_Table& other) const
{
    if (Rows != other.Rows || Columns != other.Columns)
        return false;
    // Both loops start at 1, so the header row and the rule-number column never make two tables
    // differ.
    for (int r = 1; r < Rows; ++r)
        for (int c = 1; c < Columns; ++c)
            if (Cell(r, c) != other.Cell(r, c))
                return false;
    return true;
}
