#pragma once
// Text numbers of the airtime budget beside the rules tables.

namespace Airtime_Budget_Text {
inline constexpr int Title = 1260;
// Columns of the budget table.
inline constexpr int Header_N = 1261;
inline constexpr int Header_Time_On_Air = 1262;
inline constexpr int Header_Period = 1263;
inline constexpr int Header_Airtime_Per_Day = 1264;
inline constexpr int Header_Findings = 1265;
inline constexpr int Btn_Findings = 1266; // holds %d, the number of findings
inline constexpr int Hint_Findings = 1267;
inline constexpr int On_Event = 1268;
// Totals line: 1269 + frames + 1270 + seconds + 1271.
inline constexpr int Totals_Per_Day = 1269;
inline constexpr int Totals_Frames = 1270;
inline constexpr int Totals_Seconds = 1271; // with the public network's fair-use budget
inline constexpr int Totals_Seconds_Private = 1340;
inline constexpr int Data_Rate = 1272;

// Short names of the finding kinds, in the order of Budget_Finding_Kind.
inline constexpr int Finding_Names[] = {1273, 1274, 1275, 1276, 1277, 1278, 1279,
                                        1280, 1281, 1320, 1321, 1322, 1323};
// Explanations, followed by the figure the finding is about where it has one.
inline constexpr int Dwell_Never_Sent = 1282;
inline constexpr int Dwell_Refused = 1283;
inline constexpr int Duty_Cycle = 1284;
inline constexpr int Hourly_Duty_Cycle = 1285;
inline constexpr int Downlink_Data_Rate = 1286;
inline constexpr int Application_Payload = 1287;
inline constexpr int Fair_Use = 1288;
inline constexpr int Confirmed_Downlinks = 1289;
inline constexpr int Adaptive_Data_Rate = 1290;
inline constexpr int Unknown_Data_Rate = 1291;
inline constexpr int Not_Default_Channel = 1324;
inline constexpr int Adr_Lowest_Rate = 1325; // %d: the bytes the lowest data rate carries
inline constexpr int Fixed_SF_Fair_Use = 1326;
inline constexpr int Over_Payload = 1327;
// EU868 FSK: the 0.1 % band of 868.8 MHz, for one rule and for the hour.
inline constexpr int Duty_Cycle_FSK = 1328;
inline constexpr int Hourly_Duty_Cycle_FSK = 1329;
// The fair-use findings name whose policy they apply.
inline constexpr int Public_Fair_Use = 1330;
inline constexpr int Public_Confirmed_Downlinks = 1331;
// The details beside the figures: %d takes the figure.
inline constexpr int Detail_FOpts = 1332;
inline constexpr int Detail_Retry = 1333;
// Severity and rule in front of each explanation.
inline constexpr int Error = 1292;
inline constexpr int Warning = 1293;
inline constexpr int Note = 1294;
inline constexpr int Rule = 1295;
} // namespace Airtime_Budget_Text
