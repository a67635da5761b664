/*
 * Checks the airtime budget of uplink rules, from the time-on-air arithmetic and the decoding of
 * data-rate texts up to the findings, the per-rule and total figures, and the JSON and text
 * reports built from them. Most tests build Budget_Settings through Settings() and a rules table
 * through Uplink_Table from '|'-joined texts, run Compute_Airtime_Budget and compare the result as
 * text, so the order of findings and the rounding of figures are part of what is checked. The
 * default texts are filled once in initTestCase and read by the text tests; the language test
 * works on a copy so its separator does not reach the others.
 */
#include "Rules_Fixture.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Limits.h"
#include "params/Par_Gen_Texts.h"
#include "params/Region_Table.h"
#include "rules/Airtime_Budget.h"
#include "rules/Budget_Report.h"
#include "texts/Text_Table.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Data-rate items as the parameter file stores them (\t is a tab).
const QString EU_DR0 = QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]");
const QString EU_DR1 = QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]");
const QString EU_DR2 = QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]");
const QString EU_DR6 = QStringLiteral("6 - LoRa: SF7/250kHz 11000 [bit/s]");
const QString EU_DR5 = QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]");
const QString EU_DR7 = QStringLiteral("7 - FSK: 50kbps 50000 [bit/s]");
// The items differ in the spacing around the dash (a tab after it, one or two spaces, a tab before
// it), and the decoder must read the number and modulation from each form.
const QString US_DR0 = QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]");
const QString US_DR3 = QStringLiteral("3  -\tLoRa: SF7/125kHz 5470 [bit/s]");
const QString US_DR8 = QStringLiteral("8  -\tLoRa: SF12/500kHz 980 [bit/s]");
const QString Hybrid_DR0 = QStringLiteral("0  - LoRa: SF10/125kHz 980 [bit/s]");
const QString Hybrid_DR13 = QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]");
const QString AU_DR0 = QStringLiteral("0  - LoRa: SF12/125kHz 250 [bit/s]");
const QString AU_DR5 = QStringLiteral("5  - LoRa: SF7/125kHz 5470 [bit/s]");
const QString AU_DR6 = QStringLiteral("6  - LoRa: SF8/500kHz 12500 [bit/s]");
const QString AU_DR8 = QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]");
const QString AS_DR0 = QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]");
const QString AS_DR3 = QStringLiteral("3\t- LoRa: SF9/125kHz 1760 [bit/s]");
const QString AS_DR5 = QStringLiteral("5\t- LoRa: SF7/125kHz 5470 [bit/s]");
const QString AS_DR6 = QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]");
const QString AS_DR7 = QStringLiteral("7\t- FSK: 50kbps 50000 [bit/s]");
const QString IN_DR5 = QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]");
const QString IN_DR7 = QStringLiteral("7 -\tFSK: 50kbps 50000 [bit/s]");
const QString KR_IN_DR0 = QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]");

// Defaults: unconfirmed, no adaptive data rate, private network and no payload limit; the
// arguments fill Budget_Settings in its member order.
Budget_Settings Settings(const QString& band, const QString& data_rate,
                         const QString& transmission = QStringLiteral("Unconfirmed"),
                         bool adr = false, bool public_network = false,
                         std::optional<int> max_payload = std::nullopt)
{
    return {band, data_rate, transmission, adr, public_network, max_payload};
}
// Named flags so that each data row reads as words rather than bare true and false.
constexpr bool ADR = true;
constexpr bool No_ADR = false;
constexpr bool Public = true;
constexpr bool Private = false;

// Note leaves the switch and reaches the final return, so every path returns a word.
QString Severity_Word(Budget_Severity s)
{
    switch (s) {
    case Budget_Severity::Error:
        return QStringLiteral("error");
    case Budget_Severity::Warning:
        return QStringLiteral("warning");
    case Budget_Severity::Note:
        break;
    }
    return QStringLiteral("note");
}

// "rule:key/severity" for the findings of the rules, "key/severity" for the configuration's.
QStringList Findings_Of(const Airtime_Budget& budget)
{
    QStringList out;
    for (const Budget_Finding& f : budget.All_Findings())
        out << (f.Rule >= 0 ? QString::number(f.Rule) + u':' : QString()) +
                   Budget_Finding_Key(f.Kind) + u'/' + Severity_Word(f.Severity);
    return out;
}

// An absolute tolerance: the expected values are exact to the microsecond, and floating-point sums
// may differ only in their last bits.
bool Near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Rules of the figure tests: a timer rule, a disabled one, an event rule, a Num. Byte that is not a
// number, a timer without a period, then a blank Start Byte that ends the list.
const QStringList Mixed_Rules = {"Y|0|10|N|N|Y|60||temperature",  "N|10|50|N|N|Y|30||off",
                                 "Y|20|4|Y|Y|N|||event",          "Y|30|x|N|N|Y|7||bad count",
                                 "Y|40|0|N|N|Y|0||no period",     "Y| |5|N|N|Y|30||",
                                 "Y|50|5|N|N|Y|30||below the end"};

} // namespace

class Test_Airtime_Budget : public QObject {
    Q_OBJECT

    Text_Table Texts;

private slots:
    // Filled once for the whole class; Figures_Follow_The_Language copies it before changing the
    // separator.
    void initTestCase() { Texts.Fill_Default_Texts(); }

    // Reference values of public implementations (coding rate 4/5, explicit header, CRC on).
    void Time_On_Air_data()
    {
        QTest::addColumn<QString>("data_rate");
        QTest::addColumn<int>("phy_bytes");
        QTest::addColumn<double>("expected_ms");
        // Symbol time at SF7/125 kHz is 2^7 / 125 kHz = 1.024 ms; 10 bytes give 12.25 preamble
        // symbols and 8 + 4 * 5 = 28 payload symbols, and 40.25 * 1.024 = 41.216 ms.
        QTest::newRow("SF7/125") << "LoRa: SF7/125kHz" << 10 << 41.216;
        QTest::newRow("SF8/125") << "LoRa: SF8/125kHz" << 10 << 72.192;
        QTest::newRow("SF9/125") << "LoRa: SF9/125kHz" << 10 << 144.384;
        QTest::newRow("SF10/125") << "LoRa: SF10/125kHz" << 10 << 288.768;
        // The rows named low rate optimised use the reduced symbol capacity that applies at SF11
        // and SF12 with 125 kHz; the SF12/500 row further down does not.
        QTest::newRow("SF11/125, low rate optimised") << "LoRa: SF11/125kHz" << 10 << 577.536;
        QTest::newRow("SF12/125, low rate optimised") << "LoRa: SF12/125kHz" << 10 << 991.232;
        QTest::newRow("SF7/250") << "LoRa: SF7/250kHz" << 10 << 20.608;
        QTest::newRow("SF7/500") << "LoRa: SF7/500kHz" << 10 << 10.304;
        QTest::newRow("SF7/125, 14 bytes") << "LoRa: SF7/125kHz" << 14 << 46.336;
        QTest::newRow("SF7/125, 25 bytes") << "LoRa: SF7/125kHz" << 25 << 61.696;
        QTest::newRow("SF12/125, 64 bytes") << "LoRa: SF12/125kHz" << 64 << 2793.472;
        QTest::newRow("SF12/500, no optimisation") << "LoRa: SF12/500kHz" << 31 << 411.648;
        // With no payload the block count before the ceiling is negative; it is clamped at zero,
        // leaving 8 payload symbols: (12.25 + 8) * 32.768 ms = 663.552 ms.
        QTest::newRow("SF12/125, empty payload: no negative blocks")
            << "LoRa: SF12/125kHz" << 0 << 663.552;
        // 3.36 ms is 21 bytes of 8 bits at 50 kbit/s: the 10 given plus 11 bytes of framing.
        QTest::newRow("FSK 50 kbps") << "FSK: 50kbps" << 10 << 3.36;
    }
    void Time_On_Air()
    {
        QFETCH(QString, data_rate);
        QFETCH(int, phy_bytes);
        QFETCH(double, expected_ms);
        // The modulation is decoded from the label text, so decoding and timing are checked
        // together; the optional must be set for every modulation listed here.
        const std::optional<double> toa = Time_On_Air_Ms(Decode_Data_Rate(data_rate), phy_bytes);
        QVERIFY(toa);
        QVERIFY2(Near(*toa, expected_ms), qPrintable(QString::number(*toa, 'f', 6)));
    }

