#pragma once
// The checks the parameters must pass before they are saved, in a fixed order; the first that
// fails decides the message.

#include "common/Fault.h"
#include "params/Par_Gen.h"

#include <optional>

// True when the ID Device text is a Modbus slave address: a number from 1 to 247 (0 is the
// broadcast address, 248 to 255 are reserved).
bool IDDevice_In_Range(const QString& text);

// The first failed check of the fields, or nothing when they may be saved: its message, with the
// maximum payload filled in where the message names it. max_payload is the maximum payload of the
// selected band and data rate.
std::optional<Fault> Controllo_Dati(const Par_Gen_Fields& fields, int max_payload);
