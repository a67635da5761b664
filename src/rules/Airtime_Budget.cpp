#include "rules/Airtime_Budget.h"

#include "common/Text_Utils.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Limits.h"
#include "params/Region_Table.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Seconds_Per_Day = 86400;
constexpr double Hours_Per_Day = 24;

// LoRa frame: preamble symbols (8 programmed + 4.25), explicit header, CRC, coding rate 4/5.
constexpr double Preamble_Symbols = 8 + 4.25;
constexpr int Header_Symbols = 8;
constexpr int Coding_Rate = 1; // 4/(4 + CR)
constexpr int Crc_Bits = 16;
// FSK frame bytes around the PHY payload: preamble 5, sync word 3, length 1, CRC 2.
constexpr int FSK_Overhead_Bytes = 5 + 3 + 1 + 2;

// Bands by their item text in the band list.
bool Is_Band(const QString& band, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return band == QLatin1String(name); });
}

bool Has_Downlink_Only_Rates(const QString& band)
{
    return Is_Band(band, {"US915", "US915-Hybrid", "AU915"});
}
constexpr int First_Downlink_Only_Rate = 8;
constexpr int Last_Downlink_Only_Rate = 13;

// LoRa symbols of the payload part: 8 + max(ceil((8 PL - 4 SF + 28 + 16) / (4 (SF - 2 DE)))
// (CR + 4), 0).
qint64 Payload_Symbols(int sf, bool low_rate_optimise, qint64 phy_bytes)
{
    const qint64 bits = 8 * phy_bytes - 4 * sf + 28 + Crc_Bits;
    const qint64 per_block = 4 * (sf - (low_rate_optimise ? 2 : 0));
    const qint64 blocks = bits > 0 ? (bits + per_block - 1) / per_block : 0;
    return Header_Symbols + blocks * (Coding_Rate + 4);
}

Budget_Finding Finding(Budget_Finding_Kind kind, Budget_Severity severity, int rule,
                       double value = 0, double limit = 0)
{
    return {kind, severity, rule, value, limit};
}

// The data rates the default channels carry: EU868 and AS923 data rates 6 and 7 and IN865 data
// rate 7 are on none, and a join accept's channel list adds only channels of data rates 0 to 5.
bool On_Default_Channels(const QString& band, int data_rate)
{
    if (Is_Band(band, {"EU868", "AS923"}))
        return data_rate < 6;
    if (Is_Band(band, {"IN865"}))
        return data_rate < 7;
    return true;
}

// Bands where an uplink may be refused for its time on air: the US915 125 kHz channels always,
// AS923 and AU915 while the network keeps the limit.
bool Has_Dwell_Limit(const QString& band)
{
    return Is_Band(band, {"US915", "US915-Hybrid", "AS923", "AU915"});
}

// The share of time the band allows the rules' channel: EU868 1 %, its FSK channel 0.1 %.
double Duty_Cycle_Of(const LoRa_Modulation& m)
{
    return m.Which == LoRa_Modulation::Kind::FSK ? Budget_Limit::FSK_Duty_Cycle
                                                 : Budget_Limit::Duty_Cycle;
}

// The application payload N (Num. Byte + 2) an uplink data-rate item of the band carries: the
// regional table's maximum (less the MAC header for AS923, whose table gives MAC payloads) and,
// where the band has a dwell limit, no more than a frame of 400 ms on air; -1 when not even an
// empty payload stays within the dwell time.
int Application_Capacity(const QString& band, const LoRa_Data_Rate& item)
{
    int capacity =
        item.Max_Payload - (Is_Band(band, {"AS923"}) ? Budget_Limit::AS923_Header_Bytes : 0);
    if (!Has_Dwell_Limit(band))
        return capacity;
    const LoRa_Modulation m = Decode_Data_Rate(item.Text);
    while (capacity >= 0 && Time_On_Air_Ms(m, capacity + LoRaWAN_Frame_Overhead).value_or(0) >
                                Budget_Limit::Dwell_Time_Ms)
        --capacity;
    return capacity;
}

