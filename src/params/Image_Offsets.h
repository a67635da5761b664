#pragma once
// The offsets of the fields of the two device images: the parameter image (bank1.bin) and the
// LoRaWAN image (bank2.bin). Written once here: the parameter table names them for the fields it
// puts into the images, and the image builder, the dump and the rest of the layout
// (device/Image_Layout.h) take them from here.

// Offsets of the parameter image fields that the build fills or fixes.
namespace Bank1_Offset {
inline constexpr int Fixed_0 = 0x000;
inline constexpr int Fixed_4 = 0x004;
inline constexpr int Fixed_C = 0x00C;
inline constexpr int Modbus_Address = 0x018;
inline constexpr int Ip_Address = 0x028;
inline constexpr int Subnet_Mask = 0x02C;
inline constexpr int Gateway = 0x030;
inline constexpr int Application_Port = 0x034;
inline constexpr int Fixed_36 = 0x036;
inline constexpr int Fixed_38 = 0x038;
inline constexpr int Serial_Flags = 0x061;
inline constexpr int Bit_Rate = 0x190;  // u32[6], slot 1 first
inline constexpr int Parity = 0x1A8;    // u8[6]
inline constexpr int Stop_Bits = 0x1AE; // u8[6]
inline constexpr int Data_Bits = 0x1B4; // u8[6]
inline constexpr int Fixed_1BA = 0x1BA; // u8[2]
inline constexpr int Dns_Server = 0x58C;
inline constexpr int Rules_Address = 0x65C;
inline constexpr int Checksum = 0x7FC; // the sum of every byte before it
} // namespace Bank1_Offset

// Offsets of the LoRaWAN image: its header, then the uplink and downlink rule tables.
namespace Bank2_Offset {
inline constexpr int RF_Band = 0x00;
inline constexpr int Network_Type = 0x01;
inline constexpr int Activation = 0x02;
inline constexpr int Data_Rate = 0x03;
inline constexpr int Device_Address = 0x04;          // u8[4]
inline constexpr int Join_EUI = 0x08;                // u8[8]
inline constexpr int Network_Session_Key = 0x10;     // u8[16]
inline constexpr int Application_Session_Key = 0x20; // u8[16]
inline constexpr int Application_Key = 0x30;         // u8[16]
inline constexpr int Adaptive_Data_Rate = 0x40;
inline constexpr int Transmission = 0x41;
inline constexpr int Payload_Size = 0x42;
inline constexpr int Port_Mode = 0x43;
inline constexpr int Transmit_Interval = 0x44;      // u32
inline constexpr int Uplink_Table_Address = 0x48;   // u32
inline constexpr int Downlink_Table_Address = 0x4C; // u32
inline constexpr int Uplink_Count = 0x50;           // u16
inline constexpr int Downlink_Count = 0x52;         // u16
inline constexpr int Frequency_SubBand = 0x54;
inline constexpr int Uplink_Table = 0x400;
inline constexpr int Downlink_Table = 0x1000;
} // namespace Bank2_Offset