    void Decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("data_rate");
        QTest::addColumn<int>("sf");
        QTest::addColumn<int>("bw");
        // Enum values go in as ints because the data columns are int.
        const int lora = int(LoRa_Modulation::Kind::LoRa);
        const int fsk = int(LoRa_Modulation::Kind::FSK);
        const int unknown = int(LoRa_Modulation::Kind::Unknown);
        QTest::newRow("EU868 tab item") << EU_DR0 << lora << 0 << 12 << 125;
        QTest::newRow("US915 two-digit rate")
            << "10 - LoRa: SF10/500kHz 3900 [bit/s]" << lora << 10 << 10 << 500;
        QTest::newRow("AS923 FSK") << "7\t- FSK: 50kbps 50000 [bit/s]" << fsk << 7 << 0 << 0;
        // Spreading factor 6, a zero bandwidth or a zero FSK rate give Unknown, yet the numbers
        // that were parsed are still reported.
        QTest::newRow("spreading factor 6") << "0 - LoRa: SF6/125kHz" << unknown << 0 << 6 << 125;
        QTest::newRow("no bandwidth") << "0 - LoRa: SF7/0kHz" << unknown << 0 << 7 << 0;
        QTest::newRow("FSK without rate") << "7 - FSK: 0kbps" << unknown << 7 << 0 << 0;
        // An empty text gives Unknown with every number zero.
        QTest::newRow("empty") << "" << unknown << 0 << 0 << 0;
    }
    void Decoding()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, data_rate);
        QFETCH(int, sf);
        QFETCH(int, bw);
        const LoRa_Modulation m = Decode_Data_Rate(text);
        QCOMPARE(int(m.Which), kind);
        QCOMPARE(m.Data_Rate, data_rate);
        QCOMPARE(m.Spreading_Factor, sf);
        QCOMPARE(m.Bandwidth_kHz, bw);
    }

    // Every item of the regional table has a modulation the budget can work with.
    void Every_Item_Decodes()
    {
        // Every item of every band must decode, and the number the decoder reads must equal
        // LoRa_Data_Rate_Number for the same text.
        for (const LoRa_Band& band : LoRa_Region_Table())
            for (const LoRa_Data_Rate& rate : band.Data_Rates) {
                const LoRa_Modulation m = Decode_Data_Rate(rate.Text);
                QVERIFY2(m.Which != LoRa_Modulation::Kind::Unknown, qPrintable(rate.Text));
                QCOMPARE(m.Data_Rate, LoRa_Data_Rate_Number(rate.Text));
            }
    }

    void Findings_data()
    {
        QTest::addColumn<Budget_Settings>("settings");
        QTest::addColumn<QStringList>("uplink");
        QTest::addColumn<QStringList>("expected");

        // SF12/125 with 49 bytes (frame of 64): 2793.472 ms, shortest period 280 s.
        QTest::newRow("EU868 SF12 every 30 s")
            << Settings("EU868", EU_DR0) << QStringList{"Y|0|49|N|N|Y|30||"}
            << QStringList{"0:duty_cycle/warning", "duty_cycle_hourly/warning"};
        // 2793.472 ms at a 1 % duty cycle needs 279.3472 s between frames, rounded up to 280, so
        // 280 passes and 279 warns.
        QTest::newRow("EU868 SF12 at the shortest period")
            << Settings("EU868", EU_DR0) << QStringList{"Y|0|49|N|N|Y|280||"} << QStringList();
        QTest::newRow("EU868 SF12 one second below it")
            << Settings("EU868", EU_DR0) << QStringList{"Y|0|49|N|N|Y|279||"}
            << QStringList{"0:duty_cycle/warning", "duty_cycle_hourly/warning"};
        // Each rule alone keeps its 300 s, but together they send 24 frames an hour, 24 * 2.793472
        // = 67.04 s, above 36 s.
        QTest::newRow("EU868 two rules each within, together above 36 s per hour")
            << Settings("EU868", EU_DR0) << QStringList{"Y|0|49|N|N|Y|300||", "Y|0|49|N|N|Y|300||"}
            << QStringList{"duty_cycle_hourly/warning"};
        // An event rule has no period, so it adds nothing to the hourly or daily sums.
        QTest::newRow("EU868 event rule costs no daily airtime")
            << Settings("EU868", EU_DR0) << QStringList{"Y|0|49|Y|Y|N|||"} << QStringList();
        // FSK (868.8 MHz) in the 0.1 % band: 220 bytes are 39.36 ms on air, shortest period 40 s.
        QTest::newRow("EU868 FSK every 30 s")
            << Settings("EU868", EU_DR7) << QStringList{"Y|0|220|N|N|Y|30||"}
            << QStringList{"0:duty_cycle/warning", "not_default_channel/warning",
                           "duty_cycle_hourly/warning"};
        // 40 s keeps the per-rule limit, and 90 frames an hour of 39.36 ms are 3.54 s, under 3.6
        // s; at 39 s the hourly sum is about 3.63 s and at 30 s it is 4.7232 s, both over.
        QTest::newRow("EU868 FSK at the 0.1 % shortest period")
            << Settings("EU868", EU_DR7) << QStringList{"Y|0|220|N|N|Y|40||"}
            << QStringList{"not_default_channel/warning"};
        QTest::newRow("EU868 FSK one second below it")
            << Settings("EU868", EU_DR7) << QStringList{"Y|0|220|N|N|Y|39||"}
            << QStringList{"0:duty_cycle/warning", "not_default_channel/warning",
                           "duty_cycle_hourly/warning"};
        // SF7/250 is sent on 868.3 MHz, in the 1 % band: 184.448 ms, shortest period 19 s.
        QTest::newRow("EU868 SF7/250 stays on 1 %")
            << Settings("EU868", EU_DR6) << QStringList{"Y|0|220|N|N|Y|19||"}
            << QStringList{"not_default_channel/warning"};
        // KR920 and IN865 give neither duty-cycle finding, even at a 30 s period.
        QTest::newRow("KR920 has no duty cycle")
            << Settings("KR920", KR_IN_DR0) << QStringList{"Y|0|49|N|N|Y|30||"} << QStringList();
        QTest::newRow("IN865 has no duty cycle")
            << Settings("IN865", KR_IN_DR0) << QStringList{"Y|0|49|N|N|Y|30||"} << QStringList();
        // SF10/125: 9 bytes give 370.688 ms, 10 bytes 411.648 ms.
        QTest::newRow("US915 SF10 below the dwell time")
            << Settings("US915", US_DR0) << QStringList{"Y|0|9|Y|N|N|||"} << QStringList();
        // Only rule 1 is over: its 10 bytes take 411.648 ms, above the 400 ms dwell limit, while
        // rule 0's 9 bytes take 370.688 ms. US915 reports this as an error, AU915 and AS923 as a
        // warning.
        QTest::newRow("US915 SF10 over the dwell time: never sent")
            << Settings("US915", US_DR0) << QStringList{"Y|0|9|Y|N|N|||", "Y|0|10|Y|N|N|||"}
            << QStringList{"1:dwell/error"};
        QTest::newRow("US915-Hybrid over the dwell time")
            << Settings("US915-Hybrid", Hybrid_DR0) << QStringList{"Y|0|10|Y|N|N|||"}
            << QStringList{"0:dwell/error"};
        // Data rate 8 of US915 is a downlink rate: the enabled rule gets that error instead of a
        // dwell finding, and the disabled rule gets nothing.
        QTest::newRow("US915 500 kHz over 400 ms: downlink rate, no dwell finding")
            << Settings("US915", US_DR8) << QStringList{"Y|0|16|Y|N|N|||", "N|0|16|Y|N|N|||"}
            << QStringList{"0:downlink_data_rate/error"};
        // Even a rule whose Num. Byte is not a number gets the data-rate error, which does not
        // depend on the frame size.
        QTest::newRow("US915-Hybrid data rate 13, every rule")
            << Settings("US915-Hybrid", Hybrid_DR13)
            << QStringList{"Y|0|1|Y|N|N|||", "Y|0|x|Y|N|N|||"}
            << QStringList{"0:downlink_data_rate/error", "1:downlink_data_rate/error"};
        // 0 bytes at SF12/125 already take 1155.072 ms, over the dwell limit.
        QTest::newRow("AU915 SF12/125 over the dwell time: warning")
            << Settings("AU915", AU_DR0) << QStringList{"Y|0|0|Y|N|N|||"}
            << QStringList{"0:dwell/warning"};
        // AU915 data rate 6 carries 200 bytes without any finding.
        QTest::newRow("AU915 data rate 6 is an uplink rate")
            << Settings("AU915", AU_DR6) << QStringList{"Y|0|200|Y|N|N|||"} << QStringList();
        QTest::newRow("AU915 data rate 8")
            << Settings("AU915", AU_DR8) << QStringList{"Y|0|0|Y|N|N|||"}
            << QStringList{"0:downlink_data_rate/error"};
        // The application payload checked here is Num. Byte + 2: 220 gives 222, at the limit, and
        // 221 gives 223, over it.
        QTest::newRow("AS923 at the application limit 222")
            << Settings("AS923", AS_DR5) << QStringList{"Y|0|220|Y|N|N|||"} << QStringList();
        QTest::newRow("AS923 above the application limit 222")
            << Settings("AS923", AS_DR5) << QStringList{"Y|0|221|Y|N|N|||"}
            << QStringList{"0:application_payload/warning"};
        // At data rate 3 the limit is 115: 113 + 2 fits, 114 + 2 does not, and both frames are
        // over the dwell time.
        QTest::newRow("AS923 data rate 3: limit 115, and the dwell time")
            << Settings("AS923", AS_DR3) << QStringList{"Y|0|113|Y|N|N|||", "Y|0|114|Y|N|N|||"}
            << QStringList{"0:dwell/warning", "1:dwell/warning", "1:application_payload/warning"};
        // One frame an hour is 24 a day, above the 10 downlinks the confirmations would need; the
        // note comes only on a public network with confirmed transmission.
        QTest::newRow("public, confirmed, 24 frames per day")
            << Settings("EU868", EU_DR5, "Confirmed", No_ADR, Public)
            << QStringList{"Y|0|10|N|N|Y|3600||"} << QStringList{"confirmed_downlinks/note"};
        QTest::newRow("private, confirmed, 24 frames per day")
            << Settings("EU868", EU_DR5, "Confirmed", No_ADR, Private)
            << QStringList{"Y|0|10|N|N|Y|3600||"} << QStringList();
        // A period of 8640 s gives exactly 10 frames a day, not above the allowance, so no note.
        QTest::newRow("public, confirmed, 10 frames per day")
            << Settings("EU868", EU_DR5, "Confirmed", No_ADR, Public)
            << QStringList{"Y|0|10|N|N|Y|8640||"} << QStringList();
        QTest::newRow("public, unconfirmed, 24 frames per day")
            << Settings("EU868", EU_DR5, "Unconfirmed", No_ADR, Public)
            << QStringList{"Y|0|10|N|N|Y|3600||"} << QStringList();
        // The transmission type is compared case-sensitively: "confirmed" counts as unconfirmed.
        QTest::newRow("confirmed in lower case is not confirmed")
            << Settings("EU868", EU_DR5, "confirmed", No_ADR, Public)
            << QStringList{"Y|0|10|N|N|Y|3600||"} << QStringList();
        // 10 bytes every 60 s at SF7/125: 88.842 s per day.
        QTest::newRow("public: fair use")
            << Settings("EU868", EU_DR5, "Unconfirmed", No_ADR, Public)
            << QStringList{"Y|0|10|N|N|Y|60||"} << QStringList{"fair_use/note"};
        // 1440 frames of 61.696 ms are 88.842 s a day, over the 30 s allowance; only the public
        // network gets the note.
        QTest::newRow("private: the daily figures without fair use")
            << Settings("EU868", EU_DR5, "Unconfirmed", No_ADR, Private)
            << QStringList{"Y|0|10|N|N|Y|60||"} << QStringList();
        // Without adaptive data rate a public network warns at data rates 0 and 1 (SF12, SF11) and
        // not at 2 (SF10); with it, the warning gives way to the adaptive data rate note.
        QTest::newRow("public, fixed on SF12")
            << Settings("EU868", EU_DR0, "Unconfirmed", No_ADR, Public)
            << QStringList{"Y|0|10|Y|N|N|||"} << QStringList{"fixed_sf_fair_use/warning"};
        QTest::newRow("public, fixed on SF11")
            << Settings("EU868", EU_DR1, "Unconfirmed", No_ADR, Public)
            << QStringList{"Y|0|10|Y|N|N|||"} << QStringList{"fixed_sf_fair_use/warning"};
        QTest::newRow("public, fixed on SF10")
            << Settings("EU868", EU_DR2, "Unconfirmed", No_ADR, Public)
            << QStringList{"Y|0|10|Y|N|N|||"} << QStringList();
        QTest::newRow("public, SF12 with adaptive data rate")
            << Settings("EU868", EU_DR0, "Unconfirmed", ADR, Public)
            << QStringList{"Y|0|10|Y|N|N|||"} << QStringList{"adaptive_data_rate/note"};
        QTest::newRow("private, fixed on SF12")
            << Settings("EU868", EU_DR0, "Unconfirmed", No_ADR, Private)
            << QStringList{"Y|0|10|Y|N|N|||"} << QStringList();
        // AS923 at SF12 meets both the dwell warning and the fixed-SF warning.
        QTest::newRow("public, AS923 fixed on SF12")
            << Settings("AS923", AS_DR0, "Unconfirmed", No_ADR, Public)
            << QStringList{"Y|0|10|Y|N|N|||"}
            << QStringList{"0:dwell/warning", "fixed_sf_fair_use/warning"};
        QTest::newRow("adaptive data rate")
            << Settings("EU868", EU_DR5, "Unconfirmed", true) << QStringList{"Y|0|10|Y|N|N|||"}
            << QStringList{"adaptive_data_rate/note"};
        // The data rates the default channels do not carry.
        QTest::newRow("default channels: EU868 data rate 5")
            << Settings("EU868", EU_DR5) << QStringList{"Y|0|10|Y|N|N|||"} << QStringList();
        QTest::newRow("default channels: AS923 data rate 5")
            << Settings("AS923", AS_DR5) << QStringList{"Y|0|10|Y|N|N|||"} << QStringList();
        // AS923 data rates 6 and 7 and IN865 data rate 7 get the default-channel warning, even
        // with no rules at all, since it concerns the configuration.
        QTest::newRow("default channels: AS923 data rate 6, the new configuration's")
            << Settings("AS923", AS_DR6) << QStringList{"Y|0|10|Y|N|N|||"}
            << QStringList{"not_default_channel/warning"};
        QTest::newRow("default channels: AS923 data rate 7")
            << Settings("AS923", AS_DR7) << QStringList()
            << QStringList{"not_default_channel/warning"};
        QTest::newRow("default channels: IN865 data rate 5")
            << Settings("IN865", IN_DR5) << QStringList() << QStringList();
        QTest::newRow("default channels: IN865 data rate 7")
            << Settings("IN865", IN_DR7) << QStringList()
            << QStringList{"not_default_channel/warning"};
        // Adaptive data rate may fall to the band's lowest data rate that carries a frame: 51 bytes
        // at EU868 data rate 0, 11 at US915 data rate 0, AS923 and AU915 data rate 2 (dwell).
        QTest::newRow("ADR: EU868 frame fits data rate 0")
            << Settings("EU868", EU_DR5, "Unconfirmed", ADR) << QStringList{"Y|0|49|Y|N|N|||"}
            << QStringList{"adaptive_data_rate/note"};
        // 50 + 2 = 52 bytes exceed the 51 that data rate 0 carries, so the rule warns.
        QTest::newRow("ADR: EU868 one byte more fits from data rate 3")
            << Settings("EU868", EU_DR5, "Unconfirmed", ADR) << QStringList{"Y|0|50|Y|N|N|||"}
            << QStringList{"0:adr_lowest_rate/warning", "adaptive_data_rate/note"};
        QTest::newRow("ADR off: no such finding")
            << Settings("EU868", EU_DR5) << QStringList{"Y|0|50|Y|N|N|||"} << QStringList();
        // The dwell limit leaves 11 bytes at US915 data rate 0: 9 + 2 fits, 10 + 2 does not.
        QTest::newRow("ADR: US915 at the dwell limit of data rate 0, and above it")
            << Settings("US915", US_DR3, "Unconfirmed", ADR)
            << QStringList{"Y|0|9|Y|N|N|||", "Y|0|10|Y|N|N|||"}
            << QStringList{"1:adr_lowest_rate/warning", "adaptive_data_rate/note"};
        QTest::newRow("ADR: AS923 dwell leaves 11 bytes at data rate 2")
            << Settings("AS923", AS_DR5, "Unconfirmed", ADR)
            << QStringList{"Y|0|9|Y|N|N|||", "Y|0|10|Y|N|N|||"}
            << QStringList{"1:adr_lowest_rate/warning", "adaptive_data_rate/note"};
        QTest::newRow("ADR: AU915 dwell leaves 11 bytes at data rate 2")
            << Settings("AU915", AU_DR5, "Unconfirmed", ADR)
            << QStringList{"Y|0|9|Y|N|N|||", "Y|0|10|Y|N|N|||"}
            << QStringList{"1:adr_lowest_rate/warning", "adaptive_data_rate/note"};
        // Without a dwell limit KR920 follows the 51-byte bound of data rate 0: 49 fits, 50 does
        // not.
        QTest::newRow("ADR: KR920 has no dwell limit")
            << Settings("KR920", QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"),
                        "Unconfirmed", ADR)
            << QStringList{"Y|0|49|Y|N|N|||", "Y|0|50|Y|N|N|||"}
            << QStringList{"1:adr_lowest_rate/warning", "adaptive_data_rate/note"};
        // Num. Byte over the payload size of the parameter file: an error, and no airtime.
        QTest::newRow("Num. Byte at the payload limit")
            << Settings("EU868", EU_DR0, "Unconfirmed", No_ADR, Private, 51)
            << QStringList{"Y|0|49|N|N|Y|280||"} << QStringList();
        // A limit of 51 allows Num. Byte up to 49; 50 is refused, and a refused rule has no
        // airtime, so its 30 s period gives no duty-cycle finding.
        QTest::newRow("Num. Byte over the payload limit: no duty-cycle finding")
            << Settings("EU868", EU_DR0, "Unconfirmed", No_ADR, Private, 51)
            << QStringList{"Y|0|50|N|N|Y|30||"} << QStringList{"0:over_payload/error"};
        // The payload check needs no data rate, so it still fires next to the unknown-rate
        // warning.
        QTest::newRow("Num. Byte over the limit with a data rate of another band")
            << Settings("EU868", US_DR0, "Unconfirmed", No_ADR, Private, 51)
            << QStringList{"Y|0|50|N|N|Y|30||"}
            << QStringList{"0:over_payload/error", "unknown_data_rate/warning"};
        // A stored size of 0 puts even Num. Byte 0 over the limit.
        QTest::newRow("no payload size stored: every Num. Byte over it")
            << Settings("EU868", EU_DR5, "Unconfirmed", No_ADR, Private, 0)
            << QStringList{"Y|0|0|Y|N|N|||"} << QStringList{"0:over_payload/error"};
        // A data-rate text of another band gives only the configuration warning; no rule figures
        // are computed, so the 30 s period draws no duty-cycle finding.
        QTest::newRow("data rate of another band: no figures, no findings on them")
            << Settings("EU868", US_DR0) << QStringList{"Y|0|49|N|N|Y|30||"}
            << QStringList{"unknown_data_rate/warning"};
        // An empty band is treated the same way.
        QTest::newRow("no band") << Settings("", EU_DR0) << QStringList{"Y|0|49|N|N|Y|30||"}
                                 << QStringList{"unknown_data_rate/warning"};
        // Only an upper-case "Y" enables a rule; "y" and a blank do not. The blank Start Byte of
        // the fourth rule ends the list, so the fifth, which alone would warn, is never read.
        QTest::newRow("disabled and unlisted rules do not count")
            << Settings("EU868", EU_DR0)
            << QStringList{"N|0|49|N|N|Y|30||", "y|0|49|N|N|Y|30||", " |0|49|N|N|Y|30||",
                           "Y||49|N|N|Y|30||", "Y|0|49|N|N|Y|30||"}
            << QStringList();
    }
    void Findings()
    {
        QFETCH(Budget_Settings, settings);
        QFETCH(QStringList, uplink);
        QFETCH(QStringList, expected);
        // The whole list of findings, in order, must equal the expected one.
        QCOMPARE(Findings_Of(Compute_Airtime_Budget(settings, Uplink_Table(uplink))), expected);
    }

    // The settings are those the parameter window stores, read back from its file.
    void Settings_Of_The_Parameter_File()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        Par_Gen_Fields fields = Default_Par_Gen_Fields();
        // Index 1 of each item list is asserted below to give confirmed transmission and a public
        // network.
        fields.LoRa_Adaptive_DataRate = true;
        fields.LoRa_Transmission_Type = Transmission_Type_Items().at(1);
        fields.LoRa_Network_Type = Network_Type_Items().at(1);
        fields.LoRa_Payload_Size = QStringLiteral("230"); // as the window sets it for the rate
        // Written and read back through the limits reader, so the settings come from the stored
        // file, not from the fields in memory.
        QVERIFY(Write_Par_Gen(path, fields));
        Par_Gen_Limits limits;
        QCOMPARE(Read_Par_Gen_Limits(path, limits), Xml_Load_Result::Loaded);
        const Airtime_Budget b = Compute_Airtime_Budget(Budget_Settings_Of(limits),
                                                        Uplink_Table({"Y|0|10|N|N|Y|3600||"}));
        // The band and the SF7/250 kHz modulation come from the default fields.
        QCOMPARE(b.Settings.Band, QStringLiteral("AS923"));
        QCOMPARE(b.Modulation.Spreading_Factor, 7);
        QCOMPARE(b.Modulation.Bandwidth_kHz, 250);
        QVERIFY(b.Confirmed);
        QVERIFY(b.Settings.Public_Network);
        QCOMPARE(b.Settings.Max_Payload_Size, std::optional<int>(230));
        // Data rate 2 of AS923 carries 11 bytes under the dwell limit, too few for 10 + 2, hence
        // adr_lowest_rate; one frame an hour, confirmed, on a public network gives the
        // confirmed_downlinks note.
        QCOMPARE(Findings_Of(b),
                 (QStringList{"0:adr_lowest_rate/warning", "not_default_channel/warning",
                              "adaptive_data_rate/note", "confirmed_downlinks/note"}));
    }

    // A hand-edited parameter file: texts as they stand, adaptive data rate on for any number
    // but 0 as the device takes it, nothing for a missing element.
    void Settings_As_Stored_data()
    {
        // The XML is written by hand, so the values reach the reader exactly as typed.
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<QStringList>("texts"); // band, data rate, transmission type
        QTest::addColumn<bool>("adr");
        QTest::addColumn<bool>("public_network");
        QTest::newRow("nothing stored")
            << QByteArray() << QStringList{"", "", ""} << false << false;
        // Band, data rate and transmission type are kept untrimmed and in their own case; only the
        // network type is trimmed and compared in any case.
        QTest::newRow("texts as they stand")
            << QByteArray("<LoRa_RF_Band> eu868</LoRa_RF_Band><LoRa_DataRate>5</LoRa_DataRate>"
                          "<LoRa_Transmission_Type>confirmed</LoRa_Transmission_Type>")
            << QStringList{" eu868", "5", "confirmed"} << false << false;
        // The network type as the device takes it: trimmed, in any case.
        QTest::newRow("public network")
            << QByteArray("<LoRa_Network_Type> public </LoRa_Network_Type>")
            << QStringList{"", "", ""} << false << true;
        QTest::newRow("private network")
            << QByteArray("<LoRa_Network_Type>Private</LoRa_Network_Type>")
            << QStringList{"", "", ""} << false << false;
        // "Publics" is not "public", so the network counts as private.
        QTest::newRow("another network type")
            << QByteArray("<LoRa_Network_Type>Publics</LoRa_Network_Type>")
            << QStringList{"", "", ""} << false << false;
        // Any number other than 0 turns adaptive data rate on; text that is not a number leaves it
        // off.
        QTest::newRow("adaptive data rate 1")
            << QByteArray("<LoRa_Adaptive_DataRate>1</LoRa_Adaptive_DataRate>")
            << QStringList{"", "", ""} << true << false;
        QTest::newRow("adaptive data rate 2")
            << QByteArray("<LoRa_Adaptive_DataRate>2</LoRa_Adaptive_DataRate>")
            << QStringList{"", "", ""} << true << false;
        QTest::newRow("adaptive data rate 0")
            << QByteArray("<LoRa_Adaptive_DataRate>0</LoRa_Adaptive_DataRate>")
            << QStringList{"", "", ""} << false << false;
        QTest::newRow("adaptive data rate not a number")
            << QByteArray("<LoRa_Adaptive_DataRate>yes</LoRa_Adaptive_DataRate>")
            << QStringList{"", "", ""} << false << false;
    }
    void Settings_As_Stored()
    {
        QFETCH(QByteArray, elements);
        QFETCH(QStringList, texts);
        QFETCH(bool, adr);
        QFETCH(bool, public_network);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The root wraps only the given elements, so every other setting is missing from the file.
        file.write("<Par_Gen>" + elements + "</Par_Gen>");
        file.close();
        Par_Gen_Limits limits;
        QCOMPARE(Read_Par_Gen_Limits(path, limits), Xml_Load_Result::Loaded);
        const Budget_Settings settings = Budget_Settings_Of(limits);
        QCOMPARE((QStringList{settings.Band, settings.Data_Rate, settings.Transmission_Type}),
                 texts);
        QCOMPARE(settings.Adaptive_Data_Rate, adr);
        QCOMPARE(settings.Public_Network, public_network);
    }

    void Figures()
    {
        const Airtime_Budget b =
            Compute_Airtime_Budget(Settings("EU868", EU_DR5), Uplink_Table(Mixed_Rules));
        // Seven rules in, four out: the disabled rule is left out, and the blank Start Byte ends
        // the list before the last rule.
        QCOMPARE(b.Rules.size(), 4);

        const Budget_Rule& timer = b.Rules[0];
        // Row is the table row, one more than the rule number, since the fixture fills rows from
        // 1.
        QCOMPARE(timer.Row, 1);
        QCOMPARE(timer.Mnemonic, QStringLiteral("temperature"));
        QCOMPARE(timer.Num_Bytes.value_or(-1), 10);
        // Frame bytes are Num. Byte + 15: 10 gives 25, 4 gives 19, 0 gives 15.
        QCOMPARE(timer.Frame_Bytes.value_or(-1), 25);
        QVERIFY(Near(*timer.Time_On_Air_Ms, 61.696));
        QCOMPARE(timer.Period_S.value_or(-1), 60);
        QVERIFY(Near(*timer.Frames_Per_Day, 1440));
        // 86400 / 60 = 1440 frames a day; at 61.696 ms each that is 88.84224 s.
        QVERIFY(Near(*timer.Airtime_Per_Day_S, 88.84224));

        const Budget_Rule& event = b.Rules[1];
        QCOMPARE(event.Rule, 2);
        QVERIFY(event.On_Event && !event.On_Timer);
        // An event rule has a time on air but no period, so none of the daily figures.
        QVERIFY(Near(*event.Time_On_Air_Ms, 51.456));
        QVERIFY(!event.Period_S && !event.Frames_Per_Day && !event.Airtime_Per_Day_S);

        const Budget_Rule& bad_count = b.Rules[2];
        // A Num. Byte that is not a number leaves frame and time on air empty, yet the 7 s period
        // is still read.
        QVERIFY(!bad_count.Num_Bytes && !bad_count.Frame_Bytes && !bad_count.Time_On_Air_Ms);
        QCOMPARE(bad_count.Period_S.value_or(-1), 7);
        QVERIFY(!bad_count.Airtime_Per_Day_S);

        const Budget_Rule& no_period = b.Rules[3];
        // A timer rule with period 0 is left without a period.
        QVERIFY(no_period.On_Timer && !no_period.Period_S);

        // Frames per day include the bad-count rule, 86400 / 7 = 12342.857, but the airtime totals
        // hold only rules whose time on air is known.
        QVERIFY(Near(b.Frames_Per_Day, 1440 + 86400.0 / 7));
        QVERIFY(Near(*b.Airtime_Per_Day_S, 88.84224));
        // Airtime per hour is the daily airtime divided by 24.
        QVERIFY(Near(*b.Airtime_Per_Hour_S, 88.84224 / 24));
    }

    // A Num. Byte at the top of the integer range neither wraps nor stops the budget.
    void Largest_Num_Byte()
    {
        const Airtime_Budget b = Compute_Airtime_Budget(Settings("AS923", AS_DR5),
                                                        Uplink_Table({"Y|0|2147483647|Y|N|N|||"}));
        QCOMPARE(b.Rules[0].Num_Bytes.value_or(-1), 2147483647);
        // Num. Byte + 15 does not fit an int, so the frame size is left empty rather than wrapped,
        // while time on air is still computed in floating point, past 1e9 ms.
        QVERIFY(!b.Rules[0].Frame_Bytes);
        QVERIFY(*b.Rules[0].Time_On_Air_Ms > 1e9);
        QCOMPARE(Findings_Of(b), (QStringList{"0:dwell/warning", "0:application_payload/warning"}));
        // The application payload finding carries Num. Byte + 2 as a double, 2147483649, beyond
        // the int range.
        QCOMPARE(b.Rules[0].Findings[1].Value, 2147483649.0);
    }

    void Json_Report()
    {
        const Airtime_Budget b = Compute_Airtime_Budget(
            Settings("EU868", EU_DR5, "Confirmed", No_ADR, Public), Uplink_Table(Mixed_Rules));
        // QJsonObject writes keys sorted, so the expected text lists them alphabetically. Figures
        // are rounded to three decimals, and the retry figures double the airtime (177.684 = 2 *
        // 88.842) because transmission is confirmed. The figures with FOpts add 15 bytes of MAC
        // commands: a 40-byte frame takes 82.176 ms at SF7/125. Rule 1, the disabled one, is
        // absent.
        const QByteArray expected =
            R"({"band":"EU868","bandwidth_khz":125,"data_rate":5,)"
            R"("findings":["fair_use","confirmed_downlinks"],"public_network":true,"rules":[)"
            R"({"airtime_per_day_s":88.842,"airtime_per_day_with_retry_s":177.684,"findings":[],)"
            R"("frame_bytes":25,"frames_per_day":1440,"num_bytes":10,"period_s":60,"rule":0,)"
            R"("time_on_air_ms":61.696,"time_on_air_with_fopts_ms":82.176},)"
            R"({"airtime_per_day_s":null,"airtime_per_day_with_retry_s":null,"findings":[],)"
            R"("frame_bytes":19,"frames_per_day":null,"num_bytes":4,"period_s":null,"rule":2,)"
            R"("time_on_air_ms":51.456,"time_on_air_with_fopts_ms":77.056},)"
            R"({"airtime_per_day_s":null,"airtime_per_day_with_retry_s":null,"findings":[],)"
            R"("frame_bytes":null,"frames_per_day":12342.857,"num_bytes":null,"period_s":7,)"
            R"("rule":3,"time_on_air_ms":null,"time_on_air_with_fopts_ms":null},)"
            R"({"airtime_per_day_s":null,"airtime_per_day_with_retry_s":null,"findings":[],)"
            R"("frame_bytes":15,"frames_per_day":null,"num_bytes":0,"period_s":null,"rule":4,)"
            R"("time_on_air_ms":46.336,"time_on_air_with_fopts_ms":71.936}],)"
            R"("spreading_factor":7,"totals":{"airtime_per_day_s":88.842,)"
            R"("airtime_per_day_with_retry_s":177.684,"frames_per_day":13782.857}})";
        QCOMPARE(Budget_Json(b).toJson(QJsonDocument::Compact), expected);
    }

    void Json_Report_Without_Spreading_Factor_data()
    {
        QTest::addColumn<Budget_Settings>("settings");
        QTest::addColumn<QByteArray>("expected");
        // FSK has no spreading factor or bandwidth, and unconfirmed transmission leaves the retry
        // figures null. One 16-byte frame a day at 4.32 ms is 0.00432 s, printed as 0.004.
        QTest::newRow("FSK")
            << Settings("EU868", EU_DR7)
            << QByteArray(
                   R"({"band":"EU868","bandwidth_khz":null,"data_rate":7,)"
                   R"("findings":["not_default_channel"],"public_network":false,)"
                   R"("rules":[{"airtime_per_day_s":0.004,"airtime_per_day_with_retry_s":null,)"
                   R"("findings":[],"frame_bytes":16,"frames_per_day":1,"num_bytes":1,)"
                   R"("period_s":86400,"rule":0,"time_on_air_ms":4.32,)"
                   R"("time_on_air_with_fopts_ms":6.72}],"spreading_factor":null,)"
                   R"("totals":{"airtime_per_day_s":0.004,)"
                   R"("airtime_per_day_with_retry_s":null,"frames_per_day":1}})");
        // A data rate of another band gives no modulation, so every time figure is null, while the
        // frame size and frame count, which need none, remain.
        QTest::newRow("data rate not of the band")
            << Settings("EU868", AU_DR0)
            << QByteArray(
                   R"({"band":"EU868","bandwidth_khz":null,"data_rate":null,)"
                   R"("findings":["unknown_data_rate"],"public_network":false,)"
                   R"("rules":[{"airtime_per_day_s":null,"airtime_per_day_with_retry_s":null,)"
                   R"("findings":[],"frame_bytes":16,"frames_per_day":1,"num_bytes":1,)"
                   R"("period_s":86400,"rule":0,"time_on_air_ms":null,)"
                   R"("time_on_air_with_fopts_ms":null}],"spreading_factor":null,)"
                   R"("totals":{"airtime_per_day_s":null,)"
                   R"("airtime_per_day_with_retry_s":null,"frames_per_day":1}})");
    }
    void Json_Report_Without_Spreading_Factor()
    {
        QFETCH(Budget_Settings, settings);
        QFETCH(QByteArray, expected);
        // One 1-byte rule sent once a day, the same for both rows.
        const Airtime_Budget b =
            Compute_Airtime_Budget(settings, Uplink_Table({"Y|0|1|N|N|Y|86400||"}));
        QCOMPARE(Budget_Json(b).toJson(QJsonDocument::Compact), expected);
    }

    void Text_Report()
    {
        QStringList rules = Mixed_Rules;
        // A rule with no trigger is put second, so the later rules shift by one: the disabled rule
        // becomes 2 and is missing, the event rule becomes 3.
        rules.insert(1, QStringLiteral("Y|60|2|N|N|N|||no trigger"));
        const Airtime_Budget b = Compute_Airtime_Budget(Settings("EU868", EU_DR5, "Confirmed", ADR),
                                                        Uplink_Table(rules));
        // Confirmed transmission adds the one-retry figures; a private network gives no fair-use
        // or downlink findings, leaving only the adaptive data rate note.
        QCOMPARE(Budget_Text(b),
                 QStringLiteral(
                     "EU868, data rate 5, SF7/125 kHz, confirmed, private network, adaptive data "
                     "rate\n"
                     "rule 0: 10 bytes, frame 25 bytes, 61.696 ms on air (up to 82.176 ms with MAC "
                     "answers), every 60 s, 1440 frames/day, 88.842 s/day (177.684 s/day with one "
                     "retry each)\n"
                     "rule 1: 2 bytes, frame 17 bytes, 51.456 ms on air (up to 71.936 ms with MAC "
                     "answers), never sent (no trigger)\n"
                     "rule 3: 4 bytes, frame 19 bytes, 51.456 ms on air (up to 77.056 ms with MAC "
                     "answers), on change or command\n"
                     "rule 4: Num. Byte is not a number, every 7 s, 12342.857 frames/day\n"
                     "rule 5: 0 bytes, frame 15 bytes, 46.336 ms on air (up to 71.936 ms with MAC "
                     "answers), timer without a period\n"
                     "total: 13782.857 frames/day, 88.842 s/day (177.684 s/day with one retry "
                     "each); findings: adaptive_data_rate\n"));
    }

    void Text_Report_Of_Findings()
    {
        const Airtime_Budget b = Compute_Airtime_Budget(
            Settings("AU915", AU_DR0), Uplink_Table({"Y|0|0|Y|N|N|||", "Y|0|x|N|N|N|||"}));
        // Rules without a timer add no frames, so the totals are zero; each rule's findings follow
        // after a semicolon.
        QCOMPARE(Budget_Text(b),
                 QStringLiteral("AU915, data rate 0, SF12/125 kHz, unconfirmed, private network\n"
                                "rule 0: 0 bytes, frame 15 bytes, 1155.072 ms on air (up to "
                                "1646.592 ms with MAC answers), on change or command; findings: "
                                "dwell\n"
                                "rule 1: Num. Byte is not a number, never sent (no trigger)\n"
                                "total: 0 frames/day, 0 s/day\n"));
        // With a rate not of the band and no rules, the header names the problem and the totals
        // leave out the airtime.
        const Airtime_Budget unknown = Compute_Airtime_Budget(
            Settings("AU915", EU_DR0, "Unconfirmed", No_ADR, Public), Uplink_Table({}));
        QCOMPARE(Budget_Text(unknown),
                 QStringLiteral("AU915, data rate not of the band, unconfirmed, public network\n"
                                "total: 0 frames/day; findings: unknown_data_rate\n"));
    }

    void Figure_Texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Figures are rounded to three decimals, and trailing zeros, with the point when nothing
        // is left after it, are dropped.
        QTest::newRow("three decimals") << 41.216 << "41.216";
        QTest::newRow("rounded up") << 88.84224 << "88.842";
        QTest::newRow("whole") << 1440.0 << "1440";
        QTest::newRow("trailing zero dropped") << 0.5 << "0.5";
        // 2.9999 rounds to 3.000, printed as "3".
        QTest::newRow("rounds to whole") << 2.9999 << "3";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void Figure_Texts()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Budget_Figure(value), expected);
    }

    // The window and the report write figures as the chosen language does; the command line's
    // reports, read by scripts, keep the point.
    void Figures_Follow_The_Language_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("point") << ".";
        QTest::newRow("comma") << ",";
    }
    void Figures_Follow_The_Language()
    {
        QFETCH(QString, separator);
        // A copy, so the shared texts keep their separator for the other tests.
        Text_Table texts = Texts;
        texts.Set(Par_Gen_Text::Decimal_Separator, separator);
        // The expected figure with the point replaced by the chosen separator.
        const auto written = [&](const char* figure) {
            return QString::fromLatin1(figure).replace(u'.', separator);
        };
        const Airtime_Budget b = Compute_Airtime_Budget(
            Settings("EU868", EU_DR5, "Unconfirmed", No_ADR, true), Uplink_Table(Mixed_Rules));
        const Budget_Rule& timer = b.Rules[0];
        QCOMPARE(Budget_Time_On_Air_Text(timer, texts), written("61.696"));
        QCOMPARE(Budget_Airtime_Text(timer, texts), written("88.842"));
        // A whole figure has no separator to replace.
        QCOMPARE(Budget_Figure(1440, texts), QStringLiteral("1440"));
        QVERIFY2(Budget_Totals_Text(b, texts).contains(written("88.842")),
                 qPrintable(Budget_Totals_Text(b, texts)));
        QVERIFY(Budget_Time_On_Air_Detail(timer, texts).contains(separator));
        bool finding_with_figure = false;
        // Fair use is found because the network is public and the daily airtime is 88.842 s; the
        // finding's text must end with that figure in the chosen form.
        for (const Budget_Finding& f : b.All_Findings())
            if (f.Kind == Budget_Finding_Kind::Fair_Use) {
                QVERIFY(Budget_Finding_Text(f, texts).endsWith(written("88.842")));
                finding_with_figure = true;
            }
        QVERIFY(finding_with_figure);
        // Budget_Text takes no texts and keeps the point whatever separator is chosen.
        QVERIFY(Budget_Text(b).contains("88.842 s/day"));
    }

    void Finding_Texts_data()
    {
        QTest::addColumn<Budget_Finding>("finding");
        QTest::addColumn<QString>("expected");
        using K = Budget_Finding_Kind;
        using S = Budget_Severity;
        // A finding is built from kind, severity, rule, value and limit, with a sixth flag for
        // FSK; a rule of -1 gives no "Rule" prefix, and values print with at most three decimals.
        QTest::newRow("dwell, never sent")
            << Budget_Finding{K::Dwell_Time, S::Error, 3, 411.648, 400}
            << "Error: Rule 3: The frame is on air longer than the 400 ms dwell time and is never "
               "sent. Time on air (ms): 411.648";
        QTest::newRow("dwell, refused")
            << Budget_Finding{K::Dwell_Time, S::Warning, 0, 1155.072, 400}
            << "Warning: Rule 0: The frame is on air longer than the 400 ms dwell time: networks "
               "that keep the dwell limit refuse it. Time on air (ms): 1155.072";
        QTest::newRow("duty cycle gives the shortest period")
            << Budget_Finding{K::Duty_Cycle, S::Warning, 12, 30, 280}
            << "Warning: Rule 12: The period is too short for the 1 % duty cycle. Shortest period "
               "(s): 280";
        QTest::newRow("application payload gives the limit")
            << Budget_Finding{K::Application_Payload, S::Warning, 1, 223, 222}
            << "Warning: Rule 1: The application payload exceeds the limit of the band for this "
               "data rate. Limit (bytes): 222";
        // 67.04333 is printed as 67.043.
        QTest::newRow("hourly duty cycle")
            << Budget_Finding{K::Hourly_Duty_Cycle, S::Warning, -1, 67.04333, 36}
            << "Warning: The timer rules together are on air more than 36 s per hour, above the 1 "
               "% duty cycle. Airtime per hour (s): 67.043";
        // With the flag set the duty-cycle texts speak of 0.1 % and the FSK channel instead of 1
        // %.
        QTest::newRow("FSK duty cycle: 0.1 %, by the channel")
            << Budget_Finding{K::Duty_Cycle, S::Warning, 0, 30, 40, true}
            << "Warning: Rule 0: The period is too short for the 0.1 % duty cycle of the "
               "868.7-869.2 MHz band, where the common channel plans send FSK (868.8 MHz); this "
               "depends on the channel the network gives. Shortest period (s): 40";
        QTest::newRow("FSK hourly duty cycle")
            << Budget_Finding{K::Hourly_Duty_Cycle, S::Warning, -1, 4.7232, 3.6, true}
            << "Warning: The timer rules together are on air more than 3.6 s per hour, above the "
               "0.1 % duty cycle of the 868.7-869.2 MHz band, where the common channel plans send "
               "FSK (868.8 MHz); this depends on the channel the network gives. Airtime per hour "
               "(s): 4.723";
        QTest::newRow("fair use names whose policy")
            << Budget_Finding{K::Fair_Use, S::Note, -1, 88.84224, 30}
            << "Note: Above The Things Network's fair-use policy for its public community network, "
               "30 s of uplink airtime per day. Airtime per day (s): 88.842";
        QTest::newRow("confirmed downlinks name whose policy")
            << Budget_Finding{K::Confirmed_Downlinks, S::Note, -1, 24, 10}
            << "Note: Confirmed uplinks: more frames per day than the 10 downlinks per day of The "
               "Things Network's fair-use policy for its public community network. Frames per "
               "day: 24";
        QTest::newRow("not on the default channels")
            << Budget_Finding{K::Not_Default_Channel, S::Warning, -1, 6, 0}
            << "Warning: The band's default channels do not carry this data rate, and the join "
               "accept can add only channels of data rates 0 to 5: the rules are sent only on a "
               "network that adds such a channel itself. Data rate: 6";
        QTest::newRow("ADR: the lowest rate's bytes and where the frame fits")
            << Budget_Finding{K::Adr_Lowest_Rate, S::Warning, 4, 3, 51}
            << "Warning: Rule 4: Adaptive data rate may lower the data rate (the network, or the "
               "device during ADR back-off); the band's lowest data rate carries at most 51 bytes "
               "of application payload, too few for this frame. Lowest data rate that still "
               "carries it: 3";
        QTest::newRow("fixed SF12 on the public network")
            << Budget_Finding{K::Fixed_SF_Fair_Use, S::Warning, -1, 0, 0}
            << "Warning: The Things Network's fair-use policy does not allow a device fixed on "
               "SF11 or SF12 on its public community network: turn adaptive data rate on or choose "
               "a faster data rate. Data rate: 0";
        QTest::newRow("over the payload limit")
            << Budget_Finding{K::Over_Payload, S::Error, 2, 50, 49}
            << "Error: Rule 2: Num. Byte is over the payload limit: OK refuses the rule and the "
               "frame is never sent. Largest Num. Byte: 49";
        QTest::newRow("adaptive data rate")
            << Budget_Finding{K::Adaptive_Data_Rate, S::Note, -1, 0, 0}
            << "Note: Adaptive data rate is on: the figures hold for the configured data rate.";
    }
    void Finding_Texts()
    {
        QFETCH(Budget_Finding, finding);
        QFETCH(QString, expected);
        QCOMPARE(Budget_Finding_Text(finding, Texts), expected);
    }

    // Every kind has its own key and its own short name.
    void Keys_And_Names()
    {
        QSet<QString> keys;
        QSet<QString> names;
        // Walks every kind from 0 to Over_Payload; each must give a distinct, non-empty key and a
        // distinct name.
        for (int k = 0; k <= int(Budget_Finding_Kind::Over_Payload); ++k) {
            keys << Budget_Finding_Key(Budget_Finding_Kind(k));
            names << Budget_Finding_Name(Budget_Finding_Kind(k), Texts);
        }
        QCOMPARE(keys.size(), int(Budget_Finding_Kind::Over_Payload) + 1);
        QCOMPARE(names.size(), keys.size());
        QVERIFY(!keys.contains(QString()));
    }
};

QTEST_GUILESS_MAIN(Test_Airtime_Budget)
#include "Test_Airtime_Budget.moc"
