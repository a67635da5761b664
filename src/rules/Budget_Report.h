#pragma once
// The airtime budget as people and scripts read it: the figures as text, the findings in the
// user's language, and the plain and JSON reports of the command line.

#include "rules/Airtime_Budget.h"

#include <QJsonDocument>
#include <QString>

class Text_Table;

// The fixed English key of a finding kind in the command line's reports ("dwell", "duty_cycle",
// ...); never translated.
QString Budget_Finding_Key(Budget_Finding_Kind kind);

// A figure rounded to three decimals, and its text with the trailing zeros dropped ("41.216",
// "1440", "0.5"): the window and both reports show the same digits.
double Budget_Round(double value);
QString Budget_Figure(double value);
// The same figure as the language of texts writes it, with its decimal separator ("0,5"): the
// window and the report; the command line's reports keep the point.
QString Budget_Figure(double value, const Text_Table& texts);

// "SF7/125 kHz" or "FSK 50 kbps"; empty for an unknown modulation.
QString Modulation_Text(const LoRa_Modulation& modulation);

// The short name of a finding kind, for the findings column.
QString Budget_Finding_Name(Budget_Finding_Kind kind, const Text_Table& texts);

// One finding in full: its severity, the rule it concerns (if any), the explanation and the
// figure it is about.
QString Budget_Finding_Text(const Budget_Finding& finding, const Text_Table& texts);

// The cells of a rule's line, as the budget view and the commissioning report show them: the time
// on air, the period (seconds; "on event" for a rule sent only on change or command), the airtime
// per day and the short names of its findings, figures in the language of texts. A figure that is
// unknown is empty.
QString Budget_Time_On_Air_Text(const Budget_Rule& rule, const Text_Table& texts);
// The details beside the figures, empty where they do not apply: the time on air with the most
// MAC answers an uplink may carry, and the airtime per day of confirmed frames each sent once more.
QString Budget_Time_On_Air_Detail(const Budget_Rule& rule, const Text_Table& texts);
QString Budget_Retry_Detail(const std::optional<double>& airtime_per_day_retry_s,
                            const Text_Table& texts);
QString Budget_Period_Text(const Budget_Rule& rule, const Text_Table& texts);
QString Budget_Airtime_Text(const Budget_Rule& rule, const Text_Table& texts);
QString Budget_Finding_Names(const QList<Budget_Finding>& findings, const Text_Table& texts);

// The radio settings the budget holds for: the band, then the data rate and its modulation, or
// that the data rate is not one of the band's.
QString Budget_Radio_Text(const Airtime_Budget& budget, const Text_Table& texts);

// The totals per day: frames and seconds on air ("-" without a known modulation), with the
// fair-use budget on the public network.
QString Budget_Totals_Text(const Airtime_Budget& budget, const Text_Table& texts);

// The report of `fabricor-cli budget DIR --json`:
// {"band", "data_rate", "spreading_factor", "bandwidth_khz", "public_network",
//  "rules": [{"rule", "num_bytes", "frame_bytes", "time_on_air_ms", "time_on_air_with_fopts_ms",
//             "period_s", "frames_per_day", "airtime_per_day_s", "airtime_per_day_with_retry_s",
//             "findings": [keys]}],
//  "totals": {"airtime_per_day_s", "airtime_per_day_with_retry_s", "frames_per_day"},
//  "findings": [keys of the configuration]}
// with null where a figure is unknown (data rate not of the band, cell not a number, Num. Byte
// over the limit, no timer) or does not apply (retries of unconfirmed frames).
QJsonDocument Budget_Json(const Airtime_Budget& budget);

// The plain report of `fabricor-cli budget DIR`: the radio settings, one line per enabled uplink
// rule, the totals; each line ends with a newline.
QString Budget_Text(const Airtime_Budget& budget);
