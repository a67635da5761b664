#pragma once
// Text numbers of the refusals and failures of the actions on configuration folders.

namespace Configuration_Text {
inline constexpr int Name_Not_Valid = 105; // the name cannot be a folder's, or not everywhere
inline constexpr int Folder_Exists = 106;
inline constexpr int Name_Empty = 107;
inline constexpr int Name_Case_Clash = 152; // the configuration it clashes with follows
inline constexpr int Name_Not_UTF8 = 153;
inline constexpr int Not_Copied = 210;            // the system's reason follows
inline constexpr int Not_Renamed = 211;           // the system's reason follows
inline constexpr int Not_Trashed = 212;           // the reason follows
inline constexpr int Not_Removed = 213;           // the name follows
inline constexpr int No_Such_Configuration = 214; // the name follows
inline constexpr int No_Trash = 257;              // the trash folder follows
inline constexpr int Ask_Trash = 293;             // the name follows
inline constexpr int Ask_Remove = 294;            // the name follows
} // namespace Configuration_Text
