#pragma once
// Text numbers of the LoRaWAN rules editor and its checks.

namespace Rules_Text {
inline constexpr int Caption = 1200;
inline constexpr int Description = 1201;
inline constexpr int Btn_OK = 1202;
inline constexpr int Btn_Cancel = 1203;
inline constexpr int Btn_DelRow = 1204;
inline constexpr int Btn_InsRow = 1205;
inline constexpr int Btn_CopyRow = 1206;
inline constexpr int Btn_PasteRow = 1207;
inline constexpr int Hint_OK = 1208;
inline constexpr int Hint_Cancel = 1209;
inline constexpr int Hint_DelRow = 1210;
inline constexpr int Hint_InsRow = 1211;
inline constexpr int Hint_CopyRow = 1212;
inline constexpr int Hint_PasteRow = 1213;
inline constexpr int Tab_Uplink = 1214;
inline constexpr int Tab_Downlink = 1215;

// Headers and header hints, in column order (headers from column 0, hints from column 1).
inline constexpr int Uplink_Headers[] = {1216, 1217, 1218, 1219, 1220,
                                         1221, 1222, 1223, 1250, 1224};
inline constexpr int Uplink_Hints[] = {1225, 1226, 1227, 1228, 1229, 1230, 1231, 1251, 1232};
inline constexpr int Downlink_Headers[] = {1233, 1234, 1235, 1236, 1252, 1237};
inline constexpr int Downlink_Hints[] = {1238, 1239, 1240, 1253, 1241};

inline constexpr int No_Payload_Size = 1242;
inline constexpr int Error_Row = 1243;
inline constexpr int Uplink_Start_Byte = 1244;
inline constexpr int Uplink_Num_Byte = 1245;
inline constexpr int Uplink_Time = 1246;
inline constexpr int Downlink_Start_Byte = 1247;
inline constexpr int Downlink_Num_Byte = 1248;
inline constexpr int Uplink_FPort = 1254;
inline constexpr int Downlink_FPort = 1255;
inline constexpr int Rules_File_Unreadable = 1258;
inline constexpr int Ask_Save_Rows_Left_Out = 1259; // "%d" row, then "%d" how many rows
inline constexpr int Rules_Not_Loaded = 1300;       // "%d" rules left out
inline constexpr int Ask_Delete_Row = 1301;         // "%d" the row
inline constexpr int Not_Saved = 1302;              // "<path>: <reason>" follows
inline constexpr int Too_Many_Rules = 1303;         // after the list's name: more than "%d" rules
// A rules file without one of its lists.
inline constexpr int No_Uplink_List = 1304;
inline constexpr int No_Downlink_List = 1305;

// Closing with rules changed since the showing: save (Yes), throw away (No) or go back (Cancel).
inline constexpr int Ask_Save_Changes = 340;
// Rules pasted from a spreadsheet. A fault names the line of the text and its rule, then says
// what does not fit; it ends with Paste_Nothing_Pasted.
inline constexpr int Paste_Line = 341;        // "%d" the line, "%d" its rule
inline constexpr int Paste_Value_Count = 342; // "%d" values, "%d" columns; the columns follow
inline constexpr int Paste_Not_Ticked = 343;  // after a column's header; the value follows
inline constexpr int Paste_Line_Break = 344;  // after a column's header
inline constexpr int Paste_No_Room = 345;     // "%d" the last rule of the table
inline constexpr int Paste_Nothing_Pasted = 346;
} // namespace Rules_Text
