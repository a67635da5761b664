#pragma once
// Text numbers of the airtime budget and the map of the data area, beside the rules tables.

namespace Budget_Texts {
constexpr int Title = 1260;
// Columns of the budget table.
constexpr int Header_N = 1261;
constexpr int Header_Time_On_Air = 1262;
constexpr int Header_Period = 1263;
constexpr int Header_Airtime_Per_Day = 1264;
constexpr int Header_Findings = 1265;
constexpr int Btn_Findings = 1266; // holds %d, the number of findings
constexpr int Hint_Findings = 1267;
constexpr int On_Event = 1268;
// Totals line: 1269 + frames + 1270 + seconds + 1271.
constexpr int Totals_Per_Day = 1269;
constexpr int Totals_Frames = 1270;
constexpr int Totals_Seconds = 1271;
constexpr int Data_Rate = 1272;

// Short names of the finding kinds, in the order of Budget_Finding_Kind.
constexpr int Finding_Names[] = {1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281};
// Explanations, followed by the figure the finding is about where it has one.
constexpr int Dwell_Never_Sent = 1282;
constexpr int Dwell_Refused = 1283;
constexpr int Duty_Cycle = 1284;
constexpr int Hourly_Duty_Cycle = 1285;
constexpr int Downlink_Data_Rate = 1286;
constexpr int Application_Payload = 1287;
constexpr int Fair_Use = 1288;
constexpr int Confirmed_Downlinks = 1289;
constexpr int Adaptive_Data_Rate = 1290;
constexpr int Unknown_Data_Rate = 1291;
// Severity and rule in front of each explanation.
constexpr int Error = 1292;
constexpr int Warning = 1293;
constexpr int Note = 1294;
constexpr int Rule = 1295;
} // namespace Budget_Texts

namespace Map_Texts {
constexpr int Title = 1296;
constexpr int Shared = 1297;
constexpr int Past_End = 1298;
constexpr int Disabled = 1299;
} // namespace Map_Texts
