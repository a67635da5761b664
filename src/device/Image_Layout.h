#pragma once
// Where everything lies in the two device images and on the device: the parameter image
// (bank1.bin, 2048 bytes) and the LoRaWAN image (bank2.bin, 8192 bytes), the offsets of their
// fields (params/Image_Offsets.h, which the parameter table names too), the device addresses they
// are written to, and the checksum of the parameter image. The builder packs by these offsets,
// the dump reads by them and the updater's job takes the addresses from here. All multi-byte
// fields are little-endian.

#include "common/File_Access.h"
#include "params/Image_Offsets.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

inline const QString Bank1_File_Name = QStringLiteral("bank1.bin");
inline const QString Bank2_File_Name = QStringLiteral("bank2.bin");

inline constexpr int Bank1_Size = 2048;
inline constexpr int Bank2_Size = 8192;

// Device addresses of the images.
inline constexpr std::uint32_t Parameter_Image_Address = 0x07000;
inline constexpr std::uint32_t Rules_Image_Address = 0x80000; // also recorded in bank1

// The port on which the device's application listens; the parameter image records it and the
// updater's job names it.
inline constexpr int Device_Application_Port = 10000;

// "0x07000", "0x80000": a device address as the job and the dump write it.
QString Device_Address_Text(std::uint32_t address);

inline constexpr int Serial_Slots = 6;

// Serial option flags at Bank1_Offset::Serial_Flags.
inline constexpr std::uint8_t Serial_Flag_RS232 = 0x01;
inline constexpr std::uint8_t Serial_Flag_No_Input_Registers = 0x40;

// One entry of a rule table, Rule_Entry_Size bytes.
namespace Rule_Entry_Offset {
inline constexpr int Start_Byte = 0; // u16
inline constexpr int Num_Byte = 2;   // u16
inline constexpr int Flags = 4;      // uplink only
inline constexpr int FPort = 5;
inline constexpr int Time = 8; // u32, uplink only
} // namespace Rule_Entry_Offset
inline constexpr int Rule_Entry_Size = 12;
inline constexpr int Rule_Table_Capacity = 256;

// Trigger flags of an uplink entry.
inline constexpr std::uint8_t Trigger_On_Change = 0x01;
inline constexpr std::uint8_t Trigger_On_Command = 0x02;
inline constexpr std::uint8_t Trigger_On_Timer = 0x04;

// The code of each RF band in the LoRaWAN image, by its name in the band list.
struct RF_Band_Code_Entry {
    const char* Band;
    std::uint8_t Code;
};
inline constexpr RF_Band_Code_Entry RF_Band_Codes[] = {
    {"AS923", 0}, {"AU915", 1}, {"EU868", 5},        {"KR920", 6},
    {"IN865", 7}, {"US915", 8}, {"US915-Hybrid", 9},
};

// The little-endian fields of an image's bytes; offsets past the end are the caller's fault.
class Image_Reader {
public:
    explicit Image_Reader(std::span<const std::uint8_t> bytes) : Bytes(bytes) {}
    explicit Image_Reader(const QByteArray& bytes)
        : Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<size_t>(bytes.size()))
    {
    }

    std::uint8_t U8(int offset) const { return Bytes[static_cast<size_t>(offset)]; }
    std::uint16_t U16(int offset) const
    {
        return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
    }
    std::uint32_t U32(int offset) const
    {
        return U16(offset) | (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
    }
    std::span<const std::uint8_t> All() const { return Bytes; }

private:
    std::span<const std::uint8_t> Bytes;
};

// The unsigned 32-bit sum of the bytes of a parameter image before its checksum.
std::uint32_t Bank1_Checksum(std::span<const std::uint8_t> bytes);

// Reads an image file by the file-access rules (Program_File): a regular file of exactly size
// bytes, or of 2048 or 8192 bytes when size is 0, which is checked before a byte is read. False,
// with the path and reason in problem, for anything else (a missing file, a link, a folder, a
// device, a file of another size).
bool Read_Image_File(const QString& path, QByteArray& image, File_Problem* problem = nullptr,
                     int size = 0);

// "<size> bytes: neither a parameter image (2048 bytes) nor a LoRaWAN image (8192 bytes)".
QString Image_Size_Problem(qint64 size);
