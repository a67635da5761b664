#pragma once
// Text numbers of fleets: the list of devices, the configurations made from it, the
// registration file for the network server and the Configurations window's parts of them.

namespace Fleet_Text {
inline constexpr int No_Header = 2100;
inline constexpr int Unknown_Columns = 2101; // the columns follow
inline constexpr int No_Name_Column = 2102;
inline constexpr int Column_Twice = 2103;     // the column follows
inline constexpr int Quote_Not_Closed = 2104; // "%d": the line
inline constexpr int Too_Many_Values = 2105;  // "%d": the line
inline constexpr int Line_Column = 2106;      // "%d": the line; the column and the reason follow
inline constexpr int Name_Needed = 2107;
inline constexpr int Hex_Only = 2108;
inline constexpr int Hex_Digits_Needed = 2109; // "%d": the digits
inline constexpr int IPv4_Needed = 2110;
inline constexpr int Modbus_ID_Needed = 2111;
inline constexpr int Same_As_Line = 2112; // "%d": the other line
inline constexpr int Line = 2113;         // "%d": the line; the check's message follows
inline constexpr int Template = 2114;     // the template's fault follows
inline constexpr int Not_UTF8 = 2115;
inline constexpr int No_Device = 2116;
inline constexpr int No_DevEUI = 2117;         // the configuration's name follows
inline constexpr int No_Frequency_Plan = 2118; // the name and the band follow
inline constexpr int Key_Incomplete = 2119;    // the name and the field follow
inline constexpr int Same_Device_ID = 2120;    // the names follow
inline constexpr int No_Activation = 2121;     // the name follows
inline constexpr int Unknown_Version = 2122;   // the version follows
inline constexpr int Create_From_List = 2123;  // the Configurations window's button
inline constexpr int Create_From_List_Hint = 2124;
inline constexpr int Registration = 2125; // the Configurations window's button
inline constexpr int Registration_Hint = 2126;
inline constexpr int Preview_Caption = 2127;
inline constexpr int Column_Name = 2128;
inline constexpr int Column_Activation = 2129;
inline constexpr int Column_Changes = 2130;
inline constexpr int Column_Problem = 2131;
inline constexpr int Create = 2132;
inline constexpr int Generate_Keys = 2133;
inline constexpr int Created = 2134;      // "%d": the configurations
inline constexpr int Keys_Kept_In = 2135; // the path follows
inline constexpr int List_Filter = 2136;
inline constexpr int Registration_Filter = 2137;
inline constexpr int Registration_Written = 2138; // the path follows
inline constexpr int Generated = 2139;            // after a column's name
inline constexpr int Not_A_Template = 2140;       // the folder follows
inline constexpr int Unchanged = 2141;            // a row that changes nothing of the template
inline constexpr int Create_Hint = 2142;
inline constexpr int Generate_Keys_Hint = 2143;
} // namespace Fleet_Text
