/*
 * Edits the rows of a rules table through the Row_Grid interface by moving cell texts between
 * rows. Column 0 is never written, so rule numbers stay in place while rules shift. Delete and
 * insert shift rows cell by cell, in an order that reads each row before it is overwritten. Insert
 * and paste ask through Message_Box before data is lost, and return without changing anything
 * unless the answer is Yes.
 */
#include "common/Grid_Rows.h"

#include "common/Message_Box.h"
#include "common/Text_Utils.h"

namespace {

void Copy_Row_Cells(Row_Grid& grid, int from, int to)
{
    for (int c = 1; c < grid.Column_Count(); ++c)
        grid.Set_Cell(to, c, grid.Cell(from, c));
}

void Empty_Row(Row_Grid& grid, int row)
{
    for (int c = 1; c < grid.Column_Count(); ++c)
        grid.Set_Cell(row, c, QString());
}

// Check-box cells are skipped, so a row holding only "Y" or "N" in its Enable column does not
// count as in use.
bool Row_In_Use(const Row_Grid& grid, int row)
{
    for (int c = 1; c < grid.Column_Count(); ++c)
        if (!grid.Is_Check_Column(c) && !Is_Blank(grid.Cell(row, c)))
            return true;
    return false;
}

} // namespace

void Delete_Grid_Row(Row_Grid& grid, int row)
{
    const int last = grid.Row_Count() - 1;
    // Rows are copied top down, each taking the one below it. With Row_Count 6, deleting row 3
    // copies 4 into 3 and 5 into 4, then empties row 5.
    for (int k = row; k < last; ++k)
        Copy_Row_Cells(grid, k + 1, k);
    Empty_Row(grid, last);
}

bool Insert_Grid_Row(Row_Grid& grid, int row, bool enable_default, Message_Box& messages,
                     const QString& question)
{
    const int last = grid.Row_Count() - 1;
    // The user is asked only when the last row's key cell holds a rule, because the shift drops
    // that row's texts.
    if (!Is_Blank(grid.Cell(last, grid.Key_Column())) && !messages.Ask_Yes_No(question))
        return false;
    // Rows are copied bottom up, so each row's text has moved down before the row is overwritten.
    // The old last row is the only one lost.
    for (int k = last - 1; k >= row; --k)
        Copy_Row_Cells(grid, k, k + 1);
    Empty_Row(grid, row);
    if (enable_default)
        grid.Set_Cell(row, 1, QStringLiteral("Y"));
    return true;
}

void Copy_Grid_Row(const Row_Grid& grid, int row, QStringList& clipboard)
{
    clipboard.clear();
    for (int c = 1; c < grid.Column_Count(); ++c)
        clipboard.append(grid.Cell(row, c));
}

bool Paste_Grid_Row(Row_Grid& grid, int row, const QStringList& clipboard, bool copy_valid,
                    Message_Box& messages, const Paste_Texts& texts)
{
    if (!copy_valid) {
        messages.Error(texts.No_Valid_Copy);
        return false;
    }
    // The clipboard holds one text per data column. A table with columns 0 to 4 takes exactly 4
    // texts.
    if (clipboard.size() + 1 != grid.Column_Count()) {
        messages.Error(texts.Copy_Wrong_Size);
        return false;
    }
    if (Row_In_Use(grid, row) && !messages.Ask_Yes_No(texts.Row_In_Use))
        return false;
    for (int c = 1; c < grid.Column_Count(); ++c)
        grid.Set_Cell(row, c, clipboard[c - 1]);
    return true;
}

Rows_Left_Out Find_Rows_Left_Out(const Row_Grid& grid)
{
    Rows_Left_Out left_out;
    for (int r = 1; r < grid.Row_Count(); ++r) {
        // Once the first blank key row is found, it and every row below it are counted when they
        // hold text. The blank row itself counts if another of its cells is filled.
        if (left_out.First_Blank_Row == 0 && Is_Blank(grid.Cell(r, grid.Key_Column())))
            left_out.First_Blank_Row = r;
        if (left_out.First_Blank_Row != 0 && Row_In_Use(grid, r))
            ++left_out.Count;
    }
    return left_out;
}

void Grid_Enter_Jump(bool jump_option, Row_Grid& grid, char16_t& key)
{
    if (!jump_option || key != Enter_Key)
        return;
    const int row = grid.Current_Row();
    const int column = grid.Current_Column();
    if (column > 0 && row > 0) {
        // Positions count visible columns only; the last position is the last visible column.
        int visible = 0;
        int position = 0;
        for (int c = 0; c < grid.Column_Count(); ++c) {
            if (grid.Is_Column_Hidden(c))
                continue;
            if (c < column)
                ++position;
            ++visible;
        }
        // Example: columns 0 to 3 with 2 hidden, current column 1. Position is 1 and visible is 3,
        // so the cell moves to column 3, skipping 2. From column 3, position 2 equals visible - 1,
        // so the cell goes to column 1 of the next row.
        if (position < visible - 1) {
            int next = column + 1;
            while (grid.Is_Column_Hidden(next))
                ++next;
            grid.Set_Current_Cell(row, next);
        } else {
            grid.Set_Current_Cell(row < grid.Row_Count() - 1 ? row + 1 : 1, 1);
        }
    }
    // The key is consumed even on the header row or in column 0, where the cell does not move.
    key = 0;
}

void Grid_Header_AutoSize(bool auto_size_option, Row_Grid& grid, int row, int column)
{
    if (auto_size_option && row == 0)
        grid.Fit_Column_Width(column);
}
