#pragma once
// Text numbers of the main window.

namespace Main_Window_Text {
inline constexpr int Begin = 0;
inline constexpr int Step_1 = 1; // the step labels follow: Step_1 + k for step k + 1
inline constexpr int No_Conf = 9;
inline constexpr int No_Conf_Hint = 10;
inline constexpr int Conf_Opened = 11;
inline constexpr int Info_Hint = 12;
inline constexpr int Options_Hint = 13;
inline constexpr int Close_Hint = 14;
inline constexpr int New = 15;
inline constexpr int Open = 16;
inline constexpr int Update = 17;
inline constexpr int No_Project = 18;
inline constexpr int New_Version = 19;
inline constexpr int Prm_Gen = 20;
inline constexpr int LoRaWAN_Access = 21;
inline constexpr int New_Hint = 22;
inline constexpr int Open_Hint = 23;
inline constexpr int Prm_Gen_Hint = 24;
inline constexpr int LoRaWAN_Access_Hint = 25;
inline constexpr int Update_Hint = 26;
inline constexpr int Settings_Not_Saved = 96;
inline constexpr int Data_Folder = 331; // where an installed program keeps its data
} // namespace Main_Window_Text
