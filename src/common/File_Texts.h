#pragma once
// Text numbers of the short reasons put after a file's path when a file is not read.

namespace File_Text {
inline constexpr int Not_Regular_File = 88;
inline constexpr int Too_Large = 89; // "%d": the limit in bytes
inline constexpr int Symbolic_Link = 90;
inline constexpr int No_Root = 91; // the document does not begin with its root element
} // namespace File_Text
