#pragma once
// The check of the rules before they are saved: every enabled rule of the uplink list, then of
// the downlink list, against fixed bounds and the maximum payload size. It stops at the first
// fault and names the table row (the first rule row is 1) and the bound.

#include "common/Fault.h"
#include "rules/Rules_Table.h"

#include <optional>

// Nothing when every enabled rule of both lists is within its bounds; otherwise the first fault:
// text 1243, the row number, the fault's text (with the byte-count bound appended where the fault
// has one). The FPort of a table is checked only while its column is shown.
std::optional<Fault> Find_Rules_Fault(const Rules_Table& uplink, const Rules_Table& downlink,
                                      int max_payload_size);
