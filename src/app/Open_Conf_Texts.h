#pragma once
// Text numbers of the dialog "Open Configuration".

namespace Open_Conf_Text {
inline constexpr int Caption = 200;
inline constexpr int Description = 201;
inline constexpr int List = 202;
inline constexpr int OK = 203;
inline constexpr int Cancel = 204;
inline constexpr int List_Hint = 205;
inline constexpr int OK_Hint = 206;
inline constexpr int Cancel_Hint = 207;
} // namespace Open_Conf_Text
