#pragma once
// The check of the rules before they are saved: every enabled rule of the uplink list, then of
// the downlink list, against fixed bounds and the maximum payload size. It stops at the first
// fault and names the table row (the first rule row is 1) and the bound.

#include "rules/Rules_Table.h"

class Text_Table;

// Empty when every enabled rule of both lists is within its bounds; otherwise the message of
// the first fault: text 1243, the row number, the fault's text (with the byte-count bound
// appended where the fault has one). The FPort of a table is checked only while its column is
// shown.
QString Find_Rules_Fault(const Rules_Table& uplink, const Rules_Table& downlink,
                         int max_payload_size, const Text_Table& texts);
