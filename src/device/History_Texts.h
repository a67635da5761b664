#pragma once
// Text numbers of the update history as the windows show it, and of the update dialog's check of
// the firmware file.

namespace History_Text {
inline constexpr int Echo_Failed = 370;
inline constexpr int Job_Not_Written = 371;
inline constexpr int Updater_Not_Started = 372;
inline constexpr int Needs_Wine = 373;
inline constexpr int Title = 374;
inline constexpr int Header_Date = 375;
inline constexpr int Header_Address = 376;
inline constexpr int Header_Option = 377;
inline constexpr int Header_Checksums = 378;
inline constexpr int Header_Outcome = 379;
inline constexpr int Not_Written = 380;      // the history's path and reason follow
inline constexpr int Firmware_Missing = 381; // the firmware file's path follows
inline constexpr int Ask_Configuration_Only = 382;
inline constexpr int Images_Unsound = 383;
} // namespace History_Text