// What adaptive data rate may fall back on: the band's uplink data rates from the lowest up, with
// the application payload each carries.
struct Rate_Capacity {
    int Data_Rate = 0;
    int Capacity = 0;
};
QList<Rate_Capacity> Uplink_Capacities(const QString& band)
{
    QList<Rate_Capacity> rates;
    for (const LoRa_Band& b : LoRa_Region_Table()) {
        if (b.Name != band)
            continue;
        for (const LoRa_Data_Rate& item : b.Data_Rates) {
            const int data_rate = LoRa_Data_Rate_Number(item.Text);
            if (Has_Downlink_Only_Rates(band) && data_rate >= First_Downlink_Only_Rate)
                continue;
            rates.append({data_rate, Application_Capacity(band, item)});
        }
    }
    std::stable_sort(
        rates.begin(), rates.end(),
        [](const Rate_Capacity& a, const Rate_Capacity& b) { return a.Data_Rate < b.Data_Rate; });
    return rates;
}

// Findings of one rule that depend on its own frame and period.
void Rule_Findings(const Airtime_Budget& budget, const QList<Rate_Capacity>& adr_rates,
                   Budget_Rule& rule)
{
    const Budget_Settings& settings = budget.Settings;
    const QString& band = settings.Band;
    const LoRa_Modulation& m = budget.Modulation;
    if (Has_Downlink_Only_Rates(band) && m.Data_Rate >= First_Downlink_Only_Rate &&
        m.Data_Rate <= Last_Downlink_Only_Rate)
        rule.Findings.append(Finding(Budget_Finding_Kind::Downlink_Data_Rate,
                                     Budget_Severity::Error, rule.Rule, m.Data_Rate));
    if (rule.Num_Bytes && settings.Max_Payload_Size &&
        *rule.Num_Bytes > Max_Num_Byte(*settings.Max_Payload_Size)) {
        // The rules check refuses the rule: the frame is never sent, and costs nothing.
        rule.Findings.append(Finding(Budget_Finding_Kind::Over_Payload, Budget_Severity::Error,
                                     rule.Rule, *rule.Num_Bytes,
                                     double(Max_Num_Byte(*settings.Max_Payload_Size))));
        return;
    }
    if (!rule.Time_On_Air_Ms)
        return;
    const double toa = *rule.Time_On_Air_Ms;

    if (toa > Budget_Limit::Dwell_Time_Ms) {
        // US915 125 kHz channels never carry a frame over the dwell time; AS923 and AU915
        // networks keep the limit until they lift it.
        if (Is_Band(band, {"US915", "US915-Hybrid"}) && m.Which == LoRa_Modulation::Kind::LoRa &&
            m.Bandwidth_kHz == 125)
            rule.Findings.append(Finding(Budget_Finding_Kind::Dwell_Time, Budget_Severity::Error,
                                         rule.Rule, toa, Budget_Limit::Dwell_Time_Ms));
        else if (Is_Band(band, {"AS923", "AU915"}))
            rule.Findings.append(Finding(Budget_Finding_Kind::Dwell_Time, Budget_Severity::Warning,
                                         rule.Rule, toa, Budget_Limit::Dwell_Time_Ms));
    }

    if (Is_Band(band, {"EU868"}) && rule.Period_S) {
        const double shortest = std::ceil(toa / 1000 / Duty_Cycle_Of(m));
        if (*rule.Period_S < shortest) {
            Budget_Finding f = Finding(Budget_Finding_Kind::Duty_Cycle, Budget_Severity::Warning,
                                       rule.Rule, *rule.Period_S, shortest);
            f.Channel_Dependent = m.Which == LoRa_Modulation::Kind::FSK;
            rule.Findings.append(f);
        }
    }

    if (Is_Band(band, {"AS923"}) && rule.Num_Bytes) {
        const int limit =
            Find_Max_PayLoad(band, settings.Data_Rate) - Budget_Limit::AS923_Header_Bytes;
        const qint64 application_bytes = qint64(*rule.Num_Bytes) + Reserved_Payload_Bytes;
        if (application_bytes > limit)
            rule.Findings.append(Finding(Budget_Finding_Kind::Application_Payload,
                                         Budget_Severity::Warning, rule.Rule,
                                         double(application_bytes), limit));
    }

    // The lowest data rate adaptive data rate falls to is the lowest that carries a frame at all
    // (under a dwell limit the slowest rates carry none).
    const auto lowest = std::find_if(adr_rates.cbegin(), adr_rates.cend(),
                                     [](const Rate_Capacity& r) { return r.Capacity >= 0; });
    if (settings.Adaptive_Data_Rate && rule.Num_Bytes && lowest != adr_rates.cend()) {
        const qint64 application_bytes = qint64(*rule.Num_Bytes) + Reserved_Payload_Bytes;
        if (application_bytes > lowest->Capacity) {
            // Named only where some uplink data rate still carries the frame.
            const auto fits =
                std::find_if(adr_rates.cbegin(), adr_rates.cend(), [&](const Rate_Capacity& r) {
                    return r.Capacity >= application_bytes;
                });
            if (fits != adr_rates.cend())
                rule.Findings.append(Finding(Budget_Finding_Kind::Adr_Lowest_Rate,
                                             Budget_Severity::Warning, rule.Rule, fits->Data_Rate,
                                             lowest->Capacity));
        }
    }
}

