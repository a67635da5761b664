#pragma once
// Text numbers of the dialog "New Configuration".

namespace New_Project_Text {
inline constexpr int Caption = 100;
inline constexpr int Description = 101;
inline constexpr int Name = 102;
inline constexpr int OK = 103;
inline constexpr int Cancel = 104;
inline constexpr int Name_Hint = 108;
inline constexpr int OK_Hint = 109;
inline constexpr int Cancel_Hint = 110;
} // namespace New_Project_Text
