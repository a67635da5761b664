#pragma once
// Text numbers of the commissioning report.

namespace Report_Text {
inline constexpr int Title = 250;
inline constexpr int Configuration = 251;
inline constexpr int Program_Version = 252;
inline constexpr int Date = 253;
inline constexpr int Keys_Hidden = 254;
inline constexpr int No_Rules = 255;
inline constexpr int Not_Written = 256; // the reason follows
} // namespace Report_Text
