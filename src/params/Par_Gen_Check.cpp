#include "params/Par_Gen_Check.h"

#include "common/Text_Utils.h"
#include "params/Par_Gen_Texts.h"

namespace {

// A number taken from a field; anything that is not an integer counts as -1 and so fails every
// range checked here.
int Field_Number(const QString& text)
{
    return Text_To_Int(text, -1);
}

bool In_Range(const QString& text, int low, int high)
{
    const int value = Field_Number(text);
    return value >= low && value <= high;
}

// The message of the first octet outside 0 to 255; first_text belongs to the first octet and the
// other three follow it.
std::optional<Fault> Check_Octets(const Octet_Texts& octets, int first_text)
{
    for (size_t i = 0; i < octets.size(); ++i)
        if (!In_Range(octets[i], 0, 255))
            return Fault(first_text + static_cast<int>(i));
    return std::nullopt;
}

} // namespace

bool IDDevice_In_Range(const QString& text)
{
    return In_Range(text, 1, 247);
}

std::optional<Fault> Controllo_Dati(const Par_Gen_Fields& f, int max_payload)
{
    using namespace Par_Gen_Text;
    if (Is_Blank(f.LoRa_RF_Band))
        return Fault(Error_RF_Band_Empty);
    if (Is_Blank(f.LoRa_Network_Type))
        return Fault(Error_Network_Type_Empty);
    if (Is_Blank(f.LoRa_DataRate))
        return Fault(Error_DataRate_Empty);
    if (Is_Blank(f.LoRa_Transmission_Type))
        return Fault(Error_Transmission_Type_Empty);
    if (!In_Range(f.LoRa_Payload_Size, 1, max_payload))
        return Fault(Error_Payload_Size_Range, {max_payload});
    if (Is_Blank(f.LoRa_Activation_Method))
        return Fault(Error_Activation_Method_Empty);
    if (f.Modbus_Slave_StopBits > 0 && f.Modbus_Slave_Parity > 0)
        return Fault(Error_Two_Stop_Bits_With_Parity);
    if (!IDDevice_In_Range(f.Modbus_Slave_IDDevice))
        return Fault(Error_IDDevice_Range);
    if (auto fault = Check_Octets(f.Ethernet_IP, Error_IP_Octet))
        return fault;
    if (auto fault = Check_Octets(f.Ethernet_SM, Error_SM_Octet))
        return fault;
    if (f.Ethernet_En_GAT)
        if (auto fault = Check_Octets(f.Ethernet_GAT, Error_GAT_Octet))
            return fault;
    if (f.Ethernet_En_DNS)
        if (auto fault = Check_Octets(f.Ethernet_DNS, Error_DNS_Octet))
            return fault;
    return std::nullopt;
}
