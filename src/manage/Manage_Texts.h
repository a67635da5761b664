#pragma once
// Text numbers of the configuration archive, the comparison and the commissioning report.

namespace Archive_Text {
inline constexpr int Not_Exported = 220;
inline constexpr int Not_An_Archive = 221;
inline constexpr int Not_Imported = 222;
} // namespace Archive_Text

namespace Compare_Text {
inline constexpr int Uplink_Rule = 230;   // "%d" receives the rule number
inline constexpr int Downlink_Rule = 231; // "%d" receives the rule number
inline constexpr int Only_First = 232;
inline constexpr int Only_Second = 233;
inline constexpr int Different = 235;
inline constexpr int Bytes_Differ = 236; // "%d" receives the count; the offsets follow
inline constexpr int Not_Built = 237;    // the reason follows
inline constexpr int Not_Compared = 243; // the reason follows
} // namespace Compare_Text

// Values and captions the comparison and the report share.
namespace Field_Text {
inline constexpr int Yes = 238;
inline constexpr int No = 239;
inline constexpr int Hidden = 240;
inline constexpr int Gateway_Address = 241;
inline constexpr int DNS_Address = 242;
} // namespace Field_Text

namespace Report_Text {
inline constexpr int Title = 250;
inline constexpr int Configuration = 251;
inline constexpr int Program_Version = 252;
inline constexpr int Date = 253;
inline constexpr int Keys_Hidden = 254;
inline constexpr int No_Rules = 255;
inline constexpr int Not_Written = 256; // the reason follows
} // namespace Report_Text
