#pragma once
// What the uplink rules cost on air for the band and data rate of the parameter file: the frame
// of each enabled uplink rule, its time on air, its frames and airtime per day, and the findings
// against the dwell time, the duty cycle, the downlink-only data rates, the default channels, the
// payload limits (at the configured data rate and at the lowest one adaptive data rate may fall to)
// and The Things Network's fair-use policy. The budget only informs: it never stops OK or the
// update (OK refuses on its own what the error findings say).

#include "params/Region_Table.h"
#include "rules/Rules_Table.h"

#include <QList>
#include <QString>
#include <optional>

struct Par_Gen_Limits;

// Framing around the application payload N: MHDR 1, FHDR 7 without options, FPort 1, MIC 4.
constexpr int LoRaWAN_Frame_Overhead = 13;
// MAC answers ride in FOpts and grow an uplink by up to this many bytes.
constexpr int Max_FOpts_Bytes = 15;

// Time on air in milliseconds of a PHY payload of phy_bytes: LoRa with explicit header, CRC on,
// coding rate 4/5, 8 preamble symbols and low-data-rate optimisation at 125 kHz with SF 11 and 12;
// FSK with 5 preamble, 3 sync, 1 length and 2 CRC bytes. Empty for an Unknown modulation.
std::optional<double> Time_On_Air_Ms(const LoRa_Modulation& modulation, qint64 phy_bytes);

// Findings. The keys of the command line's report are fixed for each kind (Budget_Finding_Key).
enum class Budget_Finding_Kind {
    Dwell_Time,          // a frame over 400 ms where a dwell limit holds
    Duty_Cycle,          // a timer rule alone breaks the 1 % duty cycle
    Hourly_Duty_Cycle,   // the timer rules together use more than 36 s per hour
    Downlink_Data_Rate,  // data rates 8 to 13 of US915, US915-Hybrid and AU915 are downlink rates
    Application_Payload, // AS923: the application payload exceeds the limit below the table's
    Fair_Use,            // more than 30 s of uplink airtime per day
    Confirmed_Downlinks, // confirmed uplinks: more frames per day than 10 acknowledgements
    Adaptive_Data_Rate,  // with adaptive data rate the figures hold for the configured rate
    Unknown_Data_Rate,   // band and data rate do not match an item of the regional table
    Not_Default_Channel, // the data rate is on none of the band's default channels
    Adr_Lowest_Rate,     // with adaptive data rate: the frame does not fit the band's lowest rate
    Fixed_SF_Fair_Use,   // public network: SF11 or SF12 at 125 kHz with adaptive data rate off
    Over_Payload         // Num. Byte above the payload limit of the parameter file
};

enum class Budget_Severity { Error, Warning, Note };

struct Budget_Finding {
    Budget_Finding_Kind Kind;
    Budget_Severity Severity;
    int Rule = -1;    // rule number; -1 for a finding about the configuration as a whole
    double Value = 0; // what was found: time on air (ms), period (s), data rate, bytes,
                      // airtime per hour or day (s), frames per day
    double Limit = 0; // what it is compared with: 400 ms, the shortest period (s), the byte
                      // limit, 36 s, 30 s, 10 downlinks
    // Duty-cycle findings of FSK: the 0.1 % band where the common channel plans send it.
    bool Channel_Dependent = false;
};
// Value and Limit of the findings added last: Not_Default_Channel and Fixed_SF_Fair_Use give the
// data rate; Adr_Lowest_Rate the lowest data rate the frame fits (Value) and the application
// payload the band's lowest data rate carries (Limit); Over_Payload Num. Byte and its bound.

// Limits the findings compare with.
namespace Budget_Limit {
constexpr double Dwell_Time_Ms = 400;
constexpr double Duty_Cycle = 0.01;
constexpr double Duty_Cycle_Seconds_Per_Hour = 36;
// EU868 FSK (868.8 MHz in the common channel plans) lies in the 868.7-869.2 MHz band.
constexpr double FSK_Duty_Cycle = 0.001;
constexpr double FSK_Duty_Cycle_Seconds_Per_Hour = 3.6;
constexpr double Fair_Use_Seconds_Per_Day = 30;
constexpr double Confirmed_Downlinks_Per_Day = 10;
constexpr int AS923_Header_Bytes = 8; // AS923 table values are MAC payloads: N + 8
} // namespace Budget_Limit

// What the budget needs from the parameter file.
struct Budget_Settings {
    QString Band;              // LoRa_RF_Band item text
    QString Data_Rate;         // LoRa_DataRate item text
    QString Transmission_Type; // LoRa_Transmission_Type item text; "Confirmed" counts as such
    bool Adaptive_Data_Rate = false;
    bool Public_Network = false; // LoRa_Network_Type is the public one (Is_Public_Network)
    // LoRa_Payload_Size, which bounds Num. Byte as the rules check does; empty: not checked.
    std::optional<int> Max_Payload_Size;
};

// The settings as the parameter file stores them (Read_Par_Gen_Limits).
Budget_Settings Budget_Settings_Of(const Par_Gen_Limits& limits);

// One enabled uplink rule.
struct Budget_Rule {
    int Row = 0;  // table row
    int Rule = 0; // rule number: row - 1
    QString Mnemonic;
    std::optional<int> Num_Bytes;               // empty when Num. Byte is not a whole number >= 0
    std::optional<int> Frame_Bytes;             // PHY payload: Num. Byte + 2 + 13
    std::optional<double> Time_On_Air_Ms;       // empty too for a Num. Byte over the limit
    std::optional<double> Time_On_Air_FOpts_Ms; // with Max_FOpts_Bytes more
    bool On_Timer = false;
    bool On_Event = false;       // sent on change or on command
    std::optional<int> Period_S; // timer rules with a period above 0
    std::optional<double> Frames_Per_Day;
    std::optional<double> Airtime_Per_Day_S;
    // Confirmed frames: the airtime per day when each frame is sent once more (no acknowledgement).
    std::optional<double> Airtime_Per_Day_Retry_S;
    QList<Budget_Finding> Findings;
};

struct Airtime_Budget {
    Budget_Settings Settings;
    LoRa_Modulation Modulation; // Unknown unless the data rate is an item of the band
    bool Confirmed = false;
    QList<Budget_Rule> Rules; // the enabled uplink rules, in table order
    // Sums over the timer rules.
    double Frames_Per_Day = 0;
    std::optional<double> Airtime_Per_Day_S; // empty without a known modulation
    std::optional<double> Airtime_Per_Hour_S;
    std::optional<double> Airtime_Per_Day_Retry_S; // confirmed frames, one retry each
    QList<Budget_Finding> Findings;                // about the configuration as a whole

    // Every finding: the rules' in table order, then those of the configuration.
    QList<Budget_Finding> All_Findings() const;
};

// The budget of the enabled uplink rules of the table (the rows above the first blank Start
// Byte) for the settings. Cells are read as the checks read them: a leading blank is accepted,
// anything but a whole number counts as missing.
Airtime_Budget Compute_Airtime_Budget(const Budget_Settings& settings, const Rules_Table& uplink);
