#pragma once
// Text numbers of the window "Configurations" and of the names it asks for.

namespace Configurations_Text {
inline constexpr int Caption = 281; // also the caption of the button that opens the window
inline constexpr int List = 202;
inline constexpr int List_Hint = 282;
inline constexpr int Duplicate = 283;
inline constexpr int Rename = 284;
inline constexpr int Delete = 285;
inline constexpr int Export = 286;
inline constexpr int Import = 287;
inline constexpr int Compare = 288;
inline constexpr int Report = 289;
inline constexpr int Close = 290;
inline constexpr int Without_Keys = 291;
inline constexpr int With_Keys = 292;
inline constexpr int Written = 295;   // the path follows
inline constexpr int Open_Hint = 296; // the hint of the button that opens the window
inline constexpr int Archive_Filter = 297;
inline constexpr int Pdf_Filter = 298;
inline constexpr int Cancel_Hint = 104;

// The names asked for: caption and label.
inline constexpr int Duplicate_Caption = 275;
inline constexpr int Duplicate_Label = 276;
inline constexpr int Rename_Caption = 277;
inline constexpr int Rename_Label = 278;
inline constexpr int Import_Caption = 279;
inline constexpr int Import_Label = 280;
} // namespace Configurations_Text
