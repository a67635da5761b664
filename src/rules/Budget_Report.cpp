/*
 * Turns a computed Airtime_Budget into text: localized finding texts, column texts and totals for
 * the table beside the rules, plus a JSON document and a plain-text report for the command line.
 * Every figure passes through Budget_Round or Budget_Figure, so both reports and the table show at
 * most three decimals. The command-line reports name findings by the fixed keys of
 * Budget_Finding_Key, while the window uses Text_Table strings looked up by the numbers in
 * Airtime_Budget_Text. Nothing here recomputes the budget; the functions only read what
 * Compute_Airtime_Budget filled in.
 */
#include "rules/Budget_Report.h"

#include "params/Par_Gen_Texts.h"
#include "rules/Airtime_Budget_Texts.h"
#include "texts/Text_Table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {

// Integer fields such as byte counts and the period go out unrounded as JSON numbers, and an empty
// optional becomes JSON null rather than 0.
template <typename T> QJsonValue Json_Of(const std::optional<T>& value)
{
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

// Derived figures are rounded to thousandths first, e.g. 2.71828 becomes 2.718; an empty optional
// becomes null.
QJsonValue Json_Figure(const std::optional<double>& value)
{
    return value ? QJsonValue(Budget_Round(*value)) : QJsonValue(QJsonValue::Null);
}

// Keys keep the order the findings were appended in, so duplicates of a kind appear once per
// finding.
QJsonArray Json_Keys(const QList<Budget_Finding>& findings)
{
    QJsonArray keys;
    for (const Budget_Finding& f : findings)
        keys.append(Budget_Finding_Key(f.Kind));
    return keys;
}

// An empty list yields an empty string, so a line without findings carries no "; findings:" tail.
QString Keys_Text(const QList<Budget_Finding>& findings)
{
    if (findings.isEmpty())
        return QString();
    QStringList keys;
    for (const Budget_Finding& f : findings)
        keys << Budget_Finding_Key(f.Kind);
    return QStringLiteral("; findings: ") + keys.join(QStringLiteral(", "));
}

// One report line per enabled rule; Make_Rule sets Time_On_Air_FOpts_Ms whenever it sets
// Time_On_Air_Ms, so the inner dereference holds. Frame_Bytes is empty only when Num. Byte plus
// framing passes the int range, shown as "?".
QString Rule_Line(const Budget_Rule& rule)
{
    QString line = QStringLiteral("rule %1: ").arg(rule.Rule);
    if (!rule.Num_Bytes)
        line += QStringLiteral("Num. Byte is not a number");
    else
        line +=
            QStringLiteral("%1 bytes, frame %2 bytes, %3")
                .arg(*rule.Num_Bytes)
                .arg(rule.Frame_Bytes ? QString::number(*rule.Frame_Bytes) : QStringLiteral("?"))
                .arg(rule.Time_On_Air_Ms
                         ? Budget_Figure(*rule.Time_On_Air_Ms) +
                               QStringLiteral(" ms on air (up to %1 ms with MAC answers)")
                                   .arg(Budget_Figure(*rule.Time_On_Air_FOpts_Ms))
                         : QStringLiteral("time on air unknown"));
    // Period_S and Frames_Per_Day are set together in Make_Rule, so Frames_Per_Day is present
    // here.
    if (rule.Period_S) {
        line += QStringLiteral(", every %1 s, %2 frames/day")
                    .arg(*rule.Period_S)
                    .arg(Budget_Figure(*rule.Frames_Per_Day));
        if (rule.Airtime_Per_Day_S)
            line += QStringLiteral(", %1 s/day").arg(Budget_Figure(*rule.Airtime_Per_Day_S));
        // Present only for confirmed transmission and only when the time on air is known.
        if (rule.Airtime_Per_Day_Retry_S)
            line += QStringLiteral(" (%1 s/day with one retry each)")
                        .arg(Budget_Figure(*rule.Airtime_Per_Day_Retry_S));
    } else if (rule.On_Timer) {
        // A ticked timer whose Time cell is missing, not a whole number or not above 0.
        line += QStringLiteral(", timer without a period");
    }
    if (rule.On_Event)
        line += QStringLiteral(", on change or command");
    // A rule with neither trigger ticked still appears, with its frame figures, but adds nothing
    // to the totals.
    if (!rule.On_Timer && !rule.On_Event)
        line += QStringLiteral(", never sent (no trigger)");
    return line + Keys_Text(rule.Findings) + u'\n';
}

} // namespace

