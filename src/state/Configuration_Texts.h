#pragma once
// Text numbers of the refusals to create a configuration.

namespace Configuration_Text {
inline constexpr int Name_Not_Valid = 105; // the folder cannot be created there
inline constexpr int Folder_Exists = 106;
inline constexpr int Name_Empty = 107;
} // namespace Configuration_Text
