#pragma once
// Text numbers of the comparison of two configurations and of its window.

namespace Compare_Text {
inline constexpr int Uplink_Rule = 230;   // "%d" receives the rule number
inline constexpr int Downlink_Rule = 231; // "%d" receives the rule number
inline constexpr int Only_First = 232;
inline constexpr int Only_Second = 233;
inline constexpr int Different = 235;
inline constexpr int Bytes_Differ = 236; // "%d" receives the count; the offsets follow
inline constexpr int Not_Built = 237;    // the reason follows
inline constexpr int Not_Compared = 243; // the reason follows
inline constexpr int Equal = 274;
inline constexpr int Bytes_Differ_In = 612; // "%d" receives the count; the fields follow

// The window.
inline constexpr int Caption = 266;
inline constexpr int First = 267;
inline constexpr int Second = 268;
inline constexpr int Show_Keys = 269;
inline constexpr int Tab_Parameters = 270;
inline constexpr int Tab_Images = 271;
inline constexpr int Header_Parameter = 272;
inline constexpr int Differences = 273; // "%d" receives the number of differences
inline constexpr int Close = 290;
} // namespace Compare_Text
