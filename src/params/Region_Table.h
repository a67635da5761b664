#pragma once
// The LoRaWAN regions the device supports: the RF bands, the data rates each band offers and the
// maximum payload of each data rate. The band and data-rate texts are stored in the parameter
// file as they are and decoded again by the image builder, so every character (tabs and repeated
// blanks included) is part of the file format.

#include <QList>
#include <QString>
#include <QStringList>

struct LoRa_Data_Rate {
    QString Text;    // item text of the data-rate list
    int Max_Payload; // bytes, 0 to 255
};

struct LoRa_Band {
    QString Name;
    QList<LoRa_Data_Rate> Data_Rates;
};

// Every band, in the order of the band list.
const QList<LoRa_Band>& LoRa_Region_Table();

// The band list's item texts, in order.
QStringList LoRa_Band_Names();

// True for the band-list positions that carry a frequency sub-band ("US915", "US915-Hybrid").
bool LoRa_Band_Has_Sub_Band(int band_position);

// The data-rate list for the band text (exact, case-sensitive match); empty when no band matches.
// The list's first item is the one to select.
QStringList Change_LoRa_DataRate(const QString& band);

// The maximum payload of the data-rate text within the band text; 0 when either does not match.
quint8 Find_Max_PayLoad(const QString& band, const QString& data_rate);

// The data-rate number of a data-rate item text: what stands before its first "-", trimmed, as a
// number; 0 for a text without "-" or without a number there. The image builder reads the data
// rate of the parameter file this way.
int LoRa_Data_Rate_Number(const QString& data_rate);

// The modulation of a data-rate item text.
struct LoRa_Modulation {
    enum class Kind { Unknown, LoRa, FSK };
    Kind Which = Kind::Unknown;
    int Data_Rate = 0;        // the number before the first "-"
    int Spreading_Factor = 0; // LoRa: 7 to 12
    int Bandwidth_kHz = 0;    // LoRa: 125, 250 or 500
    int Bit_Rate_kbps = 0;    // FSK
    int Bit_Rate = 0;         // bit/s, as the item ends: "<rate> [bit/s]"; 0 when it does not
};

// Reads "LoRa: SF<sf>/<bw>kHz" or "FSK: <rate>kbps", and the closing "<rate> [bit/s]", from a
// data-rate item text; Unknown for a text that holds neither modulation.
LoRa_Modulation Decode_Data_Rate(const QString& data_rate);

// The payload field's text for band and data rate: the decimal maximum payload, "0" for no match.
QString Max_Payload_Text(const QString& band, const QString& data_rate);
