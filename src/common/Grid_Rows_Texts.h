#pragma once
// Text numbers of the row helpers' messages.

namespace Grid_Rows_Text {
inline constexpr int Row_In_Use = 1100;        // question before a paste overwrites a row
inline constexpr int Copy_Wrong_Size = 1101;   // clipboard row does not fit this table
inline constexpr int No_Valid_Copy = 1102;     // nothing copied from this table in this showing
inline constexpr int Insert_Loses_Last = 1256; // question before an insert pushes out the last rule
} // namespace Grid_Rows_Text
