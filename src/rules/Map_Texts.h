#pragma once
// Text numbers of the map of the data area beside the rules tables.

namespace Map_Text {
inline constexpr int Title = 1296;
inline constexpr int Shared = 1297;
inline constexpr int Past_End = 1298;
inline constexpr int Disabled = 1299;
} // namespace Map_Text
