#pragma once
// The fields of a bank1.bin or bank2.bin file, told for people: header, used rule entries and,
// for the parameter image, whether its checksum holds.

#include <QByteArray>
#include <QString>

enum class Image_Verdict {
    Sound,       // described, and whole
    Faulty,      // described, but its checksum does not hold or its counts overrun its tables
    Not_An_Image // neither size: nothing described
};

// The description of image (2048 bytes: parameter image; 8192 bytes: LoRaWAN image), with the
// fault or the reason in error when it is not Sound.
Image_Verdict Describe_Image(const QByteArray& image, QString& text, QString* error = nullptr);

// The name under which the dump tells the byte at offset of an image of image_size bytes
// ("IP address", "Checksum", "Uplink table, entry 3: period"), or empty for a byte the dump does
// not tell (or an image of neither size). A multi-byte field names each of its bytes alike.
QString Image_Field_Name(qsizetype image_size, int offset);
