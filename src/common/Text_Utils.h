#pragma once
// The small text rules applied wherever a number or an address is taken from a field, a table
// cell or a project file.

#include <QString>

#include <cstdint>
#include <span>

// Removes leading and trailing characters whose code is 32 or less.
QString Trim_Text(const QString& text);

// True when nothing is left after trimming.
bool Is_Blank(const QString& text);

// Replaces a-z by A-Z and leaves every other character as it is.
QString Upper_Text(const QString& text);

// True for 0-9, A-F and a-f.
bool Is_Hex_Digit(QChar c);

// The integer the text denotes, or the fallback. Accepted: leading blanks (code 32 only), one
// optional sign, then a decimal number in the signed 32-bit range or a hexadecimal 32-bit pattern
// after "$", "x", "X", "0x" or "0X"; nothing may follow the last digit.
int Text_To_Int(const QString& text, int fallback);

// Splits a dotted IPv4 address. True when it has four octets from 0 to 255; the outputs then
// receive the octet texts as written (trimmed, not reformatted).
bool Split_IPv4_Text(const QString& text, QString& octet1, QString& octet2, QString& octet3,
                     QString& octet4);

// The dotted-decimal form of an address that Split_IPv4_Text accepts: each octet as its decimal
// value ("127.0.0.010" gives "127.0.0.10", "$C0.168.2.1" gives "192.168.2.1"). Any other text is
// returned as it is.
QString Dotted_Decimal_IPv4(const QString& text);

// "0" characters in front of text until it has length characters; a text that long or longer is
// left as it is. The device images pad short keys and addresses this way.
QString Pad_Zero_Left(const QString& text, int length);

// Fills field with the bytes written as hexadecimal pairs in text, first pair first, after
// padding it with zeros on the left; a pair that is not hexadecimal gives 0. False, leaving the
// field untouched, when the text has more characters than the field has digits.
bool Hex_To_Bytes(const QString& text, std::span<std::uint8_t> field);
