#pragma once
// Text numbers of the errors that stop the update step before the update dialog opens, and of
// the warnings it asks about.

namespace Update_Step_Text {
inline constexpr int Payload_Not_Conforming = 30;
inline constexpr int Files_Unreadable = 86;
inline constexpr int Images_Not_Written = 87;
inline constexpr int Payload_Size_Too_Large = 1051; // %d: the stored value
inline constexpr int Payload_Size_Differs = 1052;   // %d, %d: the stored value, the band's
inline constexpr int Findings_Found = 1053;
inline constexpr int Update_Anyway = 1054;
// The reason of an image file that differs from what the configuration builds now.
inline constexpr int Images_Differ = 1080;
} // namespace Update_Step_Text