QString Budget_Finding_Key(Budget_Finding_Kind kind)
{
    // The keys are part of the command-line report's format, one fixed key per kind; the trailing
    // empty string is reached only for a value outside the enumeration.
    switch (kind) {
    case Budget_Finding_Kind::Dwell_Time:
        return QStringLiteral("dwell");
    case Budget_Finding_Kind::Duty_Cycle:
        return QStringLiteral("duty_cycle");
    case Budget_Finding_Kind::Hourly_Duty_Cycle:
        return QStringLiteral("duty_cycle_hourly");
    case Budget_Finding_Kind::Downlink_Data_Rate:
        return QStringLiteral("downlink_data_rate");
    case Budget_Finding_Kind::Application_Payload:
        return QStringLiteral("application_payload");
    case Budget_Finding_Kind::Fair_Use:
        return QStringLiteral("fair_use");
    case Budget_Finding_Kind::Confirmed_Downlinks:
        return QStringLiteral("confirmed_downlinks");
    case Budget_Finding_Kind::Adaptive_Data_Rate:
        return QStringLiteral("adaptive_data_rate");
    case Budget_Finding_Kind::Unknown_Data_Rate:
        return QStringLiteral("unknown_data_rate");
    case Budget_Finding_Kind::Not_Default_Channel:
        return QStringLiteral("not_default_channel");
    case Budget_Finding_Kind::Adr_Lowest_Rate:
        return QStringLiteral("adr_lowest_rate");
    case Budget_Finding_Kind::Fixed_SF_Fair_Use:
        return QStringLiteral("fixed_sf_fair_use");
    case Budget_Finding_Kind::Over_Payload:
        return QStringLiteral("over_payload");
    }
    return QString();
}

double Budget_Round(double value)
{
    // Rounds to thousandths, halves away from zero: 46.33649 becomes 46.336, 0.0125 becomes 0.013.
    return std::round(value * 1000) / 1000;
}