Budget_Rule Make_Rule(const Airtime_Budget& budget, const Rules_Table& uplink, int row)
{
    Budget_Rule rule;
    rule.Row = row;
    rule.Rule = row - 1;
    rule.Mnemonic = uplink.Cell(row, Uplink_Col::Mnemonic);
    const int num_bytes = Text_To_Int(uplink.Cell(row, Uplink_Col::Num_Byte), -1);
    if (num_bytes >= 0) {
        rule.Num_Bytes = num_bytes;
        // 64-bit: a Num. Byte near the top of the integer range must not wrap.
        const qint64 phy_bytes =
            qint64(num_bytes) + Reserved_Payload_Bytes + LoRaWAN_Frame_Overhead;
        if (phy_bytes <= std::numeric_limits<int>::max())
            rule.Frame_Bytes = int(phy_bytes);
        const std::optional<int>& max_payload = budget.Settings.Max_Payload_Size;
        if (!max_payload || num_bytes <= Max_Num_Byte(*max_payload)) {
            rule.Time_On_Air_Ms = Time_On_Air_Ms(budget.Modulation, phy_bytes);
            rule.Time_On_Air_FOpts_Ms =
                Time_On_Air_Ms(budget.Modulation, phy_bytes + Max_FOpts_Bytes);
        }
    }
    rule.On_Timer = uplink.Is_Ticked(row, Uplink_Col::On_Timer);
    rule.On_Event =
        uplink.Is_Ticked(row, Uplink_Col::On_Change) || uplink.Is_Ticked(row, Uplink_Col::On_CMD);
    const int period = Text_To_Int(uplink.Cell(row, Uplink_Col::Time), -1);
    if (rule.On_Timer && period > 0) {
        rule.Period_S = period;
        rule.Frames_Per_Day = Seconds_Per_Day / period;
        if (rule.Time_On_Air_Ms) {
            rule.Airtime_Per_Day_S = *rule.Frames_Per_Day * *rule.Time_On_Air_Ms / 1000;
            if (budget.Confirmed)
                rule.Airtime_Per_Day_Retry_S = 2 * *rule.Airtime_Per_Day_S;
        }
    }
    return rule;
}

} // namespace

std::optional<double> Time_On_Air_Ms(const LoRa_Modulation& m, qint64 phy_bytes)
{
    switch (m.Which) {
    case LoRa_Modulation::Kind::LoRa: {
        // Symbol time 2^SF / BW; whole microseconds for the LoRaWAN bandwidths.
        const double symbol_us = std::ldexp(1000.0, m.Spreading_Factor) / m.Bandwidth_kHz;
        const bool low_rate_optimise = m.Bandwidth_kHz == 125 && m.Spreading_Factor >= 11;
        const double symbols =
            Preamble_Symbols +
            double(Payload_Symbols(m.Spreading_Factor, low_rate_optimise, phy_bytes));
        return symbols * symbol_us / 1000;
    }
    case LoRa_Modulation::Kind::FSK:
        return double(FSK_Overhead_Bytes + phy_bytes) * 8 / m.Bit_Rate_kbps;
    case LoRa_Modulation::Kind::Unknown:
        break;
    }
    return std::nullopt;
}

Budget_Settings Budget_Settings_Of(const Par_Gen_Limits& limits)
{
    return {limits.RF_Band,
            limits.Data_Rate,
            limits.Transmission_Type,
            limits.Adaptive_Data_Rate,
            Is_Public_Network(limits.Network_Type),
            limits.Max_Payload_Size};
}

