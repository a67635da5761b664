/*
 * Formats device addresses, sums the parameter image for its checksum, and reads image files.
 * Read_Image_File opens the file, checks its size against the wanted one before reading anything,
 * reads it, then checks the size of what arrived once more.
 */
#include "device/Image_Layout.h"

QString Device_Address_Text(std::uint32_t address)
{
    // Hex digits in upper case, padded with zeros to five: 0x7000 gives "0x07000"; a longer number
    // keeps all its digits.
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(5, u'0');
}

std::uint32_t Bank1_Checksum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    // Stops at the checksum offset or at the end of bytes, whichever comes first; the unsigned sum
    // wraps modulo 2^32.
    for (size_t k = 0; k < static_cast<size_t>(Bank1_Offset::Checksum) && k < bytes.size(); ++k)
        sum += bytes[k];
    return sum;
}

QString Image_Size_Problem(qint64 size)
{
    return QStringLiteral("%1 bytes: neither a parameter image (%2 bytes) nor a LoRaWAN image "
                          "(%3 bytes)")
        .arg(size)
        .arg(Bank1_Size)
        .arg(Bank2_Size);
}

bool Read_Image_File(const QString& path, QByteArray& image, File_Problem* problem, int size)
{
    const auto fail = [&](const QString& reason) {
        if (problem)
            *problem = {path, 0, reason};
        return false;
    };
    // With a fixed size, 100 bytes found where 2048 are wanted reads "100 bytes instead of 2048".
    const auto size_problem = [size](qint64 found) {
        return size == 0 ? Image_Size_Problem(found)
                         : QStringLiteral("%1 bytes instead of %2").arg(found).arg(size);
    };
    const auto fits = [size](qint64 found) {
        return size == 0 ? found == Bank1_Size || found == Bank2_Size : found == size;
    };
    Program_File file;
    switch (file.Open(path, problem)) {
    case File_Read::Missing:
        return fail(Missing_File_Problem(path).Detail);
    case File_Read::Refused:
        // fail is not called, so problem keeps whatever Open left in it.
        return false;
    case File_Read::Read:
        break;
    }
    if (!fits(file.Size()))
        return fail(size_problem(file.Size()));
    if (file.Read(image, problem) != File_Read::Read)
        return false;
    // The file may have changed its size since it was opened.
    if (image.size() != file.Size())
        return fail(size_problem(image.size()));
    return true;
}
