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

inline constexpr int Sheet_Title = 600;
inline constexpr int History_Title = 601;
inline constexpr int Installer = 602;
inline constexpr int Customer = 603;
inline constexpr int Signature_Note = 604;
inline constexpr int Page_Of = 605; // "%d" receives the page, then the number of pages
inline constexpr int Settings_Title = 606;
inline constexpr int Header_Setting = 607;
inline constexpr int Header_Value = 608;
inline constexpr int Image_Checksum = 609; // the image's file name follows
inline constexpr int Rules = 610;          // several rule numbers follow
inline constexpr int Budget_Findings = 611;
} // namespace Report_Text
