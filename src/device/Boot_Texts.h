/*
 * Gives each text of the update dialog a name for its number, as inline constexpr ints, so every
 * file that includes the header shares one definition of each.
 */
#pragma once
// Text numbers of the update dialog and its messages.

namespace Boot_Text {
// Each name here has its own number, from 1002 to 1060, so no two texts share one.
inline constexpr int Caption = 1002;
inline constexpr int Description = 1003;
inline constexpr int IP_Address = 1006;
inline constexpr int Update_Option = 1014;
inline constexpr int Option_All = 1015;
inline constexpr int Option_Firmware = 1016;
inline constexpr int Option_Configuration = 1017;
inline constexpr int Read_Back = 1018;
inline constexpr int Cancel = 1019;
inline constexpr int Update = 1020;
// No other name here takes a number from 1022 to 1031, so the hints after this one cannot collide
// with a named text.
inline constexpr int IP_Octet_Hint = 1021; // the first octet's hint; the other three follow it
inline constexpr int Options_Hint = 1032;
inline constexpr int Read_Back_Hint = 1033;
inline constexpr int Cancel_Hint = 1034;
inline constexpr int Update_Hint = 1035;
inline constexpr int Device_Not_Found = 1036;
inline constexpr int Check_Address = 1037;
inline constexpr int Updater_Not_Started = 1038;
inline constexpr int Updater_Still_Running = 1039;
inline constexpr int Job_Not_Written = 1040;
inline constexpr int Testing = 1041;
inline constexpr int Updater_Running = 1042;
inline constexpr int Updater_Finished = 1043;
inline constexpr int Updater_Exit_Code = 1044;
inline constexpr int Updater_Signal = 1045;
inline constexpr int Updater_Timed_Out = 1046;
inline constexpr int Not_An_Address = 1047;
inline constexpr int No_Echo_Permission = 1048;
inline constexpr int No_Ping_Program = 1049;
inline constexpr int No_Route = 1050;
inline constexpr int Needs_Wine = 1060;
} // namespace Boot_Text
