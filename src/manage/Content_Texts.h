#pragma once
// Text numbers of a configuration's values as the comparison and the report tell them.

namespace Content_Text {
inline constexpr int Yes = 238;
inline constexpr int No = 239;
inline constexpr int Hidden = 240;                  // a key that is set and not shown
inline constexpr int No_Configuration_Folder = 258; // after the folder's path
} // namespace Content_Text
