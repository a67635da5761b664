#pragma once
// The two device images built at every update step: the parameter image (bank1.bin, 2048 bytes,
// from ParGen.xml) and the LoRaWAN image (bank2.bin, 8192 bytes: header from ParGen.xml, uplink
// and downlink rule tables from LoRaWAN_SetAccess.xml), laid out as Image_Layout.h says. A value
// that does not fit its field is stored as its low-order bytes.

#include "common/File_Access.h"
#include "common/Xml_Doc.h"
#include "device/Image_Layout.h"
#include "state/Project_Files.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

// The parameter image, held as its 2048 bytes; reserved ranges stay zero.
struct Bank1_Image {
    std::array<std::uint8_t, Bank1_Size> Bytes{};

    void Put_U8(int offset, std::int64_t value);
    void Put_U16(int offset, std::int64_t value);
    void Put_U32(int offset, std::int64_t value);
};

struct Rule_Entry {
    std::uint16_t Start_Byte = 0;
    std::uint16_t Num_Byte = 0;
    std::uint8_t Flags = 0; // uplink only
    std::uint8_t FPort = 0;
    std::uint32_t Time = 0; // uplink only
};

struct Bank2_Header {
    std::uint8_t RF_Band = 0;
    std::uint8_t Network_Type = 0;
    std::uint8_t Activation = 0; // 0 ABP, 1 OTAA
    std::uint8_t Data_Rate = 6;
    std::array<std::uint8_t, 4> Device_Address{};
    std::array<std::uint8_t, 8> Join_EUI{};
    std::array<std::uint8_t, 16> Network_Session_Key{};
    std::array<std::uint8_t, 16> Application_Session_Key{};
    std::array<std::uint8_t, 16> Application_Key{};
    std::uint8_t Adaptive_Data_Rate = 0;
    std::uint8_t Transmission = 0;
    std::uint8_t Payload_Size = 1;
    std::uint8_t Port_Mode = 0; // 1 variable: each rule has its own port
    std::uint32_t Transmit_Interval = 1;
    std::uint32_t Uplink_Table_Address = 0;
    std::uint32_t Downlink_Table_Address = 0;
    std::uint16_t Uplink_Count = 0;
    std::uint16_t Downlink_Count = 0;
    std::uint8_t Frequency_SubBand = 0;
};

struct Bank2_Image {
    Bank2_Header Header;
    std::array<Rule_Entry, Rule_Table_Capacity> Uplink{};
    std::array<Rule_Entry, Rule_Table_Capacity> Downlink{};
};

// Both images with their packed bytes, as one update step builds them.
struct Bin_Images {
    Bank1_Image Bank1;
    Bank2_Image Bank2;
    QByteArray Bank1_Output;
    QByteArray Bank2_Output;
};

void Bank1_Defaults(Bank1_Image& image);
void Bank2_Defaults(Bank2_Image& image);

// Fills the LoRaWAN header and then the parameter image fields from the parameter file. A
// missing file leaves both at their defaults; a missing or unreadable element takes its fallback.
// False, with the file and what is wrong in problem, when the file exists but cannot be taken as
// a project file (Xml_Load_Rooted) or holds a key longer than its field.
bool Load_Parameters(const QString& par_gen_path, Bank1_Image& bank1, Bank2_Image& bank2,
                     File_Problem* problem = nullptr);

// Sets the table addresses and counts from address, then fills the tables with the enabled rows
// of the rules file (a missing file leaves them empty). False, with the problem, when the file
// exists but cannot be taken as a project file (Xml_Load_Rooted), lacks one of its two lists or
// enables more rows than a table holds.
bool Load_Rules(const QString& rules_path, std::uint32_t address, Bank2_Image& image,
                File_Problem* problem = nullptr);

// Stores the checksum of the image and copies its 2048 bytes into out at position (out grows as
// needed). Returns position + 2048.
int Pack_Bank1(Bank1_Image& image, QByteArray& out, int position);

// Appends the 8192 packed bytes of the image to out at position; returns position + 8192.
int Pack_Bank2(const Bank2_Image& image, QByteArray& out, int position);

// The maximum payload size as the image builder reads it from the root of a parameter document
// (fallback 1), before it is stored in its one byte of the LoRaWAN header.
int Stored_Payload_Size(const pugi::xml_node& par_gen_root);

std::uint8_t RF_Band_Code(const QString& text);
std::uint8_t Network_Type_Code(const QString& text);
std::uint8_t Activation_Code(const QString& text);
std::uint8_t Transmission_Code(const QString& text);

// Builds both images from the configuration's files: defaults, parameters, rules address, rules,
// then both packed. False, with the problem, when a file cannot be used.
bool Build_Bin_Images(const Project_Files& files, Bin_Images& images,
                      File_Problem* problem = nullptr);
// The same from the roots of both documents of files, already loaded; a null root is a missing
// file.
bool Build_Bin_Images(const Project_Files& files, const pugi::xml_node& par_gen_root,
                      const pugi::xml_node& rules_root, Bin_Images& images,
                      File_Problem* problem = nullptr);

// Writes bank1.bin and bank2.bin into bin_folder as one pair, creating the folder when missing:
// both are replaced or neither is, so the folder never holds images of two builds. Neither the
// folder, the one holding it (Check_Own_Folder) nor either file (Check_Write_Target) may be a
// symbolic link. bank2.bin holds the LoRaWAN keys: it is readable by its owner alone, whatever
// file it replaces. False, with the path
// that could not be written in failed_path and the system's reason in error.
bool Save_Bin_Images(const QString& bin_folder, const Bin_Images& images,
                     QString* failed_path = nullptr, QString* error = nullptr);

// Reads bank1.bin and bank2.bin back from bin_folder as image files (Read_Image_File) of 2048 and
// 8192 bytes, and checks that the parameter image holds its own checksum. False, with the path of
// the file that fails and the reason in problem.
bool Check_Bin_Images(const QString& bin_folder, File_Problem* problem = nullptr);
