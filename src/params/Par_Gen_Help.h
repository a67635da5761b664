#pragma once
// Help around the parameter fields that never blocks OK and never changes what is saved: how
// full each LoRaWAN key field is, what a pasted or generated key becomes, the forms a key is
// copied in, the question asked on OK before a short key goes to the device image padded, and
// the remarks on the Modbus slave's serial line.

#include "params/Par_Gen.h"

#include <QList>
#include <QString>
#include <QStringList>

class Text_Table;

// The hexadecimal fields of the LoRaWAN panel, in the order the window shows them.
enum class Key_Kind {
    JoinEUI,
    Device_Address,
    Network_Session_Key,
    Application_Session_Key,
    Application_Key
};

// Bytes the device image takes from the field: 8 for the JoinEUI, 4 for the device address, 16
// for each key. The field holds two hexadecimal digits per byte.
int Key_Bytes(Key_Kind kind);
// Text numbers of the field's caption and of its own hint.
int Key_Caption_Text(Key_Kind kind);
int Key_Hint_Text(Key_Kind kind);
// The field's text in the record.
const QString& Key_Text(const Par_Gen_Fields& fields, Key_Kind kind);

// What a key field keeps of typed characters: hexadecimal digits, in upper case, and the control
// keys and the blank (codes up to 32, and 127) as they are; every other character is dropped.
QString Hex_Key_Typed(const QString& typed);

// How the field's characters compare with the digits its bytes need. The device image pads a
// short text with leading zeros and refuses a longer one.
enum class Key_Fill { Short, Complete, Too_Long };
Key_Fill Key_Fill_Of(const QString& text, Key_Kind kind);

// What the field holds against what it needs, two characters a byte: "16 of 16 bytes",
// "15½ of 16 bytes", "½ of 4 bytes".
QString Key_Count_Text(const Text_Table& texts, const QString& text, Key_Kind kind);

// Pasted text cleaned as network consoles show keys: blanks (codes up to 32), colons and dashes
// are dropped, then a leading "0x" or "0X"; what is left must be hexadecimal digits, which enter
// the field in upper case. Any other character refuses the paste.
struct Key_Paste {
    bool Accepted = false;
    QString Digits;
};
Key_Paste Clean_Key_Paste(const QString& text);

// bytes random bytes from the operating system's cryptographic source, as upper-case
// hexadecimal digits.
QString Random_Key_Digits(int bytes);

// The forms a key is copied in: hexadecimal as stored (most significant byte first) or reversed,
// and either as a C array ("{ 0x2B, 0x7E, ... }").
enum class Key_Copy_Form { Hex_MSB_First, Hex_LSB_First, C_Array_MSB_First, C_Array_LSB_First };
// The bytes the device image takes from the text (padded as the image pads it), in the form;
// empty when the text is longer than the field's digits, which the image refuses.
QString Key_Copy_Text(const QString& text, Key_Kind kind, Key_Copy_Form form);

// The field's hint: its own hint, the count and, for a field that is not empty, its bytes in both
// orders; for the device address also the note that a network server may want its own prefix.
QString Key_Field_Hint(const Text_Table& texts, Key_Kind kind, const QString& text);

// The key fields that go to the device image: the JoinEUI always (the image carries it whatever
// the activation), with the device address and both session keys by personalisation, with the
// application key over the air.
QList<Key_Kind> Keys_In_Use(const Par_Gen_Fields& fields);
// Those of them that are shorter than their bytes need, in window order.
QList<Key_Kind> Short_Keys(const Par_Gen_Fields& fields);
// The question asked on OK before the validation when keys in use are short: which fields the
// device image will pad with leading zeros, each with its count. Empty when none is short.
QString Key_Padding_Question(const Text_Table& texts, const Par_Gen_Fields& fields);

// The bits of one character on the Modbus slave's line as set: start, 8 data, parity when one is
// chosen, and the stop bits (list positions of Parity_Items and StopBits_Items): 10 for no parity
// and one stop bit, 11 with parity or two stop bits, 12 with both.
int Modbus_Character_Bits(int parity_position, int stop_bits_position);

// Character time, the longest silence within a frame (1.5 characters, t1.5) and the gap between
// frames (3.5 characters, t3.5) of a Modbus serial line, in milliseconds; above 19200 baud both
// silences are fixed, at 0.75 ms and 1.75 ms.
struct Modbus_Timing {
    int Character_Bits = 0;
    double Character_Ms = 0;
    double Inter_Character_Ms = 0;
    double Frame_Gap_Ms = 0;
    bool Fixed_Gap = false;
};
Modbus_Timing Modbus_Line_Timing(int baud, int character_bits);

// A time in milliseconds with three significant digits ("32.1", "0.0955") and the given decimal
// separator.
QString Milliseconds_Text(double ms, const QString& separator);

// The remarks under the Modbus slave panel for the chosen line and address. They only inform:
// nothing is blocked and nothing saved changes.
struct Modbus_Line_Remark {
    // Departures from the serial-line standard, a line OK refuses (two stop bits with parity), an
    // address out of range.
    QStringList Warnings;
    QString Timing; // character bits and time, t1.5 and t3.5; empty without a baud rate
    // Every remark, one a line, the warnings first.
    QString Text() const;
};
Modbus_Line_Remark Modbus_Line_Remarks(const Text_Table& texts, const Par_Gen_Fields& fields);