QList<Budget_Finding> Airtime_Budget::All_Findings() const
{
    QList<Budget_Finding> all;
    for (const Budget_Rule& rule : Rules)
        all += rule.Findings;
    return all + Findings;
}

Airtime_Budget Compute_Airtime_Budget(const Budget_Settings& settings, const Rules_Table& uplink)
{
    Airtime_Budget budget;
    budget.Settings = settings;
    // The figures are those of an item of the band's list, as the parameter window offers it.
    if (Find_Max_PayLoad(settings.Band, settings.Data_Rate) > 0)
        budget.Modulation = Decode_Data_Rate(settings.Data_Rate);
    const bool known = budget.Modulation.Which != LoRa_Modulation::Kind::Unknown;
    budget.Confirmed = Is_Confirmed_Transmission(settings.Transmission_Type);

    const QList<Rate_Capacity> adr_rates = known && settings.Adaptive_Data_Rate
                                               ? Uplink_Capacities(settings.Band)
                                               : QList<Rate_Capacity>();
    double airtime_per_day = 0;
    const int rule_rows = uplink.Rule_Rows();
    for (int row = 1; row <= rule_rows; ++row) {
        if (!uplink.Is_Enabled(row))
            continue;
        Budget_Rule rule = Make_Rule(budget, uplink, row);
        Rule_Findings(budget, adr_rates, rule);
        budget.Frames_Per_Day += rule.Frames_Per_Day.value_or(0);
        airtime_per_day += rule.Airtime_Per_Day_S.value_or(0);
        budget.Rules.append(std::move(rule));
    }

    if (!known) {
        budget.Findings.append(
            Finding(Budget_Finding_Kind::Unknown_Data_Rate, Budget_Severity::Warning, -1));
        return budget;
    }
    budget.Airtime_Per_Day_S = airtime_per_day;
    budget.Airtime_Per_Hour_S = airtime_per_day / Hours_Per_Day;
    if (budget.Confirmed)
        budget.Airtime_Per_Day_Retry_S = 2 * airtime_per_day;
    const LoRa_Modulation& m = budget.Modulation;
    if (!On_Default_Channels(settings.Band, m.Data_Rate))
        budget.Findings.append(Finding(Budget_Finding_Kind::Not_Default_Channel,
                                       Budget_Severity::Warning, -1, m.Data_Rate));
    if (settings.Adaptive_Data_Rate)
        budget.Findings.append(
            Finding(Budget_Finding_Kind::Adaptive_Data_Rate, Budget_Severity::Note, -1));
    if (Is_Band(settings.Band, {"EU868"})) {
        const double per_hour = 3600 * Duty_Cycle_Of(m);
        if (*budget.Airtime_Per_Hour_S > per_hour) {
            Budget_Finding f =
                Finding(Budget_Finding_Kind::Hourly_Duty_Cycle, Budget_Severity::Warning, -1,
                        *budget.Airtime_Per_Hour_S, per_hour);
            f.Channel_Dependent = m.Which == LoRa_Modulation::Kind::FSK;
            budget.Findings.append(f);
        }
    }
    // The Things Network's fair-use policy holds on its public community network only.
    if (!settings.Public_Network)
        return budget;
    if (!settings.Adaptive_Data_Rate && m.Which == LoRa_Modulation::Kind::LoRa &&
        m.Bandwidth_kHz == 125 && m.Spreading_Factor >= 11)
        budget.Findings.append(Finding(Budget_Finding_Kind::Fixed_SF_Fair_Use,
                                       Budget_Severity::Warning, -1, m.Data_Rate));
    if (airtime_per_day > Budget_Limit::Fair_Use_Seconds_Per_Day)
        budget.Findings.append(Finding(Budget_Finding_Kind::Fair_Use, Budget_Severity::Note, -1,
                                       airtime_per_day, Budget_Limit::Fair_Use_Seconds_Per_Day));
    if (budget.Confirmed && budget.Frames_Per_Day > Budget_Limit::Confirmed_Downlinks_Per_Day)
        budget.Findings.append(Finding(Budget_Finding_Kind::Confirmed_Downlinks,
                                       Budget_Severity::Note, -1, budget.Frames_Per_Day,
                                       Budget_Limit::Confirmed_Downlinks_Per_Day));
    return budget;
}
