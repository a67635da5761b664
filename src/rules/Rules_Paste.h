#pragma once
// Rules pasted from a spreadsheet: tab-separated text, one rule a line, the values of the table's
// shown data columns in their order (a hidden column is not in the text and keeps its cells). A
// value in double quotes may hold what a spreadsheet quotes ("" stands for one quote). The rules
// go into the rows from the current one down; a single value goes into the current cell.
//
// A cell takes what could be typed or ticked into it: a check-box cell Y, N or nothing (in
// either case, stored as Y or N), any other cell a text of one line. Everything pasted fits, or
// nothing is pasted.

#include "common/Fault.h"
#include "rules/Rules_Table.h"

#include <optional>

// Writes text into table from row (and, for a single value, column) on. On a fault the table is
// left as it was and the fault names the line of the text that does not fit.
std::optional<Fault> Paste_Rules_Text(Rules_Table& table, int row, int column, const QString& text);

// The data cells of rows top .. bottom and columns left .. right (shown columns only) as
// tab-separated lines, as a spreadsheet takes them; a value with a tab, a line break or a leading
// double quote is quoted.
QString Copy_Rules_Text(const Rules_Table& table, int top, int left, int bottom, int right);
