#pragma once
// The checks the parameters must pass before they are saved, in a fixed order; the first that
// fails decides the message.

#include "params/Par_Gen.h"

#include <optional>

class Text_Table;

struct Par_Gen_Fault {
    int Text_Number = 0; // message of the failed check
    int Bound = 0;       // for the payload size message: the maximum payload

    bool operator==(const Par_Gen_Fault&) const = default;
};

// True when the ID Device text is a Modbus slave address: a number from 1 to 247 (0 is the
// broadcast address, 248 to 255 are reserved).
bool IDDevice_In_Range(const QString& text);

// The first failed check of the fields, or nothing when they may be saved. max_payload is the
// maximum payload of the selected band and data rate.
std::optional<Par_Gen_Fault> Controllo_Dati(const Par_Gen_Fields& fields, int max_payload);

// The message text of a fault, from the current texts.
QString Par_Gen_Fault_Message(const Text_Table& texts, const Par_Gen_Fault& fault);
