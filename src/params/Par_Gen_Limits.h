#pragma once
// What the rules need of the parameter file: the maximum payload size, which bounds each rule's
// byte count; the port mode, which decides whether rules carry their own port and how many of
// them fit in a table; and the radio settings that the airtime budget of the rules is computed
// for.

#include "common/Xml_Doc.h"

#include <QString>

struct Par_Gen_Limits {
    int Max_Payload_Size = 0; // 0: not set
    bool FPort_Fixed = true;  // false only for the port mode "Variable"
    // The radio settings as stored: the item texts of band, data rate and transmission type
    // (empty when missing) and whether adaptive data rate is on.
    QString RF_Band;
    QString Data_Rate;
    QString Transmission_Type;
    bool Adaptive_Data_Rate = false;
    QString Network_Type; // LoRa_Network_Type as stored (empty when missing)
};

// Reads LoRa_Payload_Size (fallback 0) and LoRa_FPort (anything but "VARIABLE", trimmed and
// upper-cased, is Fixed) from the root of the parameter file, and the texts of LoRa_RF_Band,
// LoRa_DataRate, LoRa_Transmission_Type and LoRa_Network_Type as they stand; LoRa_Adaptive_DataRate
// is on for any number but 0, as the image builder reads it. A missing file, a missing element or
// an unreadable element leaves the default of that value. The result tells whether the file was
// there and could be taken as a parameter file (Xml_Load_Rooted); problem receives why not.
Xml_Load_Result Read_Par_Gen_Limits(const QString& path, Par_Gen_Limits& limits,
                                    File_Problem* problem = nullptr);

// The same from the root of a parameter document already loaded.
void Read_Par_Gen_Limits(const pugi::xml_node& root, Par_Gen_Limits& limits);
