/*
 * Numbers of the options dialog's texts, which run from 300 to 321 with one more at 330; a window
 * turns a number into words through the text table of the current language.
 */
#pragma once
// Text numbers of the options dialog.

namespace Soft_Options_Text {
// Each value is a text number, not a text, so the dialog's words change with the language while
// the numbers stay the same.
inline constexpr int Caption = 300;
inline constexpr int Description = 301;
inline constexpr int Page_Language = 302;
inline constexpr int Page_Connection = 303;
inline constexpr int Selected_Language = 304;
inline constexpr int Page = 305;
inline constexpr int Page_Of = 306;
inline constexpr int Previous = 307;
inline constexpr int Next = 308;
inline constexpr int Enable_Internet = 309;
inline constexpr int Check_At_Start = 310;
inline constexpr int Check_Now = 311;
inline constexpr int OK = 312;
inline constexpr int Cancel = 313;
inline constexpr int Update_Link = 314;
inline constexpr int No_Update = 315;
inline constexpr int Ask_Change_From = 316;
inline constexpr int Ask_Change_To = 317;
inline constexpr int Ask_Change_End = 318;
inline constexpr int Page_Settings = 319;
inline constexpr int Jump_Table = 320;
inline constexpr int Auto_Size = 321;
// Stands apart from the block above; 322 to 329 are not used in this file.
inline constexpr int Service_Unreachable = 330;
} // namespace Soft_Options_Text
