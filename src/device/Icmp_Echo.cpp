/*
 * Reads dotted IPv4 text into four octets through the program's shared splitting and number
 * helpers.
 */
#include "device/Icmp_Echo.h"

#include "common/Text_Utils.h"

bool Parse_IPv4(const QString& host, unsigned char (&octets)[4])
{
    QString parts[4];
    if (!Split_IPv4_Text(host, parts[0], parts[1], parts[2], parts[3]))
        return false;
    for (int k = 0; k < 4; ++k)
        octets[k] = static_cast<unsigned char>(Text_To_Int(parts[k], 0));
    return true;
}
