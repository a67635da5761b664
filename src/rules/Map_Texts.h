#pragma once
// Text numbers of the map of the data area beside the rules tables.

namespace Map_Text {
inline constexpr int Title = 1296;
inline constexpr int Shared = 1297;
inline constexpr int Disabled = 1299;
// The legend under the map.
inline constexpr int Legend_Above_Last_Start = 1334;
inline constexpr int Legend_Shared = 1335;
inline constexpr int Legend_Refused = 1336;
inline constexpr int Legend_Uplink = 347;
inline constexpr int Legend_Downlink = 348;
inline constexpr int Legend_Disabled = 349;
// Lines of a block's hint; the last byte follows the first.
inline constexpr int Above_Last_Start = 1337;
inline constexpr int Refused_Start = 1338;
inline constexpr int Refused_Count = 1339;
} // namespace Map_Text
