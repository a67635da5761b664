#pragma once
// The fields of a bank1.bin or bank2.bin file, told for people: header, used rule entries and,
// for the parameter image, whether its checksum holds.

#include <QByteArray>
#include <QString>

// The description of image (2048 bytes: parameter image; 8192 bytes: LoRaWAN image). False, with
// the reason in error, for content of any other size.
bool Describe_Image(const QByteArray& image, QString& text, QString* error = nullptr);
