#pragma once
// Help around the parameter fields that never blocks OK and never changes what is saved: how
// full each LoRaWAN key field is, what a pasted or generated key becomes, the forms a key is
// copied in, what the device image makes of a key's text, the question asked before a key in use
// that is short or not hexadecimal goes to the device image, and the remarks on the Modbus
// slave's serial line.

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
// keys (codes below 32, and 127) as they are; every other character, the blank too, is dropped.
QString Hex_Key_Typed(const QString& typed);

// How the field's text compares with the digits its bytes need. The device image refuses a text
// of more characters than the digits, whatever they are; it pads a shorter one with leading
// zeros and takes a pair of characters that is not hexadecimal (a blank inside a hand-edited
// key) as 00, so such a text is neither short nor complete.
enum class Key_Fill { Short, Complete, Too_Long, Not_Hexadecimal };
Key_Fill Key_Fill_Of(const QString& text, Key_Kind kind);

// What the field holds against what it needs, counting its hexadecimal digits alone, two a byte:
// "16 of 16 bytes", "15½ of 16 bytes", "½ of 4 bytes".
QString Key_Count_Text(const Text_Table& texts, const QString& text, Key_Kind kind);
// The same count for any hexadecimal field of bytes bytes.
QString Hex_Count_Text(const Text_Table& texts, const QString& text, int bytes);

// Pasted text cleaned as network consoles show keys: blanks (codes up to 32), colons and dashes
// are dropped, then a leading "0x" or "0X"; what is left must be hexadecimal digits, which enter
// the field in upper case. A C array of bytes, as "Copy as" makes it ("{ 0x70, 0xB3 }", braces
// optional, "0x" optional, one or two digits an item), gives its bytes in its order. Any other
// character refuses the paste.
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

// The bytes the device image takes from the text, most significant first, when they are not
// the text itself in upper case (a short text padded, a pair that is not hexadecimal as 00);
// empty when they are, and for a text longer than the field, which the image refuses.
QString Key_Device_Bytes(const QString& text, Key_Kind kind);

// The key fields the network uses by the activation method: the device address and both session
// keys by personalisation, the JoinEUI and the application key over the air; none while no
// method is chosen.
QList<Key_Kind> Keys_In_Use(const Par_Gen_Fields& fields);
// The key fields the device image carries: the JoinEUI whatever the activation, and the keys in
// use; in window order.
QList<Key_Kind> Keys_In_Image(const Par_Gen_Fields& fields);

// A key in use that the device would not get as the network server has it: short (an empty one
// too), or holding characters that are not hexadecimal digits.
struct Key_Warning {
    Key_Kind Kind;
    Key_Fill Fill; // Short or Not_Hexadecimal
    bool operator==(const Key_Warning&) const = default;
};
// The warnings of the keys in use, in window order. A text longer than its field is not among
// them: the checks refuse it.
QList<Key_Warning> Key_Warnings(const Par_Gen_Fields& fields);
// The fields those warnings name, in window order.
QList<Key_Kind> Short_Keys(const Par_Gen_Fields& fields);
// A warning as one line that stands alone (for a warning on a command line): "JoinEUI is shorter
// than it should be (3 of 8 bytes); ...", "Application Key holds characters that are not
// hexadecimal digits".
QString Key_Warning_Text(const Text_Table& texts, const Par_Gen_Fields& fields,
                         const Key_Warning& warning);
// The question asked before saving or building with such keys: the short fields, each with its
// count, which the device image will pad with leading zeros; the fields that hold characters
// that are not hexadecimal digits; then whether to go on. Empty when there is nothing to ask.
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
