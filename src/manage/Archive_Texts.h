#pragma once
// Text numbers of the configuration archives: the failures of export and import, and what is
// wrong with an archive that is refused.

namespace Archive_Text {
inline constexpr int Not_Exported = 220;   // the reason follows
inline constexpr int Not_An_Archive = 221; // the reason follows
inline constexpr int Not_Imported = 222;   // the reason follows
// After the archive's path and the entry's name.
inline constexpr int Not_A_Configuration_File = 259;
inline constexpr int Not_A_Plain_File = 260;
inline constexpr int Encrypted = 261;
inline constexpr int Repeated = 262;
inline constexpr int Truncated = 263;
// After the archive's path.
inline constexpr int No_Manifest = 264;
inline constexpr int Other_Model = 265; // the model's code follows
} // namespace Archive_Text