QString Budget_Figure(double value)
{
    // QString::number always writes a point, e.g. 400 gives "400.000"; the loop trims it to "400",
    // and 46.500 to "46.5".
    QString text = QString::number(Budget_Round(value), 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString Budget_Figure(double value, const Text_Table& texts)
{
    // The same text with the point swapped for the decimal separator of the text table's language,
    // for the window; the command-line reports keep the point.
    return Budget_Figure(value).replace(u'.', texts.Text(Par_Gen_Text::Decimal_Separator));
}

QString Modulation_Text(const LoRa_Modulation& m)
{
    // Unknown gives an empty string; callers handle it separately before calling.
    switch (m.Which) {
    case LoRa_Modulation::Kind::LoRa:
        return QStringLiteral("SF%1/%2 kHz").arg(m.Spreading_Factor).arg(m.Bandwidth_kHz);
    case LoRa_Modulation::Kind::FSK:
        return QStringLiteral("FSK %1 kbps").arg(m.Bit_Rate_kbps);
    case LoRa_Modulation::Kind::Unknown:
        break;
    }
    return QString();
}

QString Budget_Finding_Name(Budget_Finding_Kind kind, const Text_Table& texts)
{
    // Finding_Names is indexed by the enumerator's position, so a new kind must be added to the
    // enumeration and the array at the same place; both now hold 13 entries.
    return texts.Text(Airtime_Budget_Text::Finding_Names[int(kind)]);
}

QString Budget_Finding_Text(const Budget_Finding& f, const Text_Table& texts)
{
    using namespace Airtime_Budget_Text;
    // The text is built as severity word, then the rule prefix when the finding belongs to one
    // rule (Rule >= 0), then the explanation and, for most kinds, one figure.
    QString text = texts.Text(f.Severity == Budget_Severity::Error     ? Error
                              : f.Severity == Budget_Severity::Warning ? Warning
                                                                       : Note);
    if (f.Rule >= 0)
        text += texts.Text(Rule) + QString::number(f.Rule) + QStringLiteral(": ");
    switch (f.Kind) {
    case Budget_Finding_Kind::Dwell_Time:
        // An Error dwell finding comes only from the US915 125 kHz channels, whose frames are
        // never sent; the Warning from AS923 and AU915, where the network may refuse them.
        return text +
               texts.Text(f.Severity == Budget_Severity::Error ? Dwell_Never_Sent : Dwell_Refused) +
               Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Duty_Cycle:
        // Shows Limit, the shortest period that keeps the duty cycle, not the configured period in
        // Value.
        return text + texts.Text(f.Channel_Dependent ? Duty_Cycle_FSK : Duty_Cycle) +
               Budget_Figure(f.Limit, texts);
    case Budget_Finding_Kind::Hourly_Duty_Cycle:
        return text + texts.Text(f.Channel_Dependent ? Hourly_Duty_Cycle_FSK : Hourly_Duty_Cycle) +
               Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Downlink_Data_Rate:
        return text + texts.Text(Downlink_Data_Rate) + Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Application_Payload:
        return text + texts.Text(Application_Payload) + Budget_Figure(f.Limit, texts);
    case Budget_Finding_Kind::Fair_Use:
        return text + texts.Text(Public_Fair_Use) + Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Confirmed_Downlinks:
        return text + texts.Text(Public_Confirmed_Downlinks) + Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Adaptive_Data_Rate:
        return text + texts.Text(Adaptive_Data_Rate);
    case Budget_Finding_Kind::Unknown_Data_Rate:
        return text + texts.Text(Unknown_Data_Rate);
    case Budget_Finding_Kind::Not_Default_Channel:
        return text + texts.Text(Not_Default_Channel) + Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Adr_Lowest_Rate:
        // Limit, the bytes the lowest data rate carries, fills the %d of the text; Value, the
        // lowest data rate the frame fits, follows as the figure.
        return text + texts.Format(Adr_Lowest_Rate, int(f.Limit)) + Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Fixed_SF_Fair_Use:
        return text + texts.Text(Fixed_SF_Fair_Use) + Budget_Figure(f.Value, texts);
    case Budget_Finding_Kind::Over_Payload:
        return text + texts.Text(Over_Payload) + Budget_Figure(f.Limit, texts);
    }
    return text;
}

QString Budget_Time_On_Air_Text(const Budget_Rule& rule, const Text_Table& texts)
{
    // Empty when the modulation is unknown or Num. Byte is over the payload limit, so the cell
    // stays blank.
    return rule.Time_On_Air_Ms ? Budget_Figure(*rule.Time_On_Air_Ms, texts) : QString();
}

QString Budget_Time_On_Air_Detail(const Budget_Rule& rule, const Text_Table& texts)
{
    // Empty under the same conditions as the plain time on air, since both are set together.
    if (!rule.Time_On_Air_FOpts_Ms)
        return QString();
    return texts.Format_Values(Airtime_Budget_Text::Detail_FOpts,
                               {Budget_Figure(*rule.Time_On_Air_FOpts_Ms, texts)});
}

QString Budget_Retry_Detail(const std::optional<double>& airtime_per_day_retry_s,
                            const Text_Table& texts)
{
    // Empty unless the transmission is confirmed and the airtime per day is known.
    if (!airtime_per_day_retry_s)
        return QString();
    return texts.Format_Values(Airtime_Budget_Text::Detail_Retry,
                               {Budget_Figure(*airtime_per_day_retry_s, texts)});
}

QString Budget_Period_Text(const Budget_Rule& rule, const Text_Table& texts)
{
    // A rule with both a timer without a valid period and an event trigger shows an empty cell;
    // only event-only rules get the on-event text.
    if (rule.Period_S)
        return QString::number(*rule.Period_S);
    return !rule.On_Timer && rule.On_Event ? texts.Text(Airtime_Budget_Text::On_Event) : QString();
}

QString Budget_Airtime_Text(const Budget_Rule& rule, const Text_Table& texts)
{
    return rule.Airtime_Per_Day_S ? Budget_Figure(*rule.Airtime_Per_Day_S, texts) : QString();
}

QString Budget_Finding_Names(const QList<Budget_Finding>& findings, const Text_Table& texts)
{
    QStringList names;
    for (const Budget_Finding& f : findings)
        names << Budget_Finding_Name(f.Kind, texts);
    return names.join(QStringLiteral(", "));
}

QString Budget_Radio_Text(const Airtime_Budget& budget, const Text_Table& texts)
{
    // Two spaces separate the parts; for an unknown data rate the short name of that finding
    // replaces the data rate and modulation.
    const QString band = budget.Settings.Band + QStringLiteral("  ");
    if (budget.Modulation.Which == LoRa_Modulation::Kind::Unknown)
        return band + Budget_Finding_Name(Budget_Finding_Kind::Unknown_Data_Rate, texts);
    return band + texts.Text(Airtime_Budget_Text::Data_Rate) +
           QString::number(budget.Modulation.Data_Rate) + QStringLiteral("  ") +
           Modulation_Text(budget.Modulation);
}

QString Budget_Totals_Text(const Airtime_Budget& budget, const Text_Table& texts)
{
    using namespace Airtime_Budget_Text;
    // Frames per day is always a number, 0 without timer rules; the airtime shows "-" when the
    // modulation is unknown, and the closing text differs because the fair-use budget applies only
    // to the public network.
    return texts.Text(Totals_Per_Day) + Budget_Figure(budget.Frames_Per_Day, texts) +
           texts.Text(Totals_Frames) +
           (budget.Airtime_Per_Day_S ? Budget_Figure(*budget.Airtime_Per_Day_S, texts)
                                     : QStringLiteral("-")) +
           texts.Text(budget.Settings.Public_Network ? Totals_Seconds : Totals_Seconds_Private);
}

// Every rule and every total field is present in each document; missing figures are null rather
// than left out, so consumers see a fixed shape.
QJsonDocument Budget_Json(const Airtime_Budget& budget)
{
    const LoRa_Modulation& m = budget.Modulation;
    const bool known = m.Which != LoRa_Modulation::Kind::Unknown;
    // FSK has neither spreading factor nor bandwidth, so those two keys are null unless the
    // modulation is LoRa.
    const bool lora = m.Which == LoRa_Modulation::Kind::LoRa;
    QJsonArray rules;
    for (const Budget_Rule& rule : budget.Rules) {
        QJsonObject r;
        r.insert(QStringLiteral("rule"), rule.Rule);
        r.insert(QStringLiteral("num_bytes"), Json_Of(rule.Num_Bytes));
        r.insert(QStringLiteral("frame_bytes"), Json_Of(rule.Frame_Bytes));
        r.insert(QStringLiteral("time_on_air_ms"), Json_Figure(rule.Time_On_Air_Ms));
        r.insert(QStringLiteral("time_on_air_with_fopts_ms"),
                 Json_Figure(rule.Time_On_Air_FOpts_Ms));
        r.insert(QStringLiteral("period_s"), Json_Of(rule.Period_S));
        r.insert(QStringLiteral("frames_per_day"), Json_Figure(rule.Frames_Per_Day));
        r.insert(QStringLiteral("airtime_per_day_s"), Json_Figure(rule.Airtime_Per_Day_S));
        r.insert(QStringLiteral("airtime_per_day_with_retry_s"),
                 Json_Figure(rule.Airtime_Per_Day_Retry_S));
        r.insert(QStringLiteral("findings"), Json_Keys(rule.Findings));
        rules.append(r);
    }
    QJsonObject totals;
    totals.insert(QStringLiteral("airtime_per_day_s"), Json_Figure(budget.Airtime_Per_Day_S));
    totals.insert(QStringLiteral("airtime_per_day_with_retry_s"),
                  Json_Figure(budget.Airtime_Per_Day_Retry_S));
    // Written as a plain rounded number, never null, since the sum starts at 0.
    totals.insert(QStringLiteral("frames_per_day"), Budget_Round(budget.Frames_Per_Day));

    QJsonObject top;
    top.insert(QStringLiteral("band"), budget.Settings.Band);
    top.insert(QStringLiteral("data_rate"),
               known ? QJsonValue(m.Data_Rate) : QJsonValue(QJsonValue::Null));
    top.insert(QStringLiteral("spreading_factor"),
               lora ? QJsonValue(m.Spreading_Factor) : QJsonValue(QJsonValue::Null));
    top.insert(QStringLiteral("bandwidth_khz"),
               lora ? QJsonValue(m.Bandwidth_kHz) : QJsonValue(QJsonValue::Null));
    top.insert(QStringLiteral("public_network"), budget.Settings.Public_Network);
    top.insert(QStringLiteral("rules"), rules);
    top.insert(QStringLiteral("totals"), totals);
    // Only the configuration's findings go here; each rule's findings sit in its own object.
    top.insert(QStringLiteral("findings"), Json_Keys(budget.Findings));
    return QJsonDocument(top);
}

// Plain report: a header line of band, data rate, transmission type, network and adaptive data
// rate, then one line per rule, then the totals with the configuration's finding keys, each line
// ending in a newline.
QString Budget_Text(const Airtime_Budget& budget)
{
    const LoRa_Modulation& m = budget.Modulation;
    QString text = budget.Settings.Band + QStringLiteral(", ");
    // The data rate number is shown only when it names an item of the band's list.
    if (m.Which == LoRa_Modulation::Kind::Unknown)
        text += QStringLiteral("data rate not of the band");
    else
        text += QStringLiteral("data rate %1, %2").arg(m.Data_Rate).arg(Modulation_Text(m));
    text += budget.Confirmed ? QStringLiteral(", confirmed") : QStringLiteral(", unconfirmed");
    text += budget.Settings.Public_Network ? QStringLiteral(", public network")
                                           : QStringLiteral(", private network");
    if (budget.Settings.Adaptive_Data_Rate)
        text += QStringLiteral(", adaptive data rate");
    text += u'\n';
    for (const Budget_Rule& rule : budget.Rules)
        text += Rule_Line(rule);
    text += QStringLiteral("total: %1 frames/day").arg(Budget_Figure(budget.Frames_Per_Day));
    if (budget.Airtime_Per_Day_S)
        text += QStringLiteral(", %1 s/day").arg(Budget_Figure(*budget.Airtime_Per_Day_S));
    if (budget.Airtime_Per_Day_Retry_S)
        text += QStringLiteral(" (%1 s/day with one retry each)")
                    .arg(Budget_Figure(*budget.Airtime_Per_Day_Retry_S));
    return text + Keys_Text(budget.Findings) + u'\n';
}
