#pragma once
// Text numbers of the one-program-per-folder lock.

namespace Program_Lock_Text {
inline constexpr int Already_Running = 92; // followed by the program folder
inline constexpr int Lock_File = 130;      // followed by the lock file's path
inline constexpr int Held_By_Process = 131;
inline constexpr int Host = 132;    // followed by the host the lock names
inline constexpr int Program = 133; // followed by the program the lock names
inline constexpr int Names_No_Holder = 134;
inline constexpr int Not_Created = 135; // followed by the lock file and the system's reason
} // namespace Program_Lock_Text
