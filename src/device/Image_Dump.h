#pragma once
// The fields of a bank1.bin or bank2.bin file, told for people: header, used rule entries and,
// for the parameter image, whether its checksum holds.

#include "common/File_Access.h"

#include <QByteArray>
#include <QString>

// Reads an image file by the file-access rules (Program_File): a regular file of exactly size
// bytes, or of 2048 or 8192 bytes when size is 0, which is checked before a byte is read. False,
// with the path and reason in problem, for anything else (a missing file, a link, a folder, a
// device, a file of another size).
bool Read_Image_File(const QString& path, QByteArray& image, File_Problem* problem = nullptr,
                     int size = 0);

enum class Image_Verdict {
    Sound,       // described, and whole
    Faulty,      // described, but its checksum does not hold or its counts overrun its tables
    Not_An_Image // neither size: nothing described
};

// The description of image (2048 bytes: parameter image; 8192 bytes: LoRaWAN image), with the
// fault or the reason in error when it is not Sound.
Image_Verdict Describe_Image(const QByteArray& image, QString& text, QString* error = nullptr);
