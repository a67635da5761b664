/*
 * Holds the fixed table of LoRaWAN bands, each with its data-rate item texts and their maximum
 * payloads, and answers lookups against it by band and data-rate text. The table is built once on
 * first use and kept for the program's life, so pointers into it stay valid. Lookups compare whole
 * texts exactly, character for character, and give an empty list or 0 when nothing matches.
 * Decode_Data_Rate parses a data-rate text itself and does not consult the table.
 */
#include "params/Region_Table.h"

#include "common/Text_Utils.h"

#include <QRegularExpression>

namespace {

// Walks the bands in table order and returns the first whose name equals band exactly, or null for
// an empty or unknown name. The pointer refers into the static table, so it stays valid after
// return.
const LoRa_Band* Find_Band(const QString& band)
{
    for (const LoRa_Band& b : LoRa_Region_Table())
        if (b.Name == band)
            return &b;
    return nullptr;
}

// Each inner list's order is the data-rate list's order, and its first entry is the one selected
// after a band change. The texts differ from band to band in tabs and blanks. Lookups compare
// whole texts, so an entry copied from another band would stop matching texts stored with the old
// spelling.
QList<LoRa_Band> Build_Region_Table()
{
    // \t in the texts below is one tab character and belongs to the item text.
    return {
        {QStringLiteral("AS923"),
         {
             {QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]"), 59},
             {QStringLiteral("1\t- LoRa: SF11/125kHz 440 [bit/s]"), 59},
             {QStringLiteral("2\t- LoRa: SF10/125kHz 980 [bit/s]"), 59},
             {QStringLiteral("3\t- LoRa: SF9/125kHz 1760 [bit/s]"), 123},
             {QStringLiteral("4\t- LoRa: SF8/125kHz 3125 [bit/s]"), 230},
             {QStringLiteral("5\t- LoRa: SF7/125kHz 5470 [bit/s]"), 230},
             {QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"), 230},
             {QStringLiteral("7\t- FSK: 50kbps 50000 [bit/s]"), 230},
         }},
        {QStringLiteral("AU915"),
         {
             {QStringLiteral("0  - LoRa: SF12/125kHz 250 [bit/s]"), 51},
             {QStringLiteral("1  - LoRa: SF11/125kHz 440 [bit/s]"), 51},
             {QStringLiteral("2  - LoRa: SF10/125kHz 980 [bit/s]"), 51},
             {QStringLiteral("3  - LoRa: SF9/125kHz 1760 [bit/s]"), 115},
             {QStringLiteral("4  - LoRa: SF8/125kHz 3125 [bit/s]"), 222},
             {QStringLiteral("5  - LoRa: SF7/125kHz 5470 [bit/s]"), 222},
             {QStringLiteral("6  - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
             {QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]"), 33},
             {QStringLiteral("9  - LoRa: SF11/500kHz 1760 [bit/s]"), 109},
             {QStringLiteral("10 - LoRa: SF10/500kHz 3900 [bit/s]"), 222},
             {QStringLiteral("11 - LoRa: SF9/500kHz 7000 [bit/s]"), 222},
             {QStringLiteral("12 - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
             {QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"), 222},
         }},
        {QStringLiteral("EU868"),
         {
             {QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]"), 51},
             {QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]"), 51},
             {QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]"), 51},
             {QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"), 115},
             {QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"), 222},
             {QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), 222},
             {QStringLiteral("6 - LoRa: SF7/250kHz 11000 [bit/s]"), 222},
             {QStringLiteral("7 - FSK: 50kbps 50000 [bit/s]"), 222},
         }},
        {QStringLiteral("KR920"),
         {
             {QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]"), 51},
             {QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]"), 51},
             {QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]"), 51},
             {QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"), 115},
             {QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"), 222},
             {QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), 222},
         }},
        {QStringLiteral("IN865"),
         {
             {QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]"), 51},
             {QStringLiteral("1 -\tLoRa: SF11/125kHz 440 [bit/s]"), 51},
             {QStringLiteral("2 -\tLoRa: SF10/125kHz 980 [bit/s]"), 51},
             {QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"), 115},
             {QStringLiteral("4 -\tLoRa: SF8/125kHz 3125 [bit/s]"), 222},
             {QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), 222},
             {QStringLiteral("7 -\tFSK: 50kbps 50000 [bit/s]"), 222},
         }},
        {QStringLiteral("US915"),
         {
             {QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]"), 11},
             {QStringLiteral("1  -\tLoRa: SF9/125kHz 1760 [bit/s]"), 53},
             {QStringLiteral("2  -\tLoRa: SF8/125kHz 3125 [bit/s]"), 125},
             {QStringLiteral("3  -\tLoRa: SF7/125kHz 5470 [bit/s]"), 242},
             {QStringLiteral("4  -\tLoRa: SF8/500kHz 12500 [bit/s]"), 242},
             {QStringLiteral("8  -\tLoRa: SF12/500kHz 980 [bit/s]"), 33},
             {QStringLiteral("9  -\tLoRa: SF11/500kHz 1760 [bit/s]"), 109},
             {QStringLiteral("10 - LoRa: SF10/500kHz 3900 [bit/s]"), 222},
             {QStringLiteral("11 - LoRa: SF9/500kHz 7000 [bit/s]"), 222},
             {QStringLiteral("12 - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
             {QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"), 222},
         }},
        {QStringLiteral("US915-Hybrid"),
         {
             {QStringLiteral("0  - LoRa: SF10/125kHz 980 [bit/s]"), 11},
             {QStringLiteral("1  - LoRa: SF9/125kHz 1760 [bit/s]"), 53},
             {QStringLiteral("2  - LoRa: SF8/125kHz 3125 [bit/s]"), 125},
             {QStringLiteral("3  - LoRa: SF7/125kHz 5470 [bit/s]"), 242},
             {QStringLiteral("4  - LoRa: SF8/500kHz 12500 [bit/s]"), 242},
             {QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]"), 33},
             {QStringLiteral("9  - LoRa: SF11/500kHz 1760 [bit/s]"), 109},
             {QStringLiteral("10 - LoRa: SF10/500kHz 3900 [bit/s]"), 222},
             {QStringLiteral("11 - LoRa: SF9/500kHz 7000 [bit/s]"), 222},
             {QStringLiteral("12 - LoRa: SF8/500kHz 12500 [bit/s]"), 222},
             {QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"), 222},
         }},
    };
}

} // namespace

const QList<LoRa_Band>& LoRa_Region_Table()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe. Every later call returns the same list.
    static const QList<LoRa_Band> table = Build_Region_Table();
    return table;
}

// The names come out in table order, so a band's position in this list is its position in the
// table: AS923 is 0 and US915 is 5.
QStringList LoRa_Band_Names()
{
    QStringList names;
    for (const LoRa_Band& b : LoRa_Region_Table())
        names.append(b.Name);
    return names;
}

bool LoRa_Band_Has_Sub_Band(int band_position)
{
    // This test is tied to the table's order: positions 5 and 6 are US915 and US915-Hybrid.
    // Inserting or reordering bands in Build_Region_Table moves them, and this test must follow.
    return band_position == 5 || band_position == 6;
}

QStringList Change_LoRa_DataRate(const QString& band)
{
    QStringList items;
    // An unknown or empty band leaves the list empty, and the caller then selects nothing.
    if (const LoRa_Band* b = Find_Band(band))
        for (const LoRa_Data_Rate& rate : b->Data_Rates)
            items.append(rate.Text);
    return items;
}

quint8 Find_Max_PayLoad(const QString& band, const QString& data_rate)
{
    // Both texts must match exactly. For example, band "US915" with its item "3  -", a tab, then
    // "LoRa: SF7/125kHz 5470 [bit/s]" returns 242. The same text with a blank in place of the tab
    // returns 0.
    if (const LoRa_Band* b = Find_Band(band))
        for (const LoRa_Data_Rate& rate : b->Data_Rates)
            if (rate.Text == data_rate)
                return static_cast<quint8>(rate.Max_Payload);
    return 0;
}

int LoRa_Data_Rate_Number(const QString& data_rate)
{
    // Only the part before the first dash counts. "10 - LoRa: SF10/500kHz 3900 [bit/s]" gives "10
    // ", which is trimmed to "10" and read as 10. A text without a dash, the empty text included,
    // gives 0 without any parsing.
    const qsizetype dash = data_rate.indexOf(u'-');
    return dash < 0 ? 0 : Text_To_Int(Trim_Text(data_rate.left(dash)), 0);
}

QString Max_Payload_Text(const QString& band, const QString& data_rate)
{
    return QString::number(Find_Max_PayLoad(band, data_rate));
}

LoRa_Modulation Decode_Data_Rate(const QString& data_rate)
{
    // The patterns are static, so each is compiled once and shared by every call.
    static const QRegularExpression lora(QStringLiteral(R"(LoRa: SF(\d+)/(\d+)kHz)"));
    static const QRegularExpression fsk(QStringLiteral(R"(FSK: (\d+)kbps)"));
    // The pattern is anchored at the end, so only a rate that closes the text counts as the bit
    // rate.
    static const QRegularExpression bit_rate(QStringLiteral(R"((\d+) \[bit/s\]$)"));
    LoRa_Modulation m;
    m.Data_Rate = LoRa_Data_Rate_Number(data_rate);
    if (const QRegularExpressionMatch found = bit_rate.match(data_rate); found.hasMatch())
        m.Bit_Rate = found.captured(1).toInt();
    // Only one of the LoRa and FSK branches runs. "6 - LoRa: SF7/250kHz 11000 [bit/s]" gives data
    // rate 6, spreading factor 7, bandwidth 250 and bit rate 11000, of kind LoRa.
    if (const QRegularExpressionMatch found = lora.match(data_rate); found.hasMatch()) {
        // A spreading factor outside 7 to 12, or a zero bandwidth, still fills these fields but
        // leaves the kind Unknown. The FSK pattern is then not tried.
        m.Spreading_Factor = found.captured(1).toInt();
        m.Bandwidth_kHz = found.captured(2).toInt();
        // The formula holds for the spreading factors and bandwidths LoRaWAN uses.
        if (m.Spreading_Factor >= 7 && m.Spreading_Factor <= 12 && m.Bandwidth_kHz > 0)
            m.Which = LoRa_Modulation::Kind::LoRa;
    } else if (const QRegularExpressionMatch fsk_found = fsk.match(data_rate);
               fsk_found.hasMatch()) {
        // "7 - FSK: 50kbps 50000 [bit/s]" gives 50 kbps here, with bit rate 50000 from the earlier
        // match. A rate of 0 leaves the kind Unknown.
        m.Bit_Rate_kbps = fsk_found.captured(1).toInt();
        if (m.Bit_Rate_kbps > 0)
            m.Which = LoRa_Modulation::Kind::FSK;
    }
    return m;
}
