#pragma once
// Text numbers of the communication parameters window and of its messages.

namespace Par_Gen_Text {

// Window frame and buttons.
inline constexpr int Caption = 400;
inline constexpr int Description = 401;
inline constexpr int OK = 402;
inline constexpr int Cancel = 403;
inline constexpr int OK_Hint = 404;
inline constexpr int Cancel_Hint = 405;

// Panel titles (shown after "1. ", "2. ", "3. ").
inline constexpr int LoRa_Title = 406;
inline constexpr int Modbus_Slave_Title = 423;
inline constexpr int Ethernet_Title = 436;

// LoRaWAN panel: label or caption, then hint.
inline constexpr int RF_Band = 407;
inline constexpr int RF_Band_Hint = 408;
inline constexpr int Frequency_SubBand = 2904;
inline constexpr int Frequency_SubBand_Hint = 2905;
inline constexpr int Network_Type = 409;
inline constexpr int Network_Type_Hint = 410;
inline constexpr int Adaptive_DataRate = 483;
inline constexpr int Adaptive_DataRate_Hint = 484;
inline constexpr int DataRate = 485;
inline constexpr int DataRate_Hint = 486;
inline constexpr int Transmission_Type = 487;
inline constexpr int Transmission_Type_Hint = 488;
inline constexpr int Payload_Size = 489;
inline constexpr int Payload_Size_Hint = 490;
inline constexpr int JoinEUI = 415;
inline constexpr int JoinEUI_Hint = 416;
inline constexpr int Activation_Method = 411;
inline constexpr int Activation_Method_Hint = 412;
inline constexpr int Device_Address = 413;
inline constexpr int Device_Address_Hint = 414;
inline constexpr int Network_Session_Key = 417;
inline constexpr int Network_Session_Key_Hint = 418;
inline constexpr int Application_Session_Key = 419;
inline constexpr int Application_Session_Key_Hint = 420;
inline constexpr int Application_Key = 421;
inline constexpr int Application_Key_Hint = 422;
inline constexpr int FPort = 491;
inline constexpr int FPort_Hint = 492;

// Modbus slave panel.
inline constexpr int Serial = 424;
inline constexpr int Serial_Hint = 425;
inline constexpr int Baudrate = 426;
inline constexpr int Baudrate_Hint = 427;
inline constexpr int Parity = 428;
inline constexpr int Parity_Hint = 429;
inline constexpr int StopBits = 430;
inline constexpr int StopBits_Hint = 431;
inline constexpr int IDDevice = 432;
inline constexpr int IDDevice_Hint = 433;
inline constexpr int ReadInput = 434;
inline constexpr int ReadInput_Hint = 435;

// Ethernet panel: the first octet's hint; the other three follow it.
inline constexpr int IP_Address = 437;
inline constexpr int IP_Octet_Hint = 438;
inline constexpr int SubNet_Mask = 442;
inline constexpr int SM_Octet_Hint = 443;
inline constexpr int Gateway = 447;
inline constexpr int Gateway_Hint = 448;
inline constexpr int GAT_Octet_Hint = 449;
inline constexpr int DNS = 453;
inline constexpr int DNS_Hint = 454;
inline constexpr int DNS_Octet_Hint = 455;
// The gateway's and the DNS server's addresses, as the comparison and the report name them (in
// the window their octets stand beside the check boxes).
inline constexpr int Gateway_Address = 241;
inline constexpr int DNS_Address = 242;

// Validation messages; for the octets, the first octet's message, the other three follow it.
inline constexpr int Error_RF_Band_Empty = 493;
inline constexpr int Error_Network_Type_Empty = 494;
inline constexpr int Error_DataRate_Empty = 495;
inline constexpr int Error_Transmission_Type_Empty = 496;
inline constexpr int Error_Payload_Size_Range = 497; // "%d" receives the maximum payload
inline constexpr int Error_Activation_Method_Empty = 499;
inline constexpr int Error_Two_Stop_Bits_With_Parity = 463;
inline constexpr int Error_IDDevice_Range = 464;
inline constexpr int Error_IP_Octet = 465;
inline constexpr int Error_SM_Octet = 469;
inline constexpr int Error_GAT_Octet = 473;
inline constexpr int Error_DNS_Octet = 477;

// Key fields: the count of what a field holds ("%d of %d bytes", values written as text), the
// two byte orders of its hint, its action and copy forms, and the device address's note.
inline constexpr int Key_Count = 500;
inline constexpr int Key_MSB_First = 501;
inline constexpr int Key_LSB_First = 502;
inline constexpr int Key_Generate = 503;
inline constexpr int Key_Generate_Hint = 504;
inline constexpr int Key_Copy_As = 505;
inline constexpr int Key_Copy_Hex_MSB_First = 506;
inline constexpr int Key_Copy_Hex_LSB_First = 507;
inline constexpr int Key_Copy_C_Array_MSB_First = 508;
inline constexpr int Key_Copy_C_Array_LSB_First = 509;
inline constexpr int Device_Address_Prefix_Note = 510;
inline constexpr int Paste_Not_Hexadecimal = 511;
inline constexpr int Paste_Too_Long = 512; // "%d" receives the field's most digits
// The question on OK when keys in use are incomplete: the heading, one line per field, the end.
inline constexpr int Question_Keys_Padded = 513;
inline constexpr int Question_Save_Anyway = 514;
// A key field that holds characters that are not hexadecimal digits ("%d": its caption), what the
// image makes of them, and the end of the question when there is such a field.
inline constexpr int Key_Not_Hexadecimal = 530;
inline constexpr int Key_Pairs_Taken_As_Zero = 531;
inline constexpr int Question_Save_Other_Bytes = 532;
// A short key on a line of its own: its caption and its count.
inline constexpr int Key_Short = 533;
// Beside a hexadecimal field's text when the device gets other bytes: "%d" receives them; a key
// that is not shown only says that they differ.
inline constexpr int Device_Gets = 534;
inline constexpr int Device_Gets_Other_Bytes = 535;

// Remarks under the Modbus slave panel; the timings take two figures written as text.
inline constexpr int Remark_No_Parity_One_Stop_Bit = 515;
inline constexpr int Remark_Baudrate_Optional = 516;
inline constexpr int Decimal_Separator = 519;
inline constexpr int Remark_IDDevice_Range = 520;
// The timing of the line as set: character bits, character time, t1.5 and t3.5.
inline constexpr int Remark_Line_Timing = 580;
inline constexpr int Remark_Line_Timing_Fixed = 581;
inline constexpr int Remark_Two_Stop_Bits_With_Parity = 582;

// Shown when the parameter file exists but cannot be read; followed by the file's path.
inline constexpr int Warning_File_Unreadable = 980;
// The parameter file cannot be written; "<path>: <reason>" follows.
inline constexpr int Not_Saved = 560;
// After the name of a key's element: the key holds more digits than its field ("%d").
inline constexpr int Key_Too_Long = 561;

} // namespace Par_Gen_Text
