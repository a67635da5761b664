#pragma once
// The two values of the parameter file that shape the rules: the maximum payload size, which
// bounds each rule's byte count, and the port mode, which decides whether rules carry their own
// port and how many of them fit in a table.

#include "common/Xml_Doc.h"

#include <QString>

struct Par_Gen_Limits {
    int Max_Payload_Size = 0; // 0: not set
    bool FPort_Fixed = true;  // false only for the port mode "Variable"
};

// Reads LoRa_Payload_Size (fallback 0) and LoRa_FPort (anything but "VARIABLE", trimmed and
// upper-cased, is Fixed) from the root of the parameter file. A missing file, a missing element
// or an unreadable element leaves the default of that value. The result tells whether the file
// was there and could be taken as a parameter file (Xml_Load_Rooted); problem receives why not.
Xml_Load_Result Read_Par_Gen_Limits(const QString& path, Par_Gen_Limits& limits,
                                    File_Problem* problem = nullptr);
