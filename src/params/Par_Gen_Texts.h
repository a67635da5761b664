#pragma once
// Text numbers of the communication parameters window and of its messages.

namespace Par_Gen_Text {

// Window frame and buttons.
constexpr int Caption = 400;
constexpr int Description = 401;
constexpr int OK = 402;
constexpr int Cancel = 403;
constexpr int OK_Hint = 404;
constexpr int Cancel_Hint = 405;

// Panel titles (shown after "1. ", "2. ", "3. ").
constexpr int LoRa_Title = 406;
constexpr int Modbus_Slave_Title = 423;
constexpr int Ethernet_Title = 436;

// LoRaWAN panel: label or caption, then hint.
constexpr int RF_Band = 407;
constexpr int RF_Band_Hint = 408;
constexpr int Frequency_SubBand = 2904;
constexpr int Frequency_SubBand_Hint = 2905;
constexpr int Network_Type = 409;
constexpr int Network_Type_Hint = 410;
constexpr int Adaptive_DataRate = 483;
constexpr int Adaptive_DataRate_Hint = 484;
constexpr int DataRate = 485;
constexpr int DataRate_Hint = 486;
constexpr int Transmission_Type = 487;
constexpr int Transmission_Type_Hint = 488;
constexpr int Payload_Size = 489;
constexpr int Payload_Size_Hint = 490;
constexpr int JoinEUI = 415;
constexpr int JoinEUI_Hint = 416;
constexpr int Activation_Method = 411;
constexpr int Activation_Method_Hint = 412;
constexpr int Device_Address = 413;
constexpr int Device_Address_Hint = 414;
constexpr int Network_Session_Key = 417;
constexpr int Network_Session_Key_Hint = 418;
constexpr int Application_Session_Key = 419;
constexpr int Application_Session_Key_Hint = 420;
constexpr int Application_Key = 421;
constexpr int Application_Key_Hint = 422;
constexpr int FPort = 491;
constexpr int FPort_Hint = 492;

// Modbus slave panel.
constexpr int Serial = 424;
constexpr int Serial_Hint = 425;
constexpr int Baudrate = 426;
constexpr int Baudrate_Hint = 427;
constexpr int Parity = 428;
constexpr int Parity_Hint = 429;
constexpr int StopBits = 430;
constexpr int StopBits_Hint = 431;
constexpr int IDDevice = 432;
constexpr int IDDevice_Hint = 433;
constexpr int ReadInput = 434;
constexpr int ReadInput_Hint = 435;

// Ethernet panel: the first octet's hint; the other three follow it.
constexpr int IP_Address = 437;
constexpr int IP_Octet_Hint = 438;
constexpr int SubNet_Mask = 442;
constexpr int SM_Octet_Hint = 443;
constexpr int Gateway = 447;
constexpr int Gateway_Hint = 448;
constexpr int GAT_Octet_Hint = 449;
constexpr int DNS = 453;
constexpr int DNS_Hint = 454;
constexpr int DNS_Octet_Hint = 455;

// Validation messages; for the octets, the first octet's message, the other three follow it.
constexpr int Error_RF_Band_Empty = 493;
constexpr int Error_Network_Type_Empty = 494;
constexpr int Error_DataRate_Empty = 495;
constexpr int Error_Transmission_Type_Empty = 496;
constexpr int Error_Payload_Size_Range = 497; // "%d" receives the maximum payload
constexpr int Error_Activation_Method_Empty = 499;
constexpr int Error_Two_Stop_Bits_With_Parity = 463;
constexpr int Error_IDDevice_Range = 464;
constexpr int Error_IP_Octet = 465;
constexpr int Error_SM_Octet = 469;
constexpr int Error_GAT_Octet = 473;
constexpr int Error_DNS_Octet = 477;

// Key fields: the count of what a field holds ("%d of %d bytes", values written as text), the
// two byte orders of its hint, its action and copy forms, and the device address's note.
constexpr int Key_Count = 500;
constexpr int Key_MSB_First = 501;
constexpr int Key_LSB_First = 502;
constexpr int Key_Generate = 503;
constexpr int Key_Generate_Hint = 504;
constexpr int Key_Copy_As = 505;
constexpr int Key_Copy_Hex_MSB_First = 506;
constexpr int Key_Copy_Hex_LSB_First = 507;
constexpr int Key_Copy_C_Array_MSB_First = 508;
constexpr int Key_Copy_C_Array_LSB_First = 509;
constexpr int Device_Address_Prefix_Note = 510;
constexpr int Paste_Not_Hexadecimal = 511;
constexpr int Paste_Too_Long = 512; // "%d" receives the field's most digits
// The question on OK when keys in use are incomplete: the heading, one line per field, the end.
constexpr int Question_Keys_Padded = 513;
constexpr int Question_Save_Anyway = 514;

// Remarks under the Modbus slave panel; the timings take two figures written as text.
constexpr int Remark_No_Parity_One_Stop_Bit = 515;
constexpr int Remark_Baudrate_Optional = 516;
constexpr int Remark_Timing = 517;
constexpr int Remark_Timing_Fixed_Gap = 518;
constexpr int Decimal_Separator = 519;
constexpr int Remark_IDDevice_Range = 520;

// Shown when the parameter file exists but cannot be read; followed by the file's path.
constexpr int Warning_File_Unreadable = 980;

} // namespace Par_Gen_Text
