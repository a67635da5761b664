#pragma once
// Text numbers of the short reasons put after a file's path when a file is not read.

namespace File_Text {
inline constexpr int Not_Regular_File = 88;
inline constexpr int Too_Large = 89; // "%d": the limit in bytes
inline constexpr int Symbolic_Link = 90;
inline constexpr int No_Root = 91; // the document does not begin with its root element

// What the XML reader refuses, and where: the parser's own words come before the place.
inline constexpr int Doctype_Refused = 111;
inline constexpr int At_Line_Column = 112; // "%d", "%d": line and column
inline constexpr int At_Offset = 113;      // "%d": the byte offset

// A file that could not be read and is about to be written over.
inline constexpr int Not_Kept = 150; // "<path>: <reason>" follows: it is not written over
inline constexpr int Kept_As = 151;  // the copy's path follows

// A device image whose checksum is not the one of its content.
inline constexpr int Checksum_Mismatch = 154;
} // namespace File_Text
