#pragma once
// Parameters as a commissioned site has them: the device address, the JoinEUI and the three
// LoRaWAN keys set, everything else at its default.

#include "params/Par_Gen.h"

#include <QByteArray>
#include <QString>

inline const QString Sample_Device_Address = QStringLiteral("12AB34CD");
inline const QString Sample_Network_Session_Key =
    QStringLiteral("000102030405060708090A0B0C0D0E0F");

inline Par_Gen_Fields Fields_With_Keys()
{
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_Device_Address = Sample_Device_Address;
    f.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    f.LoRa_Network_Session_Key = Sample_Network_Session_Key;
    f.LoRa_Application_Session_Key = QStringLiteral("101112131415161718191A1B1C1D1E1F");
    f.LoRa_Application_Key = QStringLiteral("202122232425262728292A2B2C2D2E2F");
    return f;
}

// The same keys of personalisation as elements of a parameter file, complete: nothing to ask or
// warn about.
inline const QByteArray Complete_Keys = "<LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI>"
                                        "<LoRa_Device_Address>" +
                                        Sample_Device_Address.toLatin1() +
                                        "</LoRa_Device_Address>"
                                        "<LoRa_Network_Session_Key>" +
                                        Sample_Network_Session_Key.toLatin1() +
                                        "</LoRa_Network_Session_Key>"
                                        "<LoRa_Application_Session_Key>"
                                        "101112131415161718191A1B1C1D1E1F"
                                        "</LoRa_Application_Session_Key>";
